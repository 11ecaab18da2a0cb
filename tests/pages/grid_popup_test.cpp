// The grid popup menu's items and its Delete and Help.
#include "pages/grid_popup.h"

#include <gtest/gtest.h>

#include "pages/page_grid.h"

using namespace tavro;

namespace {

// Collects the number column of every data row, starting at row 1 because row 0 is the title row,
// so a test can compare the whole numbering in one check.
QStringList numbers(const PageGrid& g) {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col_n);
    return out;
}

// Rows 1 to 4 are numbered 0, 1, 2*, 3, and each index cell is its number plus "K". Deleting row 2
// (numbered "1") leaves 0K, 2*K and 3K, renumbered 0, 1*, 2. The star stays with the row that had
// it while the digits are counted again, and row 2 now holds "2*K".
TEST(GridPopup, DeleteRenumbersKeepingTheMarks) {
    PageGrid g;
    for (const char* n : {"0", "1", "2*", "3"}) g.AddItem({n, QString(n) + "K"});
    ASSERT_TRUE(delete_page_row(g, 2));
    EXPECT_EQ(numbers(g), (QStringList{"0", "1*", "2"}));
    EXPECT_EQ(g.TextMatrix(2, col_index), "2*K");
}

// With two data rows, Rows() is 3. Row 0 is the title row and row 3 lies past the end, so both are
// refused. After row 1 goes, B is the only data row left, and deleting it is refused too.
TEST(GridPopup, DeleteRefusesTheTitleRowRowsOutsideAndTheOnlyDataRow) {
    PageGrid g;
    g.AddItem({"0", "A"});
    g.AddItem({"1", "B"});
    EXPECT_FALSE(delete_page_row(g, 0));
    EXPECT_FALSE(delete_page_row(g, 3));
    ASSERT_TRUE(delete_page_row(g, 1));
    EXPECT_FALSE(delete_page_row(g, 1));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, col_index), "B");
}

// Each case sets the pressed grid, the pressed row, the number of data rows and whether something
// was copied. The wanted item set is compared member by member below, and any failure message
// carries the case's description.
TEST(GridPopup, ItemsByWhatWasPressed) {
    const struct {
        const char* what;
        PopupSource source;
        int row, data_rows;
        bool copied;
        PopupItems want;
    } cases[] = {
        {"page row", PopupSource::page_grid, 2, 5, false, {true, false, true, true, true, false}},
        {"page title row",
         PopupSource::page_grid,
         0,
         5,
         false,
         {true, false, true, false, false, false}},
        {"the only data row",
         PopupSource::page_grid,
         1,
         1,
         false,
         {true, false, true, false, true, false}},
        {"browser value grid",
         PopupSource::value_grid,
         1,
         1,
         false,
         {true, false, false, false, true, false}},
        {"segment row, nothing copied",
         PopupSource::segment_table,
         3,
         32,
         false,
         {false, true, false, false, false, false}},
        {"segment row after a copy",
         PopupSource::segment_table,
         3,
         32,
         true,
         {false, true, false, false, false, true}},
        {"segment title row after a copy",
         PopupSource::segment_table,
         0,
         32,
         true,
         {false, true, false, false, false, false}},
    };
    // Each case fills a fresh request, so members not set here keep their PopupRequest defaults.
    for (const auto& c : cases) {
        PopupRequest r;
        r.source = c.source;
        r.row = c.row;
        r.data_rows = c.data_rows;
        const PopupItems p = popup_items(r, c.copied);
        EXPECT_EQ(p.page_items, c.want.page_items) << c.what;
        EXPECT_EQ(p.copy_items, c.want.copy_items) << c.what;
        EXPECT_EQ(p.add, c.want.add) << c.what;
        EXPECT_EQ(p.del, c.want.del) << c.what;
        EXPECT_EQ(p.help, c.want.help) << c.what;
        EXPECT_EQ(p.paste, c.want.paste) << c.what;
    }
}

// The code is matched as an exact string: the neighbour 641002 is refused, and so is a leading
// blank, so the input is not trimmed.
TEST(GridPopup, HelpOfTheMotorCodeObjectsIsTheMotorList) {
    EXPECT_TRUE(help_is_motor_list("641001"));
    EXPECT_TRUE(help_is_motor_list("641016"));
    EXPECT_FALSE(help_is_motor_list("641002"));
    EXPECT_FALSE(help_is_motor_list(" 641001"));
}

}  // namespace
