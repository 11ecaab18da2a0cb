#pragma once
// Reading a file of the program folder whole (the dictionary database, the page key files,
// sys.ini, the I/O function list), with a ceiling: only a regular file no larger than the
// caller's limit is read. A link to a device, a FIFO or a file far beyond any sane size is
// refused without blocking and without reading it, so a damaged installation can neither hang
// the start-up nor exhaust memory. A path that is no regular file is never opened (opening a
// serial device would change its modem lines). Any thread; keeps no state.
#include <QByteArray>
#include <QString>

namespace tavro {

// Ceiling for the program's text files: far above any real key file or sys.ini.
inline constexpr qint64 max_text_file_bytes = 16 * 1024 * 1024;

struct ProgramFile {
    enum class Status {
        ok,       // `data` holds the whole file
        missing,  // no such file
        refused,  // not a regular file, or larger than the limit
        failed,   // exists but cannot be opened or read
    };
    Status status = Status::missing;
    bool too_large = false;  // refused: a regular file beyond the limit, not one of another kind
    qint64 max_bytes = 0;    // the limit it was read with
    QByteArray data;

    bool ok() const { return status == Status::ok; }
};

ProgramFile read_program_file(const QString& path, qint64 max_bytes);

// Why the file was not read, as words that follow its name in a message, in the current language:
// "is missing", "is not a regular file", "is larger than N bytes", "cannot be read".
QString why_not_read(const ProgramFile& file);

}  // namespace tavro
