/*
 * Checks the fixed-size record encoder and the standalone generator. The encoder test reads fields
 * back at fixed byte offsets of one od_record_size buffer, and the refusal test reads the error
 * text, which names the source line. The generator test runs the built program as a separate
 * process on a temporary source file, then checks its exit code, its standard error and the size
 * of the database it writes.
 */
#include "dictionary/od_record.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

#include "dict_fixture.h"

namespace tavro {
namespace {

using testing::make_object;

// Offsets as checked here: index at 0, subindex at 4, Chinese name at 6, English name at 70, type
// at 134, access at 150, Chinese description at 158, English description at 4254, unit at 8350 and
// modbus at 8550. The unit's 11 bytes plus 189 NULs fill 200 bytes, ending at 8550.
TEST(OdRecordWriter, LaysOutEveryFieldNulPadded) {
    OdSourceObject o =
        make_object(0x60F6, 0x13, "Unsigned16", "Current Loop Frequency", "R", "0207");
    o.name_cn = "中文";
    o.desc_en = "Help|1:On";
    o.unit_text = "[DEC Hz]N*1";
    OdRecord r;
    std::string error;
    ASSERT_TRUE(encode_od_record(o, r, error)) << error;
    const QByteArray b(r.data(), od_record_size);
    EXPECT_EQ(b.mid(0, 4), QByteArray("60F6"));
    EXPECT_EQ(b.mid(4, 2), QByteArray("13"));
    // The two characters take four GBK bytes; the fifth byte is the start of the padding.
    EXPECT_EQ(b.mid(6, 5), QByteArray("\xD6\xD0\xCE\xC4\0", 5));  // GBK, then NUL padding
    EXPECT_EQ(b.mid(70, 22), QByteArray("Current Loop Frequency"));
    EXPECT_EQ(b.mid(134, 11), QByteArray("Unsigned16\0", 11));
    EXPECT_EQ(b.mid(150, 2), QByteArray("R\0", 2));
    EXPECT_EQ(b.at(158), '\0');  // empty Chinese description
    EXPECT_EQ(b.mid(4254, 9), QByteArray("Help|1:On"));
    EXPECT_EQ(b.mid(8350, 11), QByteArray("[DEC Hz]N*1"));
    EXPECT_EQ(b.mid(8550, 4), QByteArray("0207"));
    EXPECT_EQ(b.mid(8361, 189), QByteArray(189, '\0'));
}

// Each refusal is prefixed with the object's source_line.
TEST(OdRecordWriter, RefusesWhatDoesNotFitInGbk) {
    std::string error;
    OdRecord r;
    OdSourceObject o = make_object(0x2000, 1, "Unsigned8", "x");
    o.source_line = 42;
    o.desc_en = "kg cm\xC2\xB2";  // superscript two: not in GBK
    EXPECT_FALSE(encode_od_record(o, r, error));
    EXPECT_EQ(error, "line 42: desc_en holds a character that GBK cannot represent");

    // Clearing desc_en makes the second refusal come from name_cn alone: 99 bytes against a
    // 64-byte field.
    o.desc_en.clear();
    o.name_cn = std::string(33 * 3, 'x');  // 99 ASCII bytes
    EXPECT_FALSE(encode_od_record(o, r, error));
    EXPECT_EQ(error, "line 42: name_cn takes 99 bytes in GBK, the field holds 64");
}

// The generator as CMake runs it, both editions, and its refusal of a bad source.
TEST(OdGen, WritesBothEditionsAndNamesTheBadLine) {
    // The generator writes into the directory given; the file name depends on the edition:
    // tavro.dat by default, Servo.dat with --partner.
    QTemporaryDir dir;
    const QString src = dir.filePath("objects.od");
    {
        std::ofstream(src.toStdString())
            << "[2000:01]\ntype = Unsigned8\naccess = R\nname_cn = 甲\nname_en = A\nmodbus = N\n"
               "[2000:02]\ntype = Unsigned8\naccess = R\nname_cn = 乙\nname_en = B\nmodbus = N\n";
    }
    QProcess p;
    p.start(QStringLiteral(TAVRO_OD_GEN), {src, dir.path()});
    // Waits up to 30 seconds for the generator to finish.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QFile(dir.filePath("tavro.dat")).size(), 2 * od_record_size);

    p.start(QStringLiteral(TAVRO_OD_GEN), {"--partner", src, dir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QFile(dir.filePath("Servo.dat")).size(), 2 * od_record_size);

    {
        // The second record's name_en is 65 bytes, one more than its field holds.
        std::ofstream(src.toStdString())
            << "[2000:01]\ntype = Unsigned8\naccess = R\nname_cn = 甲\nname_en = A\nmodbus = N\n"
               "[2000:02]\ntype = Unsigned8\naccess = R\nname_cn = 乙\nname_en = "
            << std::string(65, 'B') << "\nmodbus = N\n";
    }
    p.start(QStringLiteral(TAVRO_OD_GEN), {src, dir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(
        p.readAllStandardError().contains(":7: name_en takes 65 bytes, the field holds 64"));
    // The earlier database is left as it was.
    EXPECT_EQ(QFile(dir.filePath("tavro.dat")).size(), 2 * od_record_size);
}

}  // namespace
}  // namespace tavro
