#pragma once
// What a damaged installation may hold where the program expects one of its files: a FIFO that
// nobody writes to, a link to /dev/zero, a directory, or a regular file far beyond any sane size
// (sparse, so it costs no disk space). Reading any of them whole would hang or exhaust memory.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace tavro::testing {

enum class BadFile { fifo, dev_zero_link, directory, oversized };

inline constexpr BadFile all_bad_files[] = {BadFile::fifo, BadFile::dev_zero_link,
                                            BadFile::directory, BadFile::oversized};

// Also usable as a file name.
inline const char* bad_file_name(BadFile kind) {
    switch (kind) {
        case BadFile::fifo:
            return "fifo";
        case BadFile::dev_zero_link:
            return "dev-zero-link";
        case BadFile::directory:
            return "directory";
        case BadFile::oversized:
            return "oversized";
    }
    return "?";
}

// Puts `kind` at `path` (which must not exist); `size` is the length of an oversized file.
inline bool make_bad_file(const QString& path, BadFile kind, qint64 size) {
    const QByteArray p = QFile::encodeName(path);
    switch (kind) {
        case BadFile::fifo:
            return ::mkfifo(p.constData(), 0600) == 0;
        case BadFile::dev_zero_link:
            return ::symlink("/dev/zero", p.constData()) == 0;
        case BadFile::directory:
            return ::mkdir(p.constData(), 0700) == 0;
        case BadFile::oversized: {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.resize(size);
        }
    }
    return false;
}

}  // namespace tavro::testing
