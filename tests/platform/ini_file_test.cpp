#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tavro;

namespace {
QString write_file(const QTemporaryDir& dir, const QByteArray& content) {
    QString path = dir.filePath("sys.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
QByteArray read_file(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

TEST(IniFile, ReadsWithWindowsProfileSemantics) {
    QTemporaryDir dir;
    QString path = write_file(
        dir, "; settings\n[COM]\nComID = /dev/ttyUSB0\n[tick]\nsystick=2\n[sys]\nlang=\"1\"\n");
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 256, path), "/dev/ttyUSB0");
    EXPECT_EQ(get_private_profile_string("Tick", "SYSTICK", "3", 256, path), "2");
    EXPECT_EQ(get_private_profile_string("sys", "lang", "0", 256, path), "1");
    EXPECT_EQ(get_private_profile_string("sys", "missing", "dflt", 256, path), "dflt");
    EXPECT_EQ(get_private_profile_string("nosection", "lang", "d", 256, path), "d");
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 5, path),
              "/dev");  // size - 1 characters
    EXPECT_EQ(get_private_profile_string("com", "comid", "x", 256, dir.filePath("none.ini")), "x");
}

TEST(IniFile, WriteChangesOneKeyAndKeepsEveryOtherLine) {
    QTemporaryDir dir;
    QString path =
        write_file(dir, "; keep me\r\n[com]\r\ncomid=COM1\r\nother=1\r\n\r\n[sys]\r\nlang=0\r\n");
    ASSERT_TRUE(write_private_profile_string("COM", "ComId", "/dev/pts/3", path));
    EXPECT_EQ(read_file(path),
              "; keep me\r\n[com]\r\nComId=/dev/pts/3\r\nother=1\r\n\r\n[sys]\r\nlang=0\r\n");
    ASSERT_TRUE(write_private_profile_string("sys", "new", "x", path));
    ASSERT_TRUE(write_private_profile_string("tick", "systick", "3", path));
    EXPECT_EQ(read_file(path),
              "; keep "
              "me\r\n[com]\r\nComId=/dev/pts/"
              "3\r\nother=1\r\n\r\n[sys]\r\nlang=0\r\nnew=x\r\n[tick]\r\nsystick=3\r\n");
}

TEST(IniFile, WriteCreatesAMissingFile) {
    QTemporaryDir dir;
    QString path = dir.filePath("sys.ini");
    ASSERT_TRUE(write_private_profile_string("sys", "lang", "1", path));
    EXPECT_EQ(get_private_profile_string("sys", "lang", "0", 256, path), "1");
    EXPECT_FALSE(
        write_private_profile_string("sys", "lang", "1", dir.filePath("no/such/dir/sys.ini")));
}
