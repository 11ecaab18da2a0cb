// Files of the program folder are read whole only when they are regular files within the
// caller's limit; anything else is refused at once, without blocking or reading it.
#include "platform/program_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "bad_files.h"

using namespace tavro;
using namespace tavro::testing;
using Status = ProgramFile::Status;

TEST(ProgramFile, ReadsARegularFileWholeAndTellsAMissingOneApart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QByteArray bytes("[x]\r\nk=\xD6\xD0\r\n");
    bytes.append('\0').append("tail");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const ProgramFile read = read_program_file(path, bytes.size());
    EXPECT_EQ(read.status, Status::ok);
    EXPECT_EQ(read.data, bytes);
    EXPECT_EQ(read_program_file(path, bytes.size() - 1).status, Status::refused);
    EXPECT_EQ(read_program_file(dir.filePath("none.ini"), 100).status, Status::missing);
    EXPECT_EQ(read_program_file(dir.filePath("none/a.ini"), 100).status, Status::missing);
}

TEST(ProgramFile, RefusesWhatIsNoSaneFileWithoutReadingIt) {
    QTemporaryDir dir;
    const qint64 limit = 1 << 20;
    for (BadFile kind : all_bad_files) {
        const QString path = dir.filePath(bad_file_name(kind));
        ASSERT_TRUE(make_bad_file(path, kind, limit + 1)) << bad_file_name(kind);
        const ProgramFile read = read_program_file(path, limit);
        EXPECT_EQ(read.status, Status::refused) << bad_file_name(kind);
        EXPECT_TRUE(read.data.isEmpty()) << bad_file_name(kind);
    }
}
