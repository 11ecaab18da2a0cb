#include "platform/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace tavro {
namespace {

SaveResult failed(const QString& why) {
    return {false, why};
}

// Forces the bytes out to the file system, where a delayed allocation may fail only now. A file
// system that cannot sync (EINVAL, EROFS on a special mount) has nothing to report.
bool synced(QSaveFile& f, QString& why) {
    const int fd = f.handle();
    if (fd < 0) return true;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL || errno == EROFS) return true;
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

SaveResult save_file(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return failed(QStringLiteral("Not a regular file"));

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return failed(f.errorString());
    // write() only fills the buffer: flush() is what meets a full file system.
    QString why;
    if (f.write(bytes) != bytes.size() || !f.flush() || !synced(f, why)) {
        if (why.isEmpty()) why = f.errorString();
        f.cancelWriting();
        return failed(why);
    }
    if (!f.commit()) return failed(f.errorString());
    return {true, {}};
}

}  // namespace tavro
