#include "platform/program_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/language.h"

namespace tavro {
namespace {

using Status = ProgramFile::Status;

ProgramFile result(Status s, qint64 max_bytes, bool too_large = false) {
    ProgramFile f;
    f.status = s;
    f.max_bytes = max_bytes;
    f.too_large = too_large;
    return f;
}

// A refusal of what stat tells about the path or the open file.
ProgramFile refusal(const struct stat& st, qint64 max_bytes) {
    return result(Status::refused, max_bytes, S_ISREG(st.st_mode));
}

// Asks for huge pages under a large buffer not yet touched: the database runs to tens of
// megabytes, and faulting it in 4 KiB pages cost more than reading it. Only advice; a kernel
// that ignores it reads the file all the same.
void advise_huge_pages(char* data, qsizetype size) {
    constexpr std::uintptr_t huge = 2 * 1024 * 1024;
    if (size < static_cast<qsizetype>(2 * huge)) return;
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(size)) &
                    ~(huge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

ProgramFile read_program_file(const QString& path, qint64 max_bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return result(errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::failed,
                      max_bytes);
    if (!S_ISREG(st.st_mode) || st.st_size > max_bytes) return refusal(st, max_bytes);

    // Checked again on the open file: the path may have been replaced in between. O_NONBLOCK
    // keeps a FIFO swapped in from blocking the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return result(errno == ENOENT ? Status::missing : Status::failed, max_bytes);
    ProgramFile out = result(Status::ok, max_bytes);
    if (::fstat(fd, &st) != 0) {
        out.status = Status::failed;
    } else if (!S_ISREG(st.st_mode) || st.st_size > max_bytes) {
        out = refusal(st, max_bytes);
    } else {
        // Read straight into the result: the database runs to tens of megabytes.
        out.data.resize(static_cast<qsizetype>(st.st_size));
        advise_huge_pages(out.data.data(), out.data.size());
        qsizetype got = 0;
        for (;;) {
            if (got == out.data.size()) {  // full: the file may have grown since fstat
                if (got > max_bytes) {
                    out.status = Status::refused;
                    out.too_large = true;
                    break;
                }
                out.data.resize(
                    static_cast<qsizetype>(std::min<qint64>(got + 65536, max_bytes + 1)));
            }
            const ssize_t n =
                ::read(fd, out.data.data() + got, static_cast<size_t>(out.data.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = Status::failed;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        if (out.ok()) out.data.resize(got);
    }
    ::close(fd);
    if (!out.ok()) out.data.clear();
    return out;
}

QString why_not_read(const ProgramFile& file) {
    switch (file.status) {
        case Status::ok:
            break;
        case Status::missing:
            return lang_text(QString::fromUtf8("不存在"), QStringLiteral("is missing"));
        case Status::refused:
            if (file.too_large)
                return lang_text(QString::fromUtf8("大于 %1 字节"),
                                 QStringLiteral("is larger than %1 bytes"))
                    .arg(file.max_bytes);
            return lang_text(QString::fromUtf8("不是普通文件"),
                             QStringLiteral("is not a regular file"));
        case Status::failed:
            return lang_text(QString::fromUtf8("无法读取"), QStringLiteral("cannot be read"));
    }
    return {};
}

}  // namespace tavro
