// The editors' logic: which editor a cell opens, the key filter, the commit of a typed value and
// the list choices, against a drive in memory.
#include "pages/page_editing.h"

#include <gtest/gtest.h>

#include "link/ref_values.h"
#include "link/drive_link.h"
#include "page_test_support.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "pages/page_window_size.h"
#include "platform/clock.h"
#include "platform/language.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

const char* rpm_unit = "[DEC rpm]N*1875/512/[64100320]\n[rpm DEC]N/1875*512*[64100320]\n[DEC]N*1";
// Entry divides by the rated current 0x6510:03.
const char* current_unit = "[DEC Ap]N/2048*[65100310]/10\n[Ap DEC]N*2048/[65100310]*10";

struct Editing : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    bool closed = false;
    PageWriter writer{link, [this] { return !closed; }};
    Dictionary dict;
    PageGrid grid;
    RefValues saved = ref_values();

    void SetUp() override {
        port.open();
        cur_lang = 1;
        load_dictionary(dict, source_objects({
                                  {0x2000, 1, "Unsigned16", "RW"},                // 1
                                  {0x2000, 2, "Integer8", "RW", "[DEC]N*1", "0",  // 2
                                   "|0:Off|1:On|2:Auto", "|0:关|1:开|2:自动"},
                                  {0x2000, 3, "Unsigned16", "RW", "[HEX]N*1", "0",  // 3
                                   "|0:A|2:B"},
                                  {0x2000, 4, "Unsigned16", "R", rpm_unit},         // 4
                                  {0x2000, 5, "Visible String", "RW", "[ASCII]"},   // 5
                                  {0x2000, 6, "Domain", "RW", ""},                  // 6
                                  {0x8001, 7, "Integer32", "RW", rpm_unit},         // 7
                                  {0x2000, 8, "Unsigned32", "RW", "[HEX]N*1", "0",  // 8
                                   "|1F:x|FFFF:y|FFFFFFFF:z|:empty|1.5:half"},
                                  {0x2000, 9, "Unsigned16", "RW", current_unit},  // 9
                              }));
        for (std::int32_t key : {0x200001, 0x200002, 0x200003, 0x200004, 0x200005, 0x200006,
                                 0x800107, 0x200008, 0x200009})
            append_page_row(grid, dict.get_od_entry(key), key, cur_lang);
    }
    void TearDown() override { ref_values() = saved; }
    // The frames written, as (command, key, value).
    std::vector<SentFrame> frames() {
        std::vector<SentFrame> out = decode_sent_frames(port.tx);
        port.tx.clear();
        return out;
    }
};

TEST_F(Editing, WhichEditorACellOpens) {
    grid.set_TextMatrix(2, col_value, "1");
    const struct {
        int row, col;
        CellEditor kind;
    } table[] = {
        {0, col_value, CellEditor::none},        // title row
        {1, col_name, CellEditor::none},         // another column
        {1, col_value, CellEditor::text_box},    // writable uint16 without a value list
        {2, col_value, CellEditor::value_list},  // its English list holds a "1"
        {3, col_value, CellEditor::text_box},    // a list without any "1"
        {4, col_value, CellEditor::none},        // read-only
        {4, col_unit, CellEditor::unit_list},    // ... but its unit list opens
        {5, col_value, CellEditor::none},        // String rows are not edited
        {6, col_value, CellEditor::none},        // nor rows of unknown type
    };
    for (const auto& t : table)
        EXPECT_EQ(plan_cell_editor(grid, t.row, t.col, 1).kind, t.kind) << t.row << "," << t.col;

    const EditorPlan list = plan_cell_editor(grid, 2, col_value, 1);
    EXPECT_EQ(list.items, (QStringList{"0:Off", "1:On", "2:Auto"}));
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(plan_cell_editor(grid, 2, col_value, 0).items,
              (QStringList{QString::fromUtf8("0:关"), QString::fromUtf8("1:开"),
                           QString::fromUtf8("2:自动")}));
    const EditorPlan units = plan_cell_editor(grid, 4, col_unit, 1);
    EXPECT_EQ(units.items, (QStringList{"rpm", "DEC"}));
    EXPECT_EQ(units.current, 0);
    EXPECT_EQ(plan_cell_editor(grid, 1, col_value, 1).binding.index_text, "200001");
}

TEST_F(Editing, KeyFilterTable) {
    const struct {
        char16_t key;
        const char* unit;
        const char* text;
        bool passes;
    } table[] = {
        {u'5', "DEC", "", true},     {u'a', "DEC", "", false},        {u'f', "HEX", "", true},
        {u'F', "HEX", "", true},     {u'g', "HEX", "", false},        {u'G', "HEX", "", false},
        {u'z', "ASCII", "", true},   {u' ', "ASCII", "", false},      {u'.', "rpm", "1", true},
        {u'.', "rpm", "1.5", false}, {u'-', "DEC", "-1-", true},      {8, "DEC", "", true},
        {3, "DEC", "", true},        {22, "DEC", "", true},           {u'+', "DEC", "", false},
        {u',', "DEC", "", false},    {u'\u4e2d', "ASCII", "", false}, {u'7', "rpm", "", true},
    };
    for (const auto& t : table)
        EXPECT_EQ(editor_accepts_key(QChar(t.key), t.unit, t.text), t.passes)
            << int(t.key) << " " << t.unit;
    EXPECT_EQ(filter_editor_text("12a3.4.5 -x", "DEC"), "123.45-");
    EXPECT_EQ(filter_editor_text("0x1fG", "HEX"), "01f");
}

TEST_F(Editing, CommitWritesTheConvertedValueByTheRowsSize) {
    const struct {
        int row;
        const char* text;
        std::uint8_t command;
        std::int32_t key;
        std::uint32_t value;
    } table[] = {
        {1, "1234", sdo_write2, 0x200001, 1234},
        {1, "2147483647", sdo_write2, 0x200001, 2147483647u},
        {1, "-2147483648", sdo_write2, 0x200001, 0x80000000u},
        {2, "-3", sdo_write1, 0x200002, 0xFFFFFFFDu},
        {3, "ff", sdo_write2, 0x200003, 255},
        {8, "7FFFFFFF", sdo_write4, 0x200008, 0x7FFFFFFFu},
    };
    for (const auto& t : table) {
        const CellBinding b = plan_cell_editor(grid, t.row, col_value, 1).binding;
        ASSERT_EQ(commit_text_edit(grid, b, t.text, writer), EditResult::written) << t.text;
        const auto sent = frames();
        ASSERT_EQ(sent.size(), 1u) << t.text;
        EXPECT_EQ(sent[0].command, t.command) << t.text;
        EXPECT_EQ(sent[0].key, t.key) << t.text;
        EXPECT_EQ(sent[0].data, t.value) << t.text;
        EXPECT_EQ(grid.TextMatrix(t.row, col_value), t.text);
        EXPECT_EQ(link.last_write_index,
                  object_address(t.key, size_code_of(grid.TextMatrix(t.row, col_type))));
    }
    // An index of 0x8000 and above gives a negative address, sent by its bits.
    ref_values().store(RefToken::ref_64100320, 512);
    const CellBinding high = plan_cell_editor(grid, 7, col_value, 1).binding;
    grid.set_TextMatrix(7, col_unit, "rpm");
    ASSERT_EQ(commit_text_edit(grid, high, "1875", writer), EditResult::written);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 0x800107);
    EXPECT_EQ(sent[0].data, 512u * 512u);
}

TEST_F(Editing, RefusedCommitsSendNothing) {
    grid.set_TextMatrix(1, col_value, "10");
    const CellBinding b = plan_cell_editor(grid, 1, col_value, 1).binding;
    for (const char* text : {"4294967295", "99999999999", "-2147483649"})
        EXPECT_EQ(commit_text_edit(grid, b, text, writer), EditResult::refused_value) << text;
    // Hexadecimal text is unsigned: 80000000 and above is outside the write's range.
    const CellBinding b8 = plan_cell_editor(grid, 8, col_value, 1).binding;
    for (const char* text : {"80000000", "FFFFFFFF"})
        EXPECT_EQ(commit_text_edit(grid, b8, text, writer), EditResult::refused_value) << text;
    for (const char* text : {"4294967296"})
        EXPECT_EQ(commit_text_edit(grid, b, text, writer), EditResult::refused_value) << text;
    // A unit whose formula needs a reference value not read yet is not convertible.
    ref_values().clear_known();
    const CellBinding b7 = plan_cell_editor(grid, 7, col_value, 1).binding;
    grid.set_TextMatrix(7, col_unit, "rpm");
    EXPECT_EQ(commit_text_edit(grid, b7, "100", writer), EditResult::refused_value);
    EXPECT_EQ(commit_text_edit(grid, b, "1-2", writer), EditResult::refused_value);
    // Port closed: the cell keeps the drive's value.
    closed = true;
    EXPECT_EQ(commit_text_edit(grid, b, "5", writer), EditResult::refused_closed);
    closed = false;
    // The bound row no longer holds the object: nothing goes to the row that moved in.
    grid.RemoveItem(1);
    EXPECT_EQ(commit_text_edit(grid, b, "5", writer), EditResult::refused_row);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(grid.TextMatrix(1, col_value), "");
}

// A reference of 0 that the unit formula divides by: nothing is written (not a 0 in place of the
// typed value), and the notice names the reference.
TEST_F(Editing, ADivisionByAReferenceOfZeroWritesNothingAndNamesTheReference) {
    ASSERT_EQ(grid.TextMatrix(9, col_unit), "Ap");
    grid.set_TextMatrix(9, col_value, "1.00");
    const CellBinding b = plan_cell_editor(grid, 9, col_value, 1).binding;
    ref_values().store(RefToken::ref_65100310, 300);
    ASSERT_EQ(commit_text_edit(grid, b, "5", writer), EditResult::written);
    auto sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, 341u);  // 5 × 2048 / 300 × 10 = 341.33

    ref_values().store(RefToken::ref_65100310, 0);
    grid.set_TextMatrix(9, col_value, "1.00");
    EXPECT_EQ(commit_text_edit(grid, b, "5", writer), EditResult::refused_zero_reference);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(grid.TextMatrix(9, col_value), "1.00");
    // Also as text typed into a value list's field.
    EXPECT_EQ(commit_list_text(grid, b, "5", {}, writer), EditResult::refused_zero_reference);
    EXPECT_TRUE(frames().empty());

    const std::vector<RefToken> zero = row_zero_references(grid, b);
    EXPECT_EQ(zero, std::vector<RefToken>{RefToken::ref_65100310});
    const struct {
        std::uint8_t lang;
        std::vector<RefToken> zero;
        const char* says;
    } texts[] = {
        {1, zero, "The drive's reference value 6510:03 is 0: the value cannot be converted."},
        {0, zero, "驱动器参考值 6510:03 为 0，无法换算!"},
        {1, {RefToken::ref_64100320, RefToken::ref_60F61110},
         "The drive's reference values 6410:03, 60F6:11 are 0: the value cannot be converted."},
        {1, {}, "The unit formula divides by zero: the value cannot be converted."},
    };
    for (const auto& t : texts) {
        cur_lang = t.lang;
        EXPECT_EQ(zero_reference_text(t.zero), QString::fromUtf8(t.says));
    }
    cur_lang = 1;
}

TEST_F(Editing, ValueListItemsTable) {
    const struct {
        const char* item;
        const char* unit;
        bool ok;
        double value;
    } table[] = {
        {"3:Three", "DEC", true, 3},
        {"1F:x", "HEX", true, 31},
        {"FFFF:y", "HEX", true, -1},
        {"FFFFFFFF:z", "HEX", true, -1},
        {"10000:w", "HEX", true, 65536},
        {"1.5:half", "DEC", true, 1.5},
        {"-1:minus", "DEC", true, -1},
        {":empty", "DEC", false, 0},
        {"", "DEC", false, 0},
        {"1FFFFFFFF:big", "HEX", false, 0},
        {"4294967296:big", "DEC", false, 0},
        {"abc", "DEC", true, 0},
    };
    for (const auto& t : table) {
        const auto v = value_item_value(t.item, t.unit);
        EXPECT_EQ(v.has_value(), t.ok) << t.item;
        if (v) {
            EXPECT_EQ(*v, t.value) << t.item;
        }
    }
}

TEST_F(Editing, APickWritesTheValueAndAFilledCellShowsTheItem) {
    // Empty cell: written, stays empty.
    CellBinding b = plan_cell_editor(grid, 2, col_value, 1).binding;
    EXPECT_EQ(pick_value_item(grid, b, "2:Auto", writer), EditResult::written);
    auto sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, sdo_write1);
    EXPECT_EQ(sent[0].data, 2u);
    EXPECT_EQ(grid.TextMatrix(2, col_value), "");
    // Filled cell: shows the whole item.
    grid.set_TextMatrix(2, col_value, "1");
    EXPECT_EQ(pick_value_item(grid, b, "0:Off", writer), EditResult::written);
    EXPECT_EQ(grid.TextMatrix(2, col_value), "0:Off");
    EXPECT_EQ(frames().at(0).data, 0u);
    // Rounded by the request API: 1.5 goes out as 2.
    b = plan_cell_editor(grid, 8, col_value, 1).binding;
    grid.set_TextMatrix(8, col_unit, "DEC");
    EXPECT_EQ(pick_value_item(grid, b, "1.5:half", writer), EditResult::written);
    EXPECT_EQ(frames().at(0).data, 2u);
    EXPECT_EQ(pick_value_item(grid, b, ":empty", writer), EditResult::refused_value);
    // A String row has no size code: an item picked for it writes nothing.
    const CellBinding text_row{5, col_value, grid.TextMatrix(5, col_index)};
    EXPECT_EQ(pick_value_item(grid, text_row, "1:x", writer), EditResult::refused_row);
    EXPECT_TRUE(frames().empty());
    closed = true;
    EXPECT_EQ(pick_value_item(grid, b, "1F:x", writer), EditResult::refused_closed);
    EXPECT_TRUE(frames().empty());
}

TEST_F(Editing, EnterInAValueListPicksAnItemOrCommitsTypedTextOnly) {
    const CellBinding b = plan_cell_editor(grid, 2, col_value, 1).binding;
    const QStringList items = plan_cell_editor(grid, 2, col_value, 1).items;
    const struct {
        const char* text;
        EditResult result;
        std::int32_t written = 0;
    } table[] = {
        {"2:Auto", EditResult::written, 2},   {"1", EditResult::written, 1},
        {"-3", EditResult::written, -3},      {"", EditResult::nothing_chosen},
        {"1:On2", EditResult::refused_value}, {"?????", EditResult::refused_value},
    };
    for (const auto& t : table) {
        EXPECT_EQ(commit_list_text(grid, b, t.text, items, writer), t.result) << t.text;
        const auto sent = frames();
        if (t.result != EditResult::written) {
            EXPECT_TRUE(sent.empty()) << t.text;
        } else {
            ASSERT_EQ(sent.size(), 1u) << t.text;
            EXPECT_EQ(static_cast<std::int32_t>(sent[0].data), t.written) << t.text;
        }
    }
}

TEST_F(Editing, AUnitPickChangesOnlyTheUnitCell) {
    const CellBinding b = plan_cell_editor(grid, 4, col_unit, 1).binding;
    pick_unit(grid, b, "DEC");
    EXPECT_EQ(grid.TextMatrix(4, col_unit), "DEC");
    EXPECT_TRUE(frames().empty());
}

TEST(PageColumns, WidthsFollowTheGridWidth) {
    EXPECT_EQ(page_column_widths(8175), (std::array<int, 6>{327, 838, 838, 2044, 2861, 940}));
}

TEST(PageColumns, RowNumbersIndexesTypesAndNamesAreNeverCut) {
    // A view of 700: the shares give N 28, Index 71.75 -> 72, Type 72, Name 175, Value 245,
    // Unit 80.5 -> 80 (halves to even), 672 in all, 28 to spare.
    const struct {
        std::array<int, 4> needed;
        std::array<int, 6> widths;
    } table[] = {
        {{20, 50, 50, 100}, {28, 72, 72, 175, 245, 80}},   // every text fits its share
        {{34, 50, 50, 100}, {34, 72, 72, 175, 245, 80}},   // "10*": out of the room to spare
        {{34, 50, 50, 260}, {34, 72, 72, 260, 182, 80}},   // a long name: 63 out of Value
        {{34, 50, 50, 400}, {34, 72, 72, 400, 100, 80}},   // Value keeps its least width
        {{30, 90, 50, 100}, {30, 90, 72, 175, 245, 80}},   // 20 more, 8 to spare still
    };
    for (const auto& t : table)
        EXPECT_EQ(page_columns_for_texts(700, t.needed, 100), t.widths) << t.needed[3];
    // A view wide enough for every share keeps the shares.
    EXPECT_EQ(page_columns_for_texts(8175, {30, 50, 50, 100}, 100),
              (std::array<int, 6>{327, 838, 838, 2044, 2861, 940}));
}

TEST(PageWindowSize, HeightFitsTheRowsWithinTheWorkspace) {
    const PageMeasures m{30, 25, 40, 30};
    const struct {
        int rows;
        int workspace;
        int height;
    } table[] = {
        {10, 0, 30 + 9 * 25 + 4 + 40},
        {29, 0, 30 + 28 * 25 + 4 + 40},
        {40, 0, 30 + 28 * 25 + 4 + 40},  // at most 29 rows
        {40, 500, 500},                  // cut by the workspace: the grid scrolls
        {10, 500, 299},
        {1, 0, 30 + 4 + 40},  // the title row alone
    };
    for (const auto& t : table)
        EXPECT_EQ(fitted_page_height(t.rows, m, t.workspace), t.height) << t.rows;
}

TEST(PageWindowSize, WidthHoldsWholeTextsWithinTheWorkspace) {
    const PageMeasures m{30, 25, 40, 30};
    // Name 200 wide needs a view of 200 / (5/20) = 800; index 50 needs 50 / (2.05/20) = 487.8;
    // a row number 30 wide needs 30 / (0.8/20) = 750.
    EXPECT_EQ(page_width_for({30, 50, 40, 200}, m), 800 + 30);
    EXPECT_EQ(page_width_for({20, 100, 40, 20}, m), 976 + 30);
    EXPECT_EQ(page_width_for({33, 50, 40, 100}, m), 825 + 30);
    // 0.45 of the main window unless the texts need more; never beyond the workspace.
    EXPECT_EQ(first_show_page_size(2000, 830, 300, {}), QSize(900, 300));
    EXPECT_EQ(first_show_page_size(1600, 830, 774, {1500, 500}), QSize(830, 500));
    EXPECT_EQ(first_show_page_size(1000, 2000, 300, {1200, 900}), QSize(1200, 300));
}

}  // namespace
