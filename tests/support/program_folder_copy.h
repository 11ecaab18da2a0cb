#pragma once
// A copy of the built program folder (TAVRO_BUILT_PROGRAM_DIR, defined by the test target): the
// database, the sys files but sys.ini, and the homing pictures, for a test that lets the program
// write beside them.
#include <QDir>
#include <QFile>
#include <QString>

namespace tavro::testing {

inline void copy_program_folder(const QString& to) {
    const QDir from(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR));
    QFile::copy(from.filePath("tavro.dat"), to + "/tavro.dat");
    QDir(to).mkdir("sys");
    for (const QString& f : QDir(from.filePath("sys")).entryList(QDir::Files))
        if (f != "sys.ini") QFile::copy(from.filePath("sys/" + f), to + "/sys/" + f);
    QDir(to).mkdir("HomingPics");
    for (const QString& f : QDir(from.filePath("HomingPics")).entryList(QDir::Files))
        QFile::copy(from.filePath("HomingPics/" + f), to + "/HomingPics/" + f);
}

}  // namespace tavro::testing
