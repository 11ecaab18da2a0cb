/*
 * Checks the object-dictionary database. open_dat prefers Servo.dat to tavro.dat in a folder. It
 * refuses a missing, non-regular, oversized or damaged file with a single Notice message naming
 * the file, and then loads nothing. load_bytes cuts bytes into whole records and builds the table,
 * the browser's list rows and the ModBus rows. get_od_entry finds a record by its key, the index
 * shifted left by eight bits plus the subindex, and gives blank-padded fields. The OpenDat tests
 * write fixture files into a temporary folder while a recording sink catches every message that
 * would be shown.
 */
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "bad_files.h"
#include "dict_fixture.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"

namespace tavro {
namespace {

using testing::browser_list_row;
using testing::database_bytes;
using testing::make_object;
using testing::record_bytes;
using testing::write_file;

// Three records: one duplicate key, one kept off the ModBus list.
std::vector<OdSourceObject> three_objects() {
    // Record a has value lists after the first bar of each description, plus a unit text. Record c
    // shares its key 6060/00, so lookups show which of the two wins.
    OdSourceObject a = make_object(0x6060, 0, "Integer8", "Modes of Operation", "RWH", "0100");
    a.name_cn = "工作模式";
    a.desc_en = "Selects the mode.|1:Profile position|3:Profile velocity";
    a.desc_cn = "选择模式。|1:位置|3:速度";
    a.unit_text = "[DEC]N*1";
    // "N" in the ModBus field keeps this record off the ModBus list.
    OdSourceObject b = make_object(0x1008, 0, "Visible String", "Device Name", "R", "N");
    // A ModBus field led by a blank still puts the record on the ModBus list.
    OdSourceObject c = make_object(0x6060, 0, "Integer16", "Shadowed", "R", " 12");
    return {a, b, c};
}

class OpenDat : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    RecordingMessageSink sink;
    // Declared after sink, so it is built after it and gone before it; for the test's lifetime it
    // routes messages into sink.
    ScopedMessageSink scoped{sink};
    Dictionary dict;
};

TEST_F(OpenDat, ServoDatIsPreferred) {
    ASSERT_TRUE(write_file(dir.filePath("tavro.dat"), database_bytes(three_objects())));
    ASSERT_TRUE(write_file(dir.filePath("Servo.dat"),
                           database_bytes({make_object(0x2000, 1, "Unsigned8", "Partner")})));
    // Servo.dat holds a single record, so a count of 1 shows tavro.dat was not read.
    ASSERT_TRUE(open_dat(dict, dir.path()));
    EXPECT_EQ(dict.od_count(), 1);
    // Key 0x200001 is index 0x2000 shifted by eight bits plus subindex 1.
    EXPECT_EQ(dict.get_od_entry(0x200001).en_name.trimmed(), "Partner");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(OpenDat, TavroDatAloneIsRead) {
    ASSERT_TRUE(write_file(dir.filePath("tavro.dat"), database_bytes(three_objects())));
    ASSERT_TRUE(open_dat(dict, dir.path()));
    EXPECT_EQ(dict.od_count(), 3);
}

TEST_F(OpenDat, NeitherFileShowsTheMessageAndFails) {
    // The folder is empty.
    EXPECT_FALSE(open_dat(dict, dir.path()));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "File Missing,Program is about to quit");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(sink.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(dict.od_count(), 0);
}

// A database that is no regular file, or far beyond 32767 records, is not read: the start-up
// neither hangs nor exhausts memory, and ends with a message that names the file and says why
// in the current language; "missing" is for a database that is not there.
TEST_F(OpenDat, ADatabaseThatIsNoSaneFileIsNamedWithTheReason) {
    // The largest size accepted, 32768 records; each bad file is made one byte beyond it.
    const QString largest = QString::number(32768LL * od_record_size);
    // Runs in language 1, then language 0. The reason wording is checked only in language 1, while
    // the path and the absence of "Missing" are checked in both.
    for (std::uint8_t lang : {1, 0}) {
        cur_lang = lang;
        for (testing::BadFile kind : testing::all_bad_files) {
            QTemporaryDir folder;
            const QString path = folder.filePath("tavro.dat");
            ASSERT_TRUE(testing::make_bad_file(path, kind, 32768LL * od_record_size + 1));
            sink.messages.clear();
            EXPECT_FALSE(open_dat(dict, folder.path())) << testing::bad_file_name(kind);
            ASSERT_EQ(sink.messages.size(), 1u) << testing::bad_file_name(kind);
            const QString& text = sink.messages[0].text;
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
            EXPECT_FALSE(text.contains("Missing", Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_EQ(sink.messages[0].title, "Notice");
            if (lang == 1) {
                EXPECT_TRUE(text.contains(kind == testing::BadFile::oversized
                                              ? "is larger than " + largest + " bytes"
                                              : QString("is not a regular file")))
                    << text.toStdString();
            }
            EXPECT_EQ(dict.od_count(), 0);
        }
    }
    // The loop leaves cur_lang at 0, so it is set back to 1 for the tests that follow.
    cur_lang = 1;
}

// A database that is cut short, holds no record, or has a record whose index, subindex or type
// word is no such field is refused at start-up with a message naming the file and the record;
// nothing is loaded and the program ends as it does without a database.
TEST_F(OpenDat, ADamagedDatabaseIsRefusedNamingTheRecord) {
    const QByteArray good = database_bytes(three_objects());
    // Overwrites field f of the 1-based record with bytes padded with NULs to the field width.
    // Field f of record 2 starts at od_record_size + f.offset.
    auto with_field = [&](int record, OdField f, const QByteArray& bytes) {
        QByteArray data = good;
        QByteArray field = bytes;
        field.append(QByteArray(f.width - bytes.size(), '\0'));
        data.replace((record - 1) * od_record_size + f.offset, f.width, field);
        return data;
    };
    // A fixed seed gives the same random bytes on every run.
    std::mt19937 rng(29);
    QByteArray random(1024 * 1024, '\0');
    for (char& c : random) c = static_cast<char>(rng());
    QByteArray random_records = random.left(3 * od_record_size);
    struct Case {
        const char* what;
        QByteArray data;
        const char* record;  // the record the message names, or nullptr for none
    };
    const Case cases[] = {
        {"empty file", QByteArray(), nullptr},
        {"half a record", good.left(od_record_size / 2), "record 1"},
        {"two records and a half", good.left(2 * od_record_size + od_record_size / 2),
         "record 3"},
        {"1 MB of random bytes", random, "record 123"},
        {"whole records of random bytes", random_records, "record 1"},
        {"index not hexadecimal", with_field(2, od_field::index, "10G8"), "record 2"},
        {"index with a blank", with_field(2, od_field::index, "108 "), "record 2"},
        {"index cut short", with_field(1, od_field::index, "60"), "record 1"},
        {"subindex not hexadecimal", with_field(3, od_field::subindex, "0x"), "record 3"},
        {"empty type word", with_field(3, od_field::type_word, ""), "record 3"},
        {"type word of control bytes", with_field(1, od_field::type_word, "\x01\x02"),
         "record 1"},
        {"type word with bytes after its end",
         with_field(2, od_field::type_word, QByteArray("Unsigned8\0x", 11)), "record 2"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("tavro.dat");
        ASSERT_TRUE(write_file(path, c.data)) << c.what;
        sink.messages.clear();
        Dictionary loaded;
        EXPECT_FALSE(open_dat(loaded, folder.path())) << c.what;
        EXPECT_EQ(loaded.od_count(), 0) << c.what;
        ASSERT_EQ(sink.messages.size(), 1u) << c.what;
        const QString text = sink.messages[0].text;
        // The path is looked for in native separators.
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << c.what << ": "
                                                                   << text.toStdString();
        if (c.record) {
            // A blank or colon must follow the number, so "record 1" does not match inside "record
            // 123".
            EXPECT_TRUE(text.contains(QString(c.record) + QLatin1Char(' ')) ||
                        text.contains(QString(c.record) + QLatin1Char(':')))
                << c.what << ": " << text.toStdString();
        }
        EXPECT_TRUE(text.endsWith(",Program is about to quit")) << text.toStdString();
        EXPECT_EQ(sink.messages[0].title, "Notice");
    }
    // The fields the program reads only as text may hold anything: a type word it does not know,
    // or one padded with blanks, is still a record.
    for (const QByteArray& word : {QByteArray("Domain"), QByteArray("Unsigned8       ")}) {
        QTemporaryDir folder;
        ASSERT_TRUE(write_file(folder.filePath("tavro.dat"),
                               with_field(1, od_field::type_word, word)));
        sink.messages.clear();
        Dictionary loaded;
        // These fields are read only as text, so the database loads in full and no message is
        // shown.
        EXPECT_TRUE(open_dat(loaded, folder.path())) << word.constData();
        EXPECT_EQ(loaded.od_count(), 3);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST_F(OpenDat, ProgramFolderVersionFillsTheProgramsDictionary) {
    ASSERT_TRUE(write_file(dir.filePath("tavro.dat"), database_bytes(three_objects())));
    // The parameterless open_dat reads from the program folder into the program's dictionary. The
    // folder is cleared afterwards.
    set_program_folder(dir.path());
    ASSERT_TRUE(open_dat());
    EXPECT_EQ(od_dictionary().od_count(), 3);
    set_program_folder(QString());
}

TEST(DictionaryLoad, CountsTableAndListRows) {
    Dictionary dict;
    dict.load_bytes(database_bytes(three_objects()));
    EXPECT_EQ(dict.od_count(), 3);
    // Three records give four table entries: the last is a spare whose fields are all NULs.
    ASSERT_EQ(dict.od_table().size(), 4u);
    EXPECT_EQ(dict.od_table()[3].field(od_field::en_name), QByteArray(64, '\0'));  // spare, empty
    // The type word fills its 16-byte field, padded with NULs.
    EXPECT_EQ(dict.od_table()[1].field(od_field::type_word), QByteArray("Visible String\0\0", 16));

    // One list row of nine columns per record.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(browser_list_row(dict, i).size(), 9) << i;
    const QStringList row = browser_list_row(dict, 0);
    EXPECT_EQ(row[0], "6060");
    EXPECT_EQ(row[1], "00");
    EXPECT_EQ(row[2], "工作模式");
    EXPECT_EQ(row[3], "Modes of Operation");
    EXPECT_EQ(row[4], "RWH");
    EXPECT_EQ(row[5], "Integer8");
    EXPECT_EQ(row[6], "选择模式。|1:位置|3:速度");
    EXPECT_EQ(row[7], "Selects the mode.|1:Profile position|3:Profile velocity");
    EXPECT_EQ(row[8], "[DEC]N*1");
    // Record b has no Chinese description. A lone NUL is kept instead of an empty text, which
    // keeps its row at nine columns.
    EXPECT_EQ(dict.browser_text(1, 6), QString(QChar(0)));  // trim_tail keeps a first byte

    // "N" keeps a record off the ModBus list; a blank-led field does not.
    ASSERT_EQ(dict.modbus_rows().size(), 2u);
    EXPECT_EQ(dict.modbus_rows()[0], QStringList({"0100", "6060", "00", "工作模式",
                                                  "Modes of Operation", "RWH", "Integer8"}));
    // " 12" is shorter than its field and comes back with a NUL after it.
    EXPECT_EQ(dict.modbus_rows()[1][0], QString(" 12") + QChar(0));
    EXPECT_EQ(dict.modbus_rows()[1][4], "Shadowed");
}

TEST(DictionaryLoad, TrailingPartialRecordIsIgnored) {
    const QByteArray whole = database_bytes(three_objects());
    // Each tail of 'x' bytes is dropped: the count, the third row and the table size stay as
    // without it.
    for (int extra : {1, 4276, 4277, 8553}) {
        Dictionary dict;
        dict.load_bytes(whole + QByteArray(extra, 'x'));
        EXPECT_EQ(dict.od_count(), 3) << extra;
        EXPECT_EQ(browser_list_row(dict, 2).size(), 9) << extra;  // the third record's row
        EXPECT_EQ(dict.od_table().size(), 4u) << extra;
    }
    Dictionary empty;
    // 100 bytes hold no whole record. Key 0 then finds nothing and gives the empty entry.
    empty.load_bytes(QByteArray(100, '6'));
    EXPECT_EQ(empty.od_count(), 0);
    EXPECT_EQ(empty.get_od_entry(0).key, 0);
}

TEST(DictionaryEntry, FirstRecordOfADuplicateKeyWins) {
    Dictionary dict;
    dict.load_bytes(database_bytes(three_objects()));
    // Records a and c share this key; a's Integer8 shows that the first record is the one
    // returned.
    const OdEntry e = dict.get_od_entry(0x606000);
    EXPECT_EQ(e.key, 0x606000);
    // Type names are padded to six characters, and the text fields are padded with blanks to 64,
    // 64, 8 and 256.
    EXPECT_EQ(e.type_name, "int8  ");
    EXPECT_EQ(e.en_name, QString("Modes of Operation").leftJustified(64, u' '));
    EXPECT_EQ(e.cn_name, QString("工作模式").leftJustified(64, u' '));  // through GBK
    EXPECT_EQ(e.access, "RWH     ");
    EXPECT_EQ(e.unit_text, QString("[DEC]N*1").leftJustified(256, u' '));
    EXPECT_TRUE(e.unit_line.unit.isEmpty());
    EXPECT_EQ(e.unit_line_number, 0);
}

TEST(DictionaryEntry, UnknownKeyGivesTheEmptyEntry) {
    Dictionary dict;
    dict.load_bytes(database_bytes(three_objects()));
    const OdEntry e = dict.get_od_entry(0x123456);
    EXPECT_EQ(e.key, 0);
    EXPECT_TRUE(e.type_name.isEmpty());
    EXPECT_TRUE(e.en_name.isEmpty());
    EXPECT_TRUE(e.unit_text.isEmpty());
    EXPECT_TRUE(e.access.isEmpty());
    EXPECT_TRUE(e.en_value_list.isEmpty());
}

TEST(DictionaryEntry, ShortTypeNames) {
    const struct {
        const char* word;
        const char* name;
    } table[] = {{"Unsigned8", "uint8 "},      {"Integer8", "int8  "},   {"Unsigned16", "uint16"},
                 {"Integer16", "int16 "},      {"Unsigned32", "uint32"}, {"Integer32", "int32 "},
                 {"Visible String", "String"}, {"Domain", ""},           {"unsigned8", ""}};
    // Row i becomes subindex i of 0x2000, so its key is 0x200000 + i.
    std::vector<OdSourceObject> objs;
    for (std::size_t i = 0; i < std::size(table); ++i)
        objs.push_back(make_object(0x2000, static_cast<std::uint8_t>(i), table[i].word, "x"));
    // A type word padded with blanks instead of NULs matches nothing.
    QByteArray padded = record_bytes(make_object(0x2001, 0, "Unsigned8", "x"));
    // The 16-byte type word is overwritten with blanks instead of NULs after the word.
    padded.replace(od_field::type_word.offset, 16, QByteArray("Unsigned8       "));
    Dictionary dict;
    dict.load_bytes(database_bytes(objs) + padded);
    for (std::size_t i = 0; i < std::size(table); ++i)
        EXPECT_EQ(dict.get_od_entry(0x200000 + static_cast<int>(i)).type_name, table[i].name)
            << table[i].word;
    // Key 0x200100 is the padded record: index 0x2001, subindex 0.
    const OdEntry e = dict.get_od_entry(0x200100);
    EXPECT_EQ(e.key, 0x200100);
    EXPECT_TRUE(e.type_name.isEmpty());
}

TEST(DictionaryEntry, ValueListsRunFromTheFirstBarThroughTheNuls) {
    Dictionary dict;
    dict.load_bytes(database_bytes(three_objects()));
    const OdEntry e = dict.get_od_entry(0x606000);
    const QString en = "|1:Profile position|3:Profile velocity";
    // A value list runs from the first bar of the description to the field's end, always 768
    // characters.
    ASSERT_EQ(e.en_value_list.size(), 768);
    EXPECT_TRUE(e.en_value_list.startsWith(en));
    EXPECT_EQ(e.en_value_list.mid(en.size()), QString(768 - en.size(), QChar(0)));
    EXPECT_TRUE(e.cn_value_list.startsWith("|1:位置|3:速度"));
    EXPECT_EQ(e.cn_value_list.size(), 768);
    const OdEntry plain = dict.get_od_entry(0x100800);
    // A description without a bar gives 768 blanks.
    EXPECT_EQ(plain.en_value_list, QString(768, u' '));
    EXPECT_EQ(plain.cn_value_list, QString(768, u' '));
}

TEST(DictionaryEntry, BadGbkBytesBecomeReplacementCharacters) {
    QByteArray rec = record_bytes(make_object(0x2002, 0, "Unsigned8", "x"));
    // The trailing 0xFF byte is no valid GBK and is read as U+FFFD, in the entry and in the
    // browser's column 2 alike.
    rec.replace(od_field::cn_name.offset, 3, QByteArray("\xD6\xD0\xFF"));
    Dictionary dict;
    dict.load_bytes(rec);
    const OdEntry e = dict.get_od_entry(0x200200);
    EXPECT_TRUE(e.cn_name.startsWith(QString("中") + QChar(0xFFFD)));
    EXPECT_TRUE(dict.browser_text(0, 2).startsWith(QString("中") + QChar(0xFFFD)));
}

TEST(DictionaryEntry, KeysReadAsHexadecimalText) {
    // Index and subindex are read as "&H" + their six characters: a key with an index of 0x8000
    // or more is still a positive 24-bit number.
    Dictionary dict;
    // Index 0xA000 with subindex 0xFF gives key 0xA000FF.
    dict.load_bytes(database_bytes({make_object(0xA000, 0xFF, "Unsigned8", "High")}));
    EXPECT_EQ(dict.get_od_entry(0xA000FF).en_name.trimmed(), "High");
}

}  // namespace
}  // namespace tavro
