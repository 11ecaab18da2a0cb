// The one save function: the new bytes or, on any failure, the old file exactly as it was, with a
// reason in the language shown; nothing left beside it, no file put in place of what is no
// regular file or of a read-only one, and what the user set on the old file kept on the new one.
#include "platform/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "bad_files.h"
#include "file_size_limit.h"
#include "platform/language.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct stat stat_of(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A group other than the file's own that this user may give a file: any for root, else one of
// the user's other groups; none when the user has no other.
std::optional<gid_t> another_group() {
    const gid_t own = ::getegid();
    if (::geteuid() == 0) return own == 1 ? 2 : 1;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != own) return groups[i];
    return std::nullopt;
}

}  // namespace

TEST(SaveFile, WritesANewFileReplacesAnOldOneAndWritesThroughALink) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(save_file(path, "first\r\n"));
    EXPECT_EQ(bytes_of(path), "first\r\n");
    ASSERT_TRUE(save_file(path, "second"));
    EXPECT_EQ(bytes_of(path), "second");

    // A link the user keeps stays a link; the file it names takes the bytes.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(save_file(link, "third"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytes_of(path), "third");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"a.txt", "link.txt"}));
}

// Every way a save can fail leaves what was there: the old file byte for byte, or no file at all,
// and says why in either language. A full file system is a file-size limit here: its write fails
// rather than ending the process only because the program ignores SIGXFSZ at start-up, which
// this test does as the program does.
TEST(SaveFile, AFailedSaveLeavesWhatWasThereAndSaysWhy) {
    ignore_file_size_signal();
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;  // what stands at the path before
        bool full;                                      // the file system is full
        const char* chinese;                            // why, in each language
        const char* english;
        const char* name = "f.ini";
    };
    const QByteArray old = "[sys]\r\nlang=1\r\n";
    const char* const not_regular_cn = "不是普通文件";
    const char* const not_regular_en = "Not a regular file";
    const Case cases[] = {
        {"a file on a full file system", [&](const QString& p) { return put(p, old); }, true,
         "文件超出大小限制", "File too large"},
        {"no file on a full file system", [](const QString&) { return true; }, true,
         "文件超出大小限制", "File too large"},
        {"a FIFO", [](const QString& p) { return make_bad_file(p, BadFile::fifo, 0); }, false,
         not_regular_cn, not_regular_en},
        {"a link to /dev/zero",
         [](const QString& p) { return make_bad_file(p, BadFile::dev_zero_link, 0); }, false,
         not_regular_cn, not_regular_en},
        {"a directory", [](const QString& p) { return make_bad_file(p, BadFile::directory, 0); },
         false, not_regular_cn, not_regular_en},
        {"a read-only file",
         [&](const QString& p) {
             return put(p, old) && ::chmod(QFile::encodeName(p).constData(), 0444) == 0;
         },
         false, "文件为只读", "Read-only file"},
        {"a file in a folder that is not there", [](const QString&) { return true; }, false,
         "文件夹不存在", "No such file or directory", "none/f.ini"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.make(path)) << c.what;
        const QFileInfo before(path);
        const QByteArray before_bytes = before.isFile() ? bytes_of(path) : QByteArray();

        SaveResult saved;
        {
            std::optional<FileSizeLimit> full;
            if (c.full) full.emplace(0);
            saved = save_file(path, "[sys]\r\nlang=0\r\n");
        }
        EXPECT_FALSE(saved.ok) << c.what;
        for (const std::uint8_t lang : {0, 1}) {
            cur_lang = lang;
            const QString why = QString::fromUtf8(lang == 0 ? c.chinese : c.english);
            EXPECT_EQ(why_not_saved(saved), why) << c.what;
            const QString told = file_not_saved(path, saved);
            EXPECT_TRUE(told.contains(path) && told.contains(why)) << told.toStdString();
        }
        cur_lang = 1;

        const QFileInfo after(path);
        EXPECT_EQ(after.exists(), before.exists()) << c.what;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what;
        if (before.isFile() && !before.isSymLink()) {
            EXPECT_EQ(bytes_of(path), before_bytes) << c.what;
        }
        // Nothing is left beside it.
        const QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        EXPECT_EQ(left, before.exists() ? QStringList{"f.ini"} : QStringList{}) << c.what;
    }
}

// The reasons a full disk or a locked-down folder give, which a test cannot bring about without
// mounting a file system: each in the language shown; any other in the system's own words.
TEST(SaveFile, TheCommonReasonsReadInEitherLanguage) {
    struct Case {
        int system_error;
        const char* chinese;
        const char* english;
    } cases[] = {
        {ENOSPC, "磁盘空间不足", "No space left on device"},
        {EDQUOT, "超出磁盘配额", "Disk quota exceeded"},
        {EACCES, "没有权限", "Permission denied"},
        {EROFS, "文件系统为只读", "Read-only file system"},
        {EIO, "Input/output error", "Input/output error"},
    };
    for (const Case& c : cases) {
        SaveResult saved;
        saved.fault = SaveFault::system;
        saved.system_error = c.system_error;
        for (const std::uint8_t lang : {0, 1}) {
            cur_lang = lang;
            EXPECT_EQ(why_not_saved(saved), QString::fromUtf8(lang == 0 ? c.chinese : c.english));
        }
    }
    cur_lang = 1;
}

// What the user set on the old file stays with the new one: its permission bits, its group where
// the user may give one, and its owner where the user is root.
TEST(SaveFile, TheNewFileKeepsTheOldOnesModeAndGroup) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.qmrx");
    ASSERT_TRUE(put(path, "old"));
    const QByteArray name = QFile::encodeName(path);
    const std::optional<gid_t> group = another_group();
    const uid_t owner = ::geteuid() == 0 ? 1 : ::geteuid();
    if (group) {
        ASSERT_EQ(::chown(name.constData(), owner, *group), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), 02660), 0);
    const struct stat before = stat_of(path);

    ASSERT_TRUE(save_file(path, "new"));
    EXPECT_EQ(bytes_of(path), "new");
    const struct stat after = stat_of(path);
    EXPECT_EQ(after.st_mode & 07777, 02660u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
}
