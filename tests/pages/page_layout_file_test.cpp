// The page-layout project file: the text File/Save writes, and what File/Open makes of a file,
// including the lines it passes over.
#include "pages/page_layout_file.h"

#include <gtest/gtest.h>

#include "page_test_support.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

struct LayoutFile : ::testing::Test {
    Dictionary dict;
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
        windows = {{"Basic", true, &basic},  {"Form1", true, nullptr},
                   {"PLoop", true, &ploop},  {"Scope", false, nullptr},
                   {"Motor", false, &other}, {"modbus", true, nullptr, true}};
    }
    struct Step {
        int window;
        bool rebuild;
        std::vector<std::int32_t> keys;
    };
    static void expect_plan(const std::vector<LayoutStep>& got, const std::vector<Step>& want,
                            const char* what) {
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
    ploop.set_TextMatrix(1, col_value, "?????");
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
    const std::vector<LayoutStep> plan = plan_page_layout(saved, windows);
    // The ModBus list is never opened from a file.
    expect_plan(plan, {{0, true, {0x606000, 0x608300}}, {1, false, {}}, {2, true, {0x604100}}},
                "round trip");

    rebuild_page_grid(basic, plan[0].keys, dict, 0);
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

TEST_F(LayoutFile, LinesThatOpenPassesOver) {
    const struct {
        const char* what;
        const char* text;
        std::vector<Step> plan;
    } cases[] = {
        {"row lines before the first window line",
         "1,606000\r\n[Basic]\r\n1,608300\r\n",
         {{0, true, {0x608300}}}},
        {"a row line without a second field, and an empty line",
         "[Basic]\r\n1,606000\r\n7\r\n\r\n2,608300,x\r\n",
         {{0, true, {0x606000, 0x608300}}}},
        {"LF alone ends a line too", "[Basic]\n1,606000\n", {{0, true, {0x606000}}}},
        {"a name no window has, with its lines",
         "[Basic]\r\n1,606000\r\n[Nobody]\r\n1,608300\r\n",
         {{0, true, {0x606000}}}},
        {"text around the brackets is part of the name", "x[Basic]y\r\n1,606000\r\n", {}},
        {"the ModBus list is not opened", "[modbus]\r\n1,606000\r\n", {}},
        {"a window without a page keeps no rows", "[Form1]\r\n1,606000\r\n", {{1, false, {}}}},
        {"a section without rows empties its page",
         "[Basic]\r\n[PLoop]\r\n",
         {{0, true, {}}, {2, true, {}}}},
        {"the same window twice: two sections",
         "[Basic]\r\n1,606000\r\n[Basic]\r\n1,608300\r\n",
         {{0, true, {0x606000}}, {0, true, {0x608300}}}},
        {"commas in value and unit add fields",
         "[Basic]\r\n1,604100,1,2,3,4\r\n",
         {{0, true, {0x604100}}}},
    };
    for (const auto& c : cases) expect_plan(plan_page_layout(c.text, windows), c.plan, c.what);
}

TEST_F(LayoutFile, AnUnknownKeyKeepsItsRowUnpolledAndASectionHasNoRowLimit) {
    QByteArray text = "[Motor]\r\n1,ABCDEF\r\n";
    for (int i = 0; i < 300; ++i) text += QByteArray::number(i + 2) + ",604100\r\n";
    const std::vector<LayoutStep> plan = plan_page_layout(text, windows);
    ASSERT_EQ(plan.size(), 1u);
    rebuild_page_grid(other, plan[0].keys, dict, 1);
    ASSERT_EQ(other.Rows(), 302);
    EXPECT_EQ(other.TextMatrix(1, col_index), "ABCDEF");
    EXPECT_FALSE(row_address(other, 1).has_value());  // never polled
    EXPECT_EQ(other.CellBackColor(1, 0), readonly_back_color);
    EXPECT_EQ(other.TextMatrix(301, col_n), "300*");
    EXPECT_EQ(other.CellBackColor(301, 0), readonly_back_color);
}

}  // namespace
