// Page key files and the rows they give: the file layout, the PageRow cells and colours, and the
// start-up's loading of every page with its failure.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "bad_files.h"
#include "page_test_support.h"
#include "pages/grid_forms.h"
#include "pages/page_grid.h"
#include "pages/page_key_file.h"
#include "pages/page_row.h"
#include "pages/page_set.h"
#include "platform/language.h"
#include "platform/message_sink.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Each test gets its own temporary folder and a sink that records every message shown while the
// test runs. It also gets a dictionary of the objects the key files below refer to.
struct KeyFiles : ::testing::Test {
    QTemporaryDir dir;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    Dictionary dict;

    // The seven objects differ in type, access letters, unit text and value list, which the row
    // table below checks cell by cell.
    void SetUp() override {
        load_dictionary(dict,
                        source_objects({
                            {0x6060, 0x00, "Integer8", "RWH", "[DEC]N*1", "0", "|1:PP|3:PV"},
                            {0x6083, 0x00, "Unsigned32", "RW", "[DEC rps/s]N*2\n[rps/s DEC]N/2"},
                            {0x6041, 0x00, "Unsigned16", "R", "[HEX]N*1"},
                            {0x6079, 0x00, "Unsigned32", "RL", "[DEC V]N*1"},
                            {0x0100, 0x01, "Unsigned8", "RW"},
                            {0x1008, 0x00, "Visible String", "R", "[ASCII]"},
                            {0x2300, 0x10, "Domain", "R", ""},
                        }));
    }
    // Writes the bytes to a file of that name in the temporary folder and returns its path.
    // Opening with WriteOnly truncates, so reusing a name replaces the earlier content.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

// Keys start after the two header lines and end at the first empty line or at the end of the file.
// The table shows that a key comes from the last six characters, with blanks skipped and reading
// stopped at a non-hex digit. For example, "xx60 60 0" ends in "0 60 0", giving 0x600, and
// "60G000" gives 0x60. A line of blanks yields 0.
TEST_F(KeyFiles, LayoutTable) {
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<std::int32_t> keys;
    } table[] = {
        {"headers only", "h1\r\nh2\r\n", {}},
        {"fewer than two header lines", "h1", {}},
        {"third line empty", "h1\r\nh2\r\n\r\n606000\r\n", {}},
        {"empty line ends the list", "h1\r\nh2\r\n606000\r\n\r\n608300\r\n", {0x606000}},
        {"blank line is a line", "h1\r\nh2\r\n   \r\n606000\r\n", {0, 0x606000}},
        {"text before the key", "h1\r\nh2\r\nModes of Operation     606000\r\n", {0x606000}},
        {"short line taken whole", "h1\r\nh2\r\n10001\r\nab\r\n", {0x10001, 0xAB}},
        {"stops at a non-hex character", "h1\r\nh2\r\n60G000\r\n", {0x60}},
        {"blanks inside skipped", "h1\r\nh2\r\nxx60 60 0\r\n", {0x600}},
        {"plain LF and no final newline", "h1\nh2\n606000\n608300", {0x606000, 0x608300}},
    };
    for (const auto& t : table) {
        const auto keys = read_page_keys(file("k.ini", t.bytes));
        ASSERT_TRUE(keys) << t.what;
        EXPECT_EQ(*keys, t.keys) << t.what;
    }
    // A file that is not there gives no list at all, unlike a header-only file, which gives an
    // empty list.
    EXPECT_FALSE(read_page_keys(dir.filePath("none.ini")));
}

// An empty key list leaves the caller's list as it was, {7}. A non-empty one replaces the list and
// gets a 0 appended after the last key.
TEST_F(KeyFiles, LoadIniKeysAddsTheSpareZeroAndKeepsTheListForAnEmptyFile) {
    std::vector<std::int32_t> keys{7};
    EXPECT_TRUE(load_ini_keys(keys, file("a.ini", "h\r\nh\r\n")));
    EXPECT_EQ(keys, std::vector<std::int32_t>{7});
    EXPECT_TRUE(load_ini_keys(keys, file("b.ini", "h\r\nh\r\n2FE200\r\n65100E\r\n")));
    EXPECT_EQ(keys, (std::vector<std::int32_t>{0x2FE200, 0x65100E, 0}));
    EXPECT_FALSE(load_ini_keys(keys, dir.filePath("missing.ini")));
}

// Eight keys, each after a name. The last key, 0xABCDEF, is in no dictionary entry. The table
// shows the star on a row's number is missing when the access has H or L, and the value cell is
// read-only coloured when there is no W.
TEST_F(KeyFiles, RowsCarryTheObjectsCellsColoursAndMarks) {
    cur_lang = 1;
    QByteArray bytes = "h1\r\nh2\r\n";
    for (const char* k :
         {"606000", "608300", "604100", "607900", "010001", "100800", "230010", "ABCDEF"})
        bytes += QByteArray("Some name  ") + k + "\r\n";
    PageGrid grid;
    ASSERT_TRUE(load_page_grid(file("p.ini", bytes), grid, dict));
    // A title row plus one row per key line gives 8 + 1 rows.
    ASSERT_EQ(grid.Rows(), 9);
    const struct {
        int row;
        const char* n;
        const char* index;
        const char* type;
        const char* unit;
        bool read_only;
    } table[] = {
        {1, "0", "606000", "int8", "DEC", false},       // W and H
        {2, "1*", "608300", "uint32", "rps/s", false},  // W, neither H nor L
        {3, "2*", "604100", "uint16", "HEX", true},     // neither W, H nor L
        {4, "3", "607900", "uint32", "V", true},        // L without W
        {5, "4*", "10001", "uint8", "DEC", false},      // no leading zeros
        {6, "5*", "100800", "String", "ASCII", true},
        {7, "6*", "230010", "", "DEC", true},  // a type outside the table
        {8, "7*", "ABCDEF", "", "DEC", true},  // no such object: its key is kept
    };
    for (const auto& t : table) {
        EXPECT_EQ(grid.TextMatrix(t.row, col_n), t.n) << t.row;
        EXPECT_EQ(grid.TextMatrix(t.row, col_index), t.index) << t.row;
        EXPECT_EQ(grid.TextMatrix(t.row, col_type), t.type) << t.row;
        EXPECT_EQ(grid.TextMatrix(t.row, col_unit), t.unit) << t.row;
        EXPECT_EQ(grid.TextMatrix(t.row, col_value), "") << t.row;
        EXPECT_EQ(grid.CellBackColor(t.row, col_value) == readonly_back_color, t.read_only)
            << t.row;
    }
    // Names are padded to 64 characters in both languages, and the unit text cell is 256
    // characters long.
    EXPECT_EQ(grid.TextMatrix(1, col_name), QString("Object").leftJustified(64));
    EXPECT_EQ(grid.TextMatrix(1, col_name_cn), QString::fromUtf8("对象").leftJustified(64));
    EXPECT_EQ(grid.TextMatrix(1, col_unit_text).size(), 256);
    EXPECT_EQ(grid.TextMatrix(1, col_list_en), "|1:PP|3:PV");
    // An unknown object keeps its key, but its name is blank.
    EXPECT_EQ(grid.TextMatrix(8, col_name).trimmed(), "");
    // Unknown rows have nothing to poll.
    EXPECT_FALSE(row_address(grid, 7));
    EXPECT_FALSE(row_address(grid, 8));
    // The address is the key shifted left by eight bits plus the row number. For example, 0x606000
    // on row 1 gives 0x60600001, and 0x100800 on row 6 gives 0x10080006.
    EXPECT_EQ(*row_address(grid, 1), 0x60600001);
    EXPECT_EQ(*row_address(grid, 6), 0x10080006);
}

// 300 key lines give 300 data rows after the title row. The last one, an RW object without H or L,
// is numbered 299*.
TEST_F(KeyFiles, NoLimitOnTheNumberOfKeyLines) {
    QByteArray bytes = "h1\r\nh2\r\n";
    for (int i = 0; i < 300; ++i) bytes += "608300\r\n";
    PageGrid grid;
    ASSERT_TRUE(load_page_grid(file("long.ini", bytes), grid, dict));
    EXPECT_EQ(grid.Rows(), 301);
    EXPECT_EQ(grid.TextMatrix(300, col_n), "299*");
}

// In language 0 the message is the English "Missing file" with the path in native separators. The
// grid keeps only its title row.
TEST_F(KeyFiles, AMissingFileSaysSoInEnglishAndFails) {
    cur_lang = 0;
    PageGrid grid;
    const QString path = dir.filePath("BasicOperate.ini");
    EXPECT_FALSE(load_page_grid(path, grid, dict));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Missing file " + QDir::toNativeSeparators(path));
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(grid.Rows(), 1);
    // Restores language 1 for later tests. This line is only reached if the assertion on the
    // message count held.
    cur_lang = 1;
}

// A key file that is no regular file, or far beyond any sane size, is refused at once (no hang on
// a FIFO, no endless read of /dev/zero) with a message that names it, says why and that the
// program, which cannot start without it, is about to quit; "Missing file" is for a file that is
// not there.
TEST_F(KeyFiles, AFileThatIsNoSaneKeyFileIsNamedWithTheReason) {
    // The size limit named in the message is 16 MiB, or 16777216 bytes. Each oversized file is
    // made at 1 GiB, far past it.
    const QString largest = QString::number(16LL * 1024 * 1024);
    for (BadFile kind : all_bad_files) {
        const QString path = dir.filePath(bad_file_name(kind));
        ASSERT_TRUE(make_bad_file(path, kind, 1LL << 30)) << bad_file_name(kind);
        // Clearing the sink for each kind lets the check below count exactly that kind's one
        // message.
        sink.messages.clear();
        PageGrid grid;
        EXPECT_FALSE(load_page_grid(path, grid, dict)) << bad_file_name(kind);
        ASSERT_EQ(sink.messages.size(), 1u) << bad_file_name(kind);
        EXPECT_EQ(sink.messages[0].text,
                  "The file " + QDir::toNativeSeparators(path) +
                      (kind == BadFile::oversized ? " is larger than " + largest + " bytes."
                                                  : QString(" is not a regular file.")) +
                      " The program is about to quit.");
        EXPECT_EQ(sink.messages[0].title, "Notice");
        EXPECT_EQ(grid.Rows(), 1);
        // The key-list loader refuses the same files and leaves the caller's list untouched.
        std::vector<std::int32_t> keys{7};
        EXPECT_FALSE(load_ini_keys(keys, path)) << bad_file_name(kind);
        EXPECT_EQ(keys, std::vector<std::int32_t>{7});
    }
}

// Every file in the start-up order gets one key, 0x608300 for the TPDO3 files and 0x606000 for all
// others. Each loaded grid therefore has a title row and one data row.
TEST_F(KeyFiles, StartUpLoadsEveryGridInOrderAndStopsAtTheFirstMissingFile) {
    for (const QString& f : page_key_file_order())
        ASSERT_TRUE(write_key_file(dir.filePath(f), {f.startsWith("TPDO3") ? "608300" : "606000"}));
    PageSet pages;
    ASSERT_TRUE(pages.load_page_grids(dir.path(), dict));
    EXPECT_EQ(pages.page("Basic")->grid(0).Rows(), 2);
    EXPECT_EQ(pages.page("TPDOSet")->grid(2).TextMatrix(1, col_index), "608300");
    EXPECT_EQ(pages.page("Download")->grid(0).Rows(), 2);
    EXPECT_TRUE(sink.messages.empty());

    // With two files gone, the single message names F003.ini. Loading stops at the first missing
    // file in page_key_file_order and reports nothing further.
    QFile::remove(dir.filePath("F003.ini"));
    QFile::remove(dir.filePath("PulseMode.ini"));
    PageSet again;
    EXPECT_FALSE(again.load_page_grids(dir.path(), dict));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.endsWith("F003.ini"));
}

}  // namespace
