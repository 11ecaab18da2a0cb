#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/language.h"

namespace tavro {
namespace {

// The reasons a user meets, in both languages; the English is the system's own wording, kept
// here so that an English message reads the same whatever language the C library speaks.
struct Reason {
    int system_error;
    const char* chinese;
    const char* english;
};
const Reason common_reasons[] = {
    {ENOSPC, "磁盘空间不足", "No space left on device"},
    {EDQUOT, "超出磁盘配额", "Disk quota exceeded"},
    {EFBIG, "文件超出大小限制", "File too large"},
    {EACCES, "没有权限", "Permission denied"},
    {EPERM, "没有权限", "Operation not permitted"},
    {EROFS, "文件系统为只读", "Read-only file system"},
    {ENOENT, "文件夹不存在", "No such file or directory"},
};
const char* const not_regular_cn = "不是普通文件";
const char* const not_regular_en = "Not a regular file";
const char* const read_only_cn = "文件为只读";
const char* const read_only_en = "Read-only file";

// Why, in Chinese or in English; a system error outside the common ones in the system's words.
QString reason(SaveFault fault, int system_error, bool chinese) {
    const auto in_language = [chinese](const char* cn, const char* en) {
        return chinese ? QString::fromUtf8(cn) : QString::fromLatin1(en);
    };
    switch (fault) {
        case SaveFault::none:
            return {};
        case SaveFault::not_regular:
            return in_language(not_regular_cn, not_regular_en);
        case SaveFault::read_only_file:
            return in_language(read_only_cn, read_only_en);
        case SaveFault::system:
            break;
    }
    for (const Reason& r : common_reasons)
        if (r.system_error == system_error) return in_language(r.chinese, r.english);
    const char* words = ::strerrordesc_np(system_error);
    return words ? QString::fromLatin1(words) : QStringLiteral("Error %1").arg(system_error);
}

SaveResult refused(SaveFault fault) {
    return {false, fault, 0, reason(fault, 0, false)};
}

SaveResult failed(int system_error) {
    return {false, SaveFault::system, system_error, reason(SaveFault::system, system_error, false)};
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// A file system that cannot sync (EINVAL, EROFS on a special mount) has nothing to report.
int sync_error(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL || errno == EROFS) return 0;
        return errno;
    }
    return 0;
}

// Every byte or the reason why not; write() may take fewer bytes than asked.
int write_error(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // no progress and no reason: never spin
        at += n;
        left -= n;
    }
    return 0;
}

// The file a link names takes the bytes, so the link stays; a dangling link names the file to make.
QString file_behind(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A name beside the target that no one else uses; hidden, so a folder listing shows no stray file.
int open_beside(const QFileInfo& target, QString& temp, mode_t mode) {
    for (int tries = 0; tries < 100; ++tries) {
        temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.' +
               QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd =
            ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The old file's owner and group where the user may set them (root: both; others: a group they
// belong to, or nothing), then its permission bits, which a change of owner may have cleared.
int keep_owner_and_mode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        if (errno != EPERM) return errno;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

int sync_folder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int e = sync_error(fd);
    ::close(fd);
    return e;
}

}  // namespace

SaveResult save_file(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(file_behind(path));
    const QByteArray target_name = native(target.absoluteFilePath());
    struct stat old {};
    const bool existed = ::stat(target_name.constData(), &old) == 0;
    if (existed) {
        if (!S_ISREG(old.st_mode)) return refused(SaveFault::not_regular);
        // Root may write anything; a file the user marked read-only is left alone all the same.
        if ((old.st_mode & 0222) == 0) return refused(SaveFault::read_only_file);
        if (::access(target_name.constData(), W_OK) != 0) return failed(errno);
    }

    // A new file takes the mode any new file takes (the umask's); an old one's is set below, and
    // until then the temporary file is the user's alone.
    QString temp;
    const int fd = open_beside(target, temp, existed ? 0600 : 0666);
    if (fd < 0) return failed(errno);
    int e = write_error(fd, bytes);
    // Owner and mode before the sync, so that the synced file is the whole file.
    if (e == 0 && existed) e = keep_owner_and_mode(fd, old);
    if (e == 0) e = sync_error(fd);
    // A network file system may report a failed write only at the close.
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(native(temp).constData(), target_name.constData()) != 0) e = errno;
    if (e != 0) {
        ::unlink(native(temp).constData());
        return failed(e);
    }
    // The rename is on the disk only once the folder is.
    if (const int folder_error = sync_folder(target.absolutePath())) return failed(folder_error);
    return {true, SaveFault::none, 0, {}};
}

QString why_not_saved(const SaveResult& saved) {
    return reason(saved.fault, saved.system_error, cur_lang == 0);
}

QString file_not_saved(const QString& path, const SaveResult& saved) {
    return lang_text(QString::fromUtf8("%1（%2）"), QStringLiteral("%1 (%2)"))
        .arg(path, why_not_saved(saved));
}

void ignore_file_size_signal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace tavro
