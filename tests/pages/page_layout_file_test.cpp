// The page-layout project file: the text File/Save writes, what File/Open makes of a file, and
// the files it refuses whole, naming the line.
#include "pages/page_layout_file.h"

#include <gtest/gtest.h>

#include "page_test_support.h"
#include "pages/page_grid.h"
#include "pages/page_key_file.h"
#include "pages/page_row.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Tests turn a page layout into text and back. write_page_layout renders the visible windows of a
// window list as bracketed sections of row lines. plan_page_layout reads such text against the
// same list and a dictionary and produces steps without touching any grid. Each step names a
// window by its position in the list, says whether its page is rebuilt, and gives the keys in file
// order; rebuild_page_grid then applies a step's keys to a grid. A refused file yields a nonzero
// bad_line, a problem text and no steps at all.
struct LayoutFile : ::testing::Test {
    Dictionary dict;
    // other starts empty and belongs to Motor, a window that is not shown, so Save writes nothing
    // of it.
    PageGrid basic, ploop, other;
    std::vector<LayoutWindow> windows;

    void SetUp() override {
        load_dictionary(dict, source_objects({
                                  {0x6060, 0x00, "Integer8", "RWH", "[DEC]N*1", "0", "|1:PP|3:PV"},
                                  {0x6083, 0x00, "Unsigned32", "RW", "[DEC rps/s]N*2"},
                                  {0x6041, 0x00, "Unsigned16", "R", "[HEX]N*1"},
                              }));
        for (std::int32_t key : {0x606000, 0x608300})
            append_page_row(basic, dict.get_od_entry(key), key, 1);
        append_page_row(ploop, dict.get_od_entry(0x604100), 0x604100, 1);
        // Positions matter because steps name windows by index: Basic is 0, Form1 is 1 and PLoop
        // is 2. Scope and Motor are not visible, and modbus alone sets the fourth field.
        windows = {{"Basic", true, &basic},  {"Form1", true, nullptr},
                   {"PLoop", true, &ploop},  {"Scope", false, nullptr},
                   {"Motor", false, &other}, {"modbus", true, nullptr, true}};
    }
    // One expected step: the window's position in windows, whether its page is rebuilt, and the
    // keys in file order.
    struct Step {
        int window;
        bool rebuild;
        std::vector<std::int32_t> keys;
    };
    static void expect_plan(const std::vector<LayoutStep>& got, const std::vector<Step>& want,
                            const char* what) {
        // ASSERT here so that a plan of the wrong length ends the check before the loop reads past
        // the end of got.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].window, want[i].window) << what << " step " << i;
            EXPECT_EQ(got[i].rebuild, want[i].rebuild) << what << " step " << i;
            EXPECT_EQ(got[i].keys, want[i].keys) << what << " step " << i;
        }
    }
};

TEST_F(LayoutFile, SaveWritesTheVisibleWindowsInListOrderWithTheRowsOfTheirPages) {
    basic.set_TextMatrix(1, col_value, "3:PV");
    // A value is saved as the cell's text as it stands, even text that matches no list item.
    ploop.set_TextMatrix(1, col_value, "?????");
    // Scope and Motor are left out, Form1 and modbus appear as bare headers, a row with no value
    // keeps an empty field, and every line ends in CR LF.
    EXPECT_EQ(write_page_layout(windows), QByteArray("[Basic]\r\n"
                                                     "1,606000,3:PV,DEC\r\n"
                                                     "2,608300,,rps/s\r\n"
                                                     "[Form1]\r\n"
                                                     "[PLoop]\r\n"
                                                     "1,604100,?????,HEX\r\n"
                                                     "[modbus]\r\n"));
}

TEST_F(LayoutFile, OpenGivesBackTheSameKeysInTheSameOrderWithEmptyValues) {
    basic.set_TextMatrix(1, col_value, "3:PV");
    const QByteArray saved = write_page_layout(windows);
    // Opening the saved text with the same list and dictionary must give back the keys. Values do
    // not travel into the plan.
    const LayoutPlan plan = plan_page_layout(saved, windows, dict);
    EXPECT_EQ(plan.bad_line, 0);
    // The ModBus list is never opened from a file.
    expect_plan(plan.steps,
                {{0, true, {0x606000, 0x608300}}, {1, false, {}}, {2, true, {0x604100}}},
                "round trip");

    // The grid gets a title row plus one row per key. With language 0, the expected name column
    // holds the Chinese text.
    rebuild_page_grid(basic, plan.steps[0].keys, dict, 0);
    ASSERT_EQ(basic.Rows(), 3);
    const QStringList want[] = {{"0", "606000", "int8", "对象"},
                                {"1*", "608300", "uint32", "对象"}};
    for (int r = 1; r <= 2; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(trim_right(basic.TextMatrix(r, c)), want[r - 1][c]) << r << "," << c;
        EXPECT_TRUE(basic.TextMatrix(r, col_value).isEmpty());
    }
    // Value lists come back as the key file gives them.
    EXPECT_EQ(basic.TextMatrix(1, col_list_en), "|1:PP|3:PV");
}

TEST_F(LayoutFile, LinesThatOpenTakes) {
    const struct {
        const char* what;
        const char* text;
        std::vector<Step> plan;
    } cases[] = {
        {"LF alone ends a line too", "[Basic]\n1,606000\n", {{0, true, {0x606000}}}},
        {"the ModBus list is not opened", "[modbus]\r\n[Basic]\r\n", {{0, true, {}}}},
        {"rows below the ModBus list are passed over",
         "[modbus]\r\n1,0x6060,Modes of operation\r\n[Basic]\r\n",
         {{0, true, {}}}},
        {"rows below a window without a page are passed over",
         "[Form1]\r\n1,anything\r\n",
         {{1, false, {}}}},
        {"a window without a page is only shown", "[Form1]\r\n", {{1, false, {}}}},
        {"a section without rows empties its page",
         "[Basic]\r\n[PLoop]\r\n",
         {{0, true, {}}, {2, true, {}}}},
        {"the same window twice: two sections",
         "[Basic]\r\n1,606000\r\n[Basic]\r\n1,608300\r\n",
         {{0, true, {0x606000}}, {0, true, {0x608300}}}},
        {"commas in value and unit add fields",
         "[Basic]\r\n1,604100,1,2,3,4\r\n",
         {{0, true, {0x604100}}}},
        {"lower-case hexadecimal and empty lines at the end",
         "[Basic]\r\n1,60410\r\n2,6083,x,y\r\n\r\n\r\n",
         {{0, true, {0x60410, 0x6083}}}},
        {"no line end after the last line", "[Basic]\r\n1,606000", {{0, true, {0x606000}}}},
    };
    // These objects let short indexes read as hexadecimal resolve. Index 0x0604 with sub 0x10
    // gives key 0x60410, and index 0x0060 with sub 0x83 gives key 0x6083: the two keys the
    // lower-case case expects.
    load_dictionary(dict, source_objects({{0x6060, 0x00, "Integer8", "RWH", "[DEC]N*1"},
                                          {0x6083, 0x00, "Unsigned32", "RW", "[DEC]N*1"},
                                          {0x6041, 0x00, "Unsigned16", "R", "[HEX]N*1"},
                                          {0x0604, 0x10, "Unsigned16", "R", "[HEX]N*1"},
                                          {0x0060, 0x83, "Unsigned16", "R", "[HEX]N*1"}}));
    for (const auto& c : cases) {
        const LayoutPlan plan = plan_page_layout(c.text, windows, dict);
        // The problem text is printed so that an unexpected refusal shows its reason.
        EXPECT_EQ(plan.bad_line, 0) << c.what << ": " << plan.problem.toStdString();
        expect_plan(plan.steps, c.plan, c.what);
    }
}

// A damaged file is refused whole before anything changes: no step at all, and the message names
// the first bad line (counted from 1).
TEST_F(LayoutFile, ADamagedFileIsRefusedNamingItsFirstBadLine) {
    const struct {
        const char* what;
        QByteArray text;
        int line;
    } cases[] = {
        {"row lines before the first window line", "1,606000\r\n[Basic]\r\n1,608300\r\n", 1},
        {"a row line without a second field", "[Basic]\r\n1,606000\r\n7\r\n2,608300\r\n", 3},
        {"an empty line inside a section", "[Basic]\r\n1,606000\r\n\r\n2,608300,x\r\n", 3},
        {"a name no window has", "[Basic]\r\n1,606000\r\n[Nobody]\r\n1,608300\r\n", 3},
        {"text around the brackets", "x[Basic]y\r\n1,606000\r\n", 1},
        {"an Index that is no hexadecimal key", "[Basic]\r\n1,606000\r\n2,60G000\r\n", 3},
        {"an Index of more than six digits", "[Basic]\r\n1,FFFFFFFF\r\n", 2},
        {"an empty Index", "[Basic]\r\n1,,3,DEC\r\n", 2},
        {"a row number that is no number", "[Basic]\r\nx,606000\r\n", 2},
        {"a key the dictionary does not hold", "[Basic]\r\n1,606000\r\n2,ABCDEF\r\n", 3},
        {"bytes that are no UTF-8 text", "[Basic]\r\n1,606000,\xFF\xFE\r\n", 2},
    };
    // Every case must fail at the given line with nothing planned. A bad line late in a file
    // therefore also discards the good sections before it.
    for (const auto& c : cases) {
        const LayoutPlan plan = plan_page_layout(c.text, windows, dict);
        EXPECT_EQ(plan.bad_line, c.line) << c.what;
        EXPECT_TRUE(plan.steps.empty()) << c.what;
        EXPECT_FALSE(plan.problem.isEmpty()) << c.what;
    }
}

// A page holds at most max_page_keys rows (page polling counts its rows with a signed 16-bit
// pointer, and a key file gives no more): a section of more is refused at its first row too many,
// and the message says the limit.
TEST_F(LayoutFile, ASectionHoldsAtMostAPagesRows) {
    // Motor is a hidden window that has a page, yet a file may still fill it: exactly
    // max_page_keys rows give one step.
    QByteArray text = "[Motor]\r\n";
    for (int i = 1; i <= max_page_keys; ++i) text += QByteArray::number(i) + ",604100\r\n";
    LayoutPlan plan = plan_page_layout(text, windows, dict);
    EXPECT_EQ(plan.bad_line, 0);
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].keys.size(), static_cast<std::size_t>(max_page_keys));

    text += QByteArray::number(max_page_keys + 1) + ",604100\r\n[Basic]\r\n";
    plan = plan_page_layout(text, windows, dict);
    EXPECT_EQ(plan.bad_line, max_page_keys + 2);
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_TRUE(plan.problem.contains(QString::number(max_page_keys)));
}

}  // namespace
