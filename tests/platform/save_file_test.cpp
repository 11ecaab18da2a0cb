// The one save function: the new bytes or, on any failure, the old file exactly as it was, with a
// reason; nothing left beside it, and no file put in place of what is no regular file.
#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "bad_files.h"
#include "file_size_limit.h"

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

// Every way a save can fail leaves what was there: the old file byte for byte, or no file at all.
TEST(SaveFile, AFailedSaveLeavesWhatWasThereAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;  // what stands at the path before
        bool full;                                      // the file system is full
        const char* name = "f.ini";
    };
    const QByteArray old = "[sys]\r\nlang=1\r\n";
    const Case cases[] = {
        {"a file on a full file system", [&](const QString& p) { return put(p, old); }, true},
        {"no file on a full file system", [](const QString&) { return true; }, true},
        {"a FIFO", [](const QString& p) { return make_bad_file(p, BadFile::fifo, 0); }, false},
        {"a link to /dev/zero",
         [](const QString& p) { return make_bad_file(p, BadFile::dev_zero_link, 0); }, false},
        {"a directory", [](const QString& p) { return make_bad_file(p, BadFile::directory, 0); },
         false},
        {"a file in a folder that is not there", [](const QString&) { return true; }, false,
         "none/f.ini"},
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
        EXPECT_FALSE(saved.error.isEmpty()) << c.what;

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
