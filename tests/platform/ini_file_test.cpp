#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bad_files.h"
#include "platform/language.h"
#include "platform/message_sink.h"

using namespace tavro;
using namespace tavro::testing;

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

// Lines the program does not change keep their bytes: GBK text, mixed line ends, a last line
// without an end. Text the program writes is GBK too; a value already set writes nothing.
TEST(IniFile, WriteKeepsTheBytesOfEveryLineItDoesNotChange) {
    QTemporaryDir dir;
    const QByteArray before =
        "; \xC9\xE8\xD6\xC3\xCE\xC4\xBC\xFE\r\n"  // a comment in GBK
        "[com]\n"
        "comid=COM1\r\n"
        "name=\xB5\xE7\xBB\xFA\r\n"
        "\r\n"
        "[user]\r\n"
        "note=\xFF\xFE\x81\r\n"  // bytes that are no text at all
        "last=1";
    const QString path = write_file(dir, before);
    EXPECT_EQ(get_private_profile_string("com", "name", "", 256, path), QString::fromUtf8("电机"));

    ASSERT_TRUE(write_private_profile_string("com", "comid", "/dev/ttyUSB0", path));
    QByteArray expected = before;
    expected.replace("comid=COM1", "comid=/dev/ttyUSB0");
    EXPECT_EQ(read_file(path), expected);

    ASSERT_TRUE(write_private_profile_string("user", "motor", QString::fromUtf8("电机"), path));
    expected += "\r\nmotor=\xB5\xE7\xBB\xFA\r\n";
    EXPECT_EQ(read_file(path), expected);

    // The same value again: the file is not rewritten.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    const ino_t inode = st.st_ino;
    ASSERT_TRUE(write_private_profile_string("com", "comid", "/dev/ttyUSB0", path));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(read_file(path), expected);
}

// A settings file that is no sane file reads as a missing one and is never replaced; the user is
// told once, in the current language, naming the file and why.
TEST(IniFile, AFileThatIsNoSaneSettingsFileIsNeitherReadNorReplaced) {
    for (std::uint8_t lang : {1, 0}) {
        cur_lang = lang;
        QTemporaryDir dir;
        for (BadFile kind : all_bad_files) {
            RecordingMessageSink sink;
            ScopedMessageSink scoped(sink);
            const QString path = dir.filePath(bad_file_name(kind));
            ASSERT_TRUE(make_bad_file(path, kind, 64 * 1024 * 1024)) << bad_file_name(kind);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(get_private_profile_string("sys", "lang", "dflt", 5, path), "dflt")
                    << bad_file_name(kind);
                EXPECT_FALSE(write_private_profile_string("sys", "lang", "1", path))
                    << bad_file_name(kind);
            }
            EXPECT_FALSE(QFileInfo(path).isFile() && QFileInfo(path).size() < 1024)
                << bad_file_name(kind) << " was replaced";
            ASSERT_EQ(sink.messages.size(), 1u) << bad_file_name(kind);
            const RecordedMessage& m = sink.messages[0];
            EXPECT_TRUE(m.text.contains(path)) << m.text.toStdString();
            EXPECT_EQ(m.title, lang == 0 ? QString::fromUtf8("提示") : "Notice");
            if (lang == 1) {
                EXPECT_TRUE(m.text.contains(kind == BadFile::oversized
                                                ? "is larger than 16777216 bytes"
                                                : "is not a regular file"))
                    << m.text.toStdString();
            }
        }
    }
    cur_lang = 1;
}

// Notepad puts a byte-order mark before the first section: it is read past, and kept when the
// file is written. The mark says the text is UTF-8, so values are read and written in UTF-8.
TEST(IniFile, AByteOrderMarkIsReadPastAndKept) {
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    QTemporaryDir dir;
    const QByteArray bom = "\xEF\xBB\xBF";
    const QString path = write_file(dir, bom + "[com]\r\ncomid=COM3\r\n[sys]\r\nlang=1\r\n");
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 256, path), "COM3");
    ASSERT_TRUE(write_private_profile_string("com", "comid", "/dev/ttyUSB1", path));
    EXPECT_EQ(read_file(path), bom + "[com]\r\ncomid=/dev/ttyUSB1\r\n[sys]\r\nlang=1\r\n");
    const QString name = QString::fromUtf8("/dev/serial/by-id/usb-\xC3\x84rger");
    ASSERT_TRUE(write_private_profile_string("com", "comid", name, path));
    EXPECT_EQ(read_file(path), bom + "[com]\r\ncomid=/dev/serial/by-id/usb-\xC3\x84rger\r\n[sys]"
                                     "\r\nlang=1\r\n");
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 256, path), name);
    EXPECT_TRUE(sink.messages.empty());
}

// A settings file in another encoding than the system's code page (UTF-16 or UTF-32, with or
// without a mark) is neither read nor written, and the user is told once, in the current
// language, naming the file.
TEST(IniFile, AFileOutsideTheCodePageIsNeitherReadNorWrittenAndToldOnce) {
    auto utf16 = [](const char* text, bool big_endian) {
        QByteArray out;
        for (const char* p = text; *p; ++p) {
            if (big_endian) out += '\0';
            out += *p;
            if (!big_endian) out += '\0';
        }
        return out;
    };
    const char* text = "[com]\r\ncomid=COM3\r\n[sys]\r\nlang=1\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray utf32;
    for (const char* p = text; *p; ++p) utf32 += QByteArray(1, *p) + QByteArray(3, '\0');
    const Case cases[] = {
        {"UTF-16 little-endian with its mark", "\xFF\xFE" + utf16(text, false)},
        {"UTF-16 big-endian with its mark", "\xFE\xFF" + utf16(text, true)},
        {"UTF-16 without a mark", utf16(text, false)},
        {"UTF-32 with its mark", QByteArray("\xFF\xFE\0\0", 4) + utf32},
    };
    for (std::uint8_t lang : {1, 0}) {
        cur_lang = lang;
        for (const Case& c : cases) {
            RecordingMessageSink sink;
            ScopedMessageSink scoped(sink);
            QTemporaryDir dir;
            const QString path = write_file(dir, c.bytes);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(get_private_profile_string("com", "comid", "none", 256, path), "none")
                    << c.what;
                EXPECT_FALSE(write_private_profile_string("com", "comid", "COM4", path)) << c.what;
                EXPECT_FALSE(write_private_profile_string("sys", "lang", "0", path)) << c.what;
            }
            EXPECT_EQ(read_file(path), c.bytes) << c.what;
            ASSERT_EQ(sink.messages.size(), 1u) << c.what;
            EXPECT_TRUE(sink.messages[0].text.contains(path)) << c.what;
            EXPECT_EQ(sink.messages[0].title, lang == 0 ? QString::fromUtf8("提示") : "Notice");
        }
    }
    cur_lang = 1;
}

// Text the file's code page cannot hold is not written as "?": the write fails and the file
// stays as it was. A file marked as UTF-8 holds it.
TEST(IniFile, AValueTheCodePageCannotHoldIsNotWritten) {
    QTemporaryDir dir;
    const QByteArray before = "[com]\r\ncomid=COM1\r\n";
    const QString path = write_file(dir, before);
    for (const char* value : {"/dev/ttyUSB_\xC3\x84rger", "\xF0\x9F\x94\x8C"}) {
        EXPECT_FALSE(write_private_profile_string("com", "comid", QString::fromUtf8(value), path))
            << value;
        EXPECT_FALSE(write_private_profile_string("new", QString::fromUtf8(value), "1", path))
            << value;
        EXPECT_EQ(read_file(path), before) << value;
    }
    // GBK holds Chinese text.
    ASSERT_TRUE(write_private_profile_string("com", "name", QString::fromUtf8("电机"), path));
    EXPECT_EQ(get_private_profile_string("com", "name", "", 256, path), QString::fromUtf8("电机"));
}
