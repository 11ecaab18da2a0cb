// The configuration list files: which rows of a value file are sent and with which bytes, how a
// read list names its objects, which files are refused (and at which line), and that a saved
// read loads back as the same values.
#include "setup/config_list_file.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Name lookup handed to the loaders: only key 0x608100, the first six hex digits of an index such
// as 60810020, has names, and every other key gets empty ones.
ObjectNames names_of(std::int32_t key) {
    if (key == 0x608100) return {QString::fromUtf8("轮廓速度"), "Profile Velocity"};
    return {};
}

// One parse case: the text, the object's size in bytes, and the expected bits, where an empty
// optional means the text must be refused.
struct ValueCase {
    const char* text;
    std::uint8_t size;
    std::optional<std::uint32_t> bits;  // the bytes sent, as the drive receives them
};

// Values wider or lower than the object's size are refused, as are text that is not a whole
// decimal or 0x number and empty text.
TEST(ConfigValue, IsSentAsTheBitsOfTheObjectsWidthOrRefused) {
    const ValueCase cases[] = {
        {"4294967295", 4, 0xFFFFFFFFu},
        {"-1", 4, 0xFFFFFFFFu},
        {"0x1A", 4, 26u},
        {"0X1a", 4, 26u},
        {"0xFFFF", 4, 0xFFFFu},  // not widened with a sign
        {"65535", 2, 0xFFFFu},
        {"-32768", 2, 0xFFFF8000u},
        {"255", 1, 255u},
        {" 12 ", 4, 12u},
        {"2147483648", 4, 0x80000000u},
        {"-2147483648", 4, 0x80000000u},
        {"65536", 2, std::nullopt},
        {"-129", 1, std::nullopt},
        {"256", 1, std::nullopt},
        {"4294967296", 4, std::nullopt},
        {"-2147483649", 4, std::nullopt},
        {"0x100000000", 4, std::nullopt},
        {"abc", 4, std::nullopt},
        {"12abc", 4, std::nullopt},
        {"1.5", 4, std::nullopt},
        {"1e3", 4, std::nullopt},
        {"0x", 4, std::nullopt},
        {"&HFF", 4, std::nullopt},
        {"", 4, std::nullopt},
        {"1 2", 4, std::nullopt},
    };
    // Presence must match first; a present value is compared as its low 32 bits, so a
    // sign-extended result like "-32768" at size 2 reads as 0xFFFF8000.
    for (const ValueCase& c : cases) {
        const auto v = BulkConfigList::source_value(c.text, c.size);
        ASSERT_EQ(v.has_value(), c.bits.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(static_cast<std::uint32_t>(*v), *c.bits) << c.text;
        }
    }
}

// One line of a value file and the result and red mark its single row must carry after loading.
struct RowCase {
    const char* line;
    const char* result;  // after loading
    bool red;
};

// An empty result means the row is left to send; only the third field exactly "True" gives that,
// while an unusable index or value turns it Illegal.
TEST(ValueFile, OnlyExactlyTrueRowsThatCanBeSentAreLeftToSend) {
    const RowCase cases[] = {
        {"60810020,100000,True", "", false},        {"60810020,100000,true", "Invalid", true},
        {"60810020,100000,True ", "Invalid", true}, {"60810020,100000,", "Invalid", true},
        {"60810020,100000,False", "Invalid", true}, {"60810020,100000,True,extra", "", false},
        {"60810060,100000,True", "Illegal", true},   // no bit length
        {"6081XX20,100000,True", "Illegal", true},   // not hexadecimal
        {"60810020,ten,True", "Illegal", true},      // not a number
        {"60980008,300,True", "Illegal", true},      // beyond 8 bits
        {"60810060,100000,false", "Invalid", true},  // not to be sent in any case
    };
    // Each line gets a CRLF ending so it loads as a complete one-row file, which must never be
    // refused whole.
    for (const RowCase& c : cases) {
        const ConfigListLoad load = read_cdi(QByteArray(c.line) + "\r\n", names_of);
        ASSERT_TRUE(load.ok()) << c.line;
        ASSERT_EQ(load.rows.size(), 1u) << c.line;
        EXPECT_EQ(load.rows[0].result, c.result) << c.line;
        EXPECT_EQ(load.rows[0].red, c.red) << c.line;
    }
}

// Index and value stay as the file's text ("0x10" is not converted), and both names come from the
// lookup.
TEST(ValueFile, RowsKeepTheirFieldsVerbatimAndTheObjectsNames) {
    const ConfigListLoad load = read_cdi("60810020,0x10,True\n2FFE0120,7,True\n", names_of);
    ASSERT_TRUE(load.ok());
    ASSERT_EQ(load.rows.size(), 2u);
    EXPECT_EQ(load.rows[0].index, "60810020");
    EXPECT_EQ(load.rows[0].value, "0x10");
    EXPECT_EQ(load.rows[0].name_en, "Profile Velocity");
    EXPECT_EQ(load.rows[0].name_cn, QString::fromUtf8("轮廓速度"));
    // An object the dictionary lacks has no names and is transferred like any other.
    EXPECT_TRUE(load.rows[1].name_en.isEmpty());
    // An empty result here means the unnamed object is still left to send.
    EXPECT_EQ(load.rows[1].result, "");
}

// bad_line is the first refused line, counted from 1, or 0 when the file loaded; rows is how many
// rows the load keeps.
struct FileCase {
    bool value_file;  // else a read list
    const char* name;
    QByteArray content;
    int bad_line;  // 0: read
    size_t rows;
};

// Any case with a bad line expects zero rows: one bad line refuses the file.
TEST(ListFiles, AreRefusedWholeAtTheirFirstBadLine) {
    const FileCase cases[] = {
        {true, "two fields", "60810020,1,True\r\n60830020,5\r\n60840020,1,True\r\n", 2, 0},
        {true, "one field", "60810020\r\n", 1, 0},
        {true, "empty line inside", "60810020,1,True\r\n\r\n60830020,1,True\r\n", 2, 0},
        {true, "empty lines at the end", "60810020,1,True\r\n\r\n\r\n", 0, 1},
        {true, "line feeds only", "60810020,1,True\n60830020,2,True\n", 0, 2},
        {true, "no line end at the end", "60810020,1,True", 0, 1},
        {true, "empty file", "", 0, 0},
        {false, "addresses", "60810020\r\n60830020\r\n", 0, 2},
        {false, "a value file", "60810020,1,True\r\n60830020,,\r\n", 0, 2},
        {false, "empty line inside", "60810020\r\n\r\n60830020\r\n", 2, 0},
        {false, "leading comma", "60810020\r\n,5,True\r\n", 2, 0},
    };
    // Trailing empty lines, bare line feeds and a missing final line end are accepted, but an
    // empty line between rows is not.
    for (const FileCase& c : cases) {
        const ConfigListLoad load =
            c.value_file ? read_cdi(c.content, names_of) : read_cdo(c.content, names_of);
        EXPECT_EQ(load.bad_line, c.bad_line) << c.name;
        EXPECT_EQ(load.rows.size(), c.rows) << c.name;
    }
}

// A read list keeps only each line's first field; the six-digit "608100" is marked Illegal.
TEST(ReadList, ABadAddressIsMarkedAndNeverRequested) {
    const ConfigListLoad load = read_cdo("60810020,9,True\r\n608100\r\n", names_of);
    ASSERT_EQ(load.rows.size(), 2u);
    EXPECT_EQ(load.rows[0].index, "60810020");
    EXPECT_TRUE(load.rows[0].value.isEmpty());  // the rest of the line is not read
    EXPECT_EQ(load.rows[0].name_en, "Profile Velocity");
    EXPECT_EQ(load.rows[1].result, "Illegal");
    BulkConfigList list{bulk_config_read};
    list.rows = load.rows;
    // skip_row counts rows from 1, so row 1 here is rows[0], kept, and row 2 is the Illegal one,
    // skipped.
    EXPECT_FALSE(list.skip_row(1));
    EXPECT_TRUE(list.skip_row(2));
}

// write_cdi emits index, value and result per row with CRLF endings; a row never read becomes
// ",,".
TEST(ValueFile, ASavedReadLoadsBackToTheSameBitsAndOnlyItsGoodRowsAreSent) {
    std::vector<ConfigRow> read(3);
    read[0] = {"60810020", "4294967295", "", "True", "", "", false};
    read[1] = {"2FFE0120", "134217760", "", "False", "", "", true};
    read[2] = {"60980008", "", "", "", "", "", false};  // never read
    const QByteArray saved = write_cdi(read);
    EXPECT_EQ(saved, "60810020,4294967295,True\r\n2FFE0120,134217760,False\r\n60980008,,\r\n");

    // On reload, the "False" and empty results become Invalid, so only row 1 is sent.
    const ConfigListLoad load = read_cdi(saved, names_of);
    ASSERT_TRUE(load.ok());
    ASSERT_EQ(load.rows.size(), 3u);
    BulkConfigList list{bulk_config_write};
    list.rows = load.rows;
    EXPECT_FALSE(list.skip_row(1));
    // Row 1's text 4294967295 comes back as the value whose low 32 bits are 0xFFFFFFFF.
    EXPECT_EQ(static_cast<std::uint32_t>(*list.write_value(1)), 0xFFFFFFFFu);
    EXPECT_TRUE(list.skip_row(2));
    EXPECT_TRUE(list.skip_row(3));
    EXPECT_EQ(load.rows[1].result, "Invalid");
    EXPECT_EQ(load.rows[2].result, "Invalid");
}

}  // namespace
}  // namespace tavro
