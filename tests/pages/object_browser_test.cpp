// The dictionary browser's model: the cyclic search, what showing a row puts on screen and into
// the value grid, the upload it drops, and the pick (rows inserted into a page, channel mappings
// written to the simulated drive's core).
#include "pages/object_browser.h"

#include <gtest/gtest.h>

#include "link/drive_link.h"
#include "page_test_support.h"
#include "pages/page_editing.h"
#include "pages/page_row.h"
#include "pages/popup_page.h"
#include "platform/clock.h"
#include "platform/language.h"
#include "project_od_source.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Rows 1..6 of the list. Rows 2 and 3 both hold "speed"; only row 1 holds "torque".
const std::vector<Obj> browser_objects = {
    {0x2000, 1, "Integer32", "RW", "[DEC]N*1", "0", "", "", "Torque Limit"},
    {0x2000, 2, "Integer16", "RWH", "[DEC]N*1", "0", "", "", "Speed Command"},
    {0x2000, 3, "Unsigned16", "R", "[HEX]N*1", "0", "", "", "Speed Actual"},
    {0x2000, 4, "Unsigned8", "RW", "[DEC]N*1", "0", "|0:Off|1:On", "|0:关|1:开", "Mode"},
    {0x2000, 5, "Visible String", "R", "[ASCII]", "Tavro", "", "", "Drive Name"},
    {0x9000, 1, "Unsigned32", "RW", "[DEC]N*1", "0", "", "", "High Index"},
};

struct Browser : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    CoreDrive drive{port};
    PageWriter writer{link};
    Dictionary dict;
    ParamPage basic{"Basic", "", "Basic Operation"};
    int fits = 0;
    ObjectBrowser browser{dict, link, writer, [this](std::uint8_t m) -> ParamPage* {
                              return m == basic.meindex ? &basic : nullptr;
                          }};

    void SetUp() override {
        cur_lang = 1;
        std::vector<OdSourceObject> objects = source_objects(browser_objects);
        load_dictionary(dict, objects);
        // The drive also knows its capture objects, so the mappings can be read back.
        for (const OdSourceObject& o : drive_source())
            if (o.index == 0x2300) objects.push_back(o);
        drive.core.store().seed(objects);
        port.open();
        basic.meindex = 4;
        browser.value_page.meindex = 20;
        basic.fit_height = [this] { ++fits; };
    }
    const PageGrid& value_grid() { return browser.value_page.grid(0); }
};

TEST_F(Browser, SearchesCycleThroughTheHitsAndANoHitChangesNothing) {
    struct Step {
        const char* text;
        std::optional<int> row;
    };
    // Each case starts afresh (a changed search text).
    const std::vector<std::vector<Step>> cases = {
        {{"speed", 2}, {"speed", 3}, {"speed", 2}},  // the last hit is examined last
        {{"TORQUE", 1}, {"torque", 1}},              // row 1 is reached last, and again
        {{"200003", 3}, {"900001", 6}},              // a six-digit key selects its object
        {{"", 2}, {"", 3}},                          // an empty text: the row after the last hit
        {{"speed", 2}, {"nothing here", std::nullopt}, {"speed", 3}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        browser.search_text_changed();
        for (const Step& s : cases[c]) {
            const int before = browser.search_row;
            const auto hit = browser.search(QString::fromUtf8(s.text));
            EXPECT_EQ(hit, s.row) << "case " << c << " '" << s.text << "'";
            if (!s.row) {
                EXPECT_EQ(browser.search_row, before) << "case " << c;
            }
        }
    }
}

TEST(BrowserSearch, AnEmptyListReportsNoHit) {
    FakeSerialPort port;
    DriveLink link{&port};
    PageWriter writer{link};
    Dictionary empty;
    ObjectBrowser b{empty, link, writer, [](std::uint8_t) { return nullptr; }};
    EXPECT_EQ(b.search(""), std::nullopt);
    EXPECT_EQ(b.search_row, 0);
}

TEST_F(Browser, ShowingARowFillsTheLabelsTheHelpAndTheValueRow) {
    const ObjectInfo en = browser.info(3, 1);
    EXPECT_EQ(en.index, "2000");
    EXPECT_EQ(en.sub, "03");
    EXPECT_EQ(en.name, "Speed Actual");
    EXPECT_EQ(en.type_word, "Unsigned16");
    EXPECT_EQ(en.access, "R");
    EXPECT_EQ(en.help, "Help Information of:Speed Actual\r\nHelp");
    const ObjectInfo cn = browser.info(4, 0);
    EXPECT_EQ(cn.name, QString::fromUtf8("对象"));
    EXPECT_EQ(cn.help, QString::fromUtf8("帮助:对象\r\n说明|0:关|1:开"));

    browser.show_value_row(3, 1);  // read-only, read once
    ASSERT_EQ(value_grid().Rows(), 2);
    EXPECT_EQ(value_grid().TextMatrix(1, col_n), "0*");
    EXPECT_EQ(value_grid().TextMatrix(1, col_index), "200003");
    EXPECT_EQ(value_grid().TextMatrix(1, col_unit), "HEX");
    EXPECT_EQ(value_grid().CellBackColor(1, col_value), readonly_back_color);
    EXPECT_EQ(value_grid().TextMatrix(1, col_value), "");

    browser.show_value_row(2, 1);  // writable, polled every pass
    EXPECT_EQ(value_grid().TextMatrix(1, col_n), "0");
    EXPECT_EQ(value_grid().CellBackColor(1, col_value), default_back_color);
    // The same object again keeps its row and value.
    browser.value_page.grid(0).set_value(1, "77", 77);
    browser.show_value_row(2, 1);
    EXPECT_EQ(value_grid().TextMatrix(1, col_value), "77");
    EXPECT_EQ(value_grid().Rows(), 2);
}

TEST_F(Browser, ARowChangeDropsOnlyTheValueRowsOwnUpload) {
    browser.row_changed(5, 1);  // the String object
    link.begin_upload(0x200005);
    link.str_read_step = UploadStep::expect_toggle1;
    link.str_temp_string = "Tav";
    browser.row_changed(1, 1);
    EXPECT_FALSE(link.upload_running());
    EXPECT_TRUE(link.str_temp_string.isEmpty());
    // Another activity's upload (the capture buffer) is left alone.
    link.begin_upload(0x230010);
    link.str_read_step = UploadStep::expect_toggle0;
    browser.row_changed(5, 1);
    EXPECT_TRUE(link.upload_running());
    EXPECT_EQ(browser.shown_row, 5);
}

TEST_F(Browser, AddInsertsAfterThePressedRowAndRenumbers) {
    PageGrid& g = basic.grid(0);
    for (std::int32_t k : {0x200001, 0x200003, 0x200002})
        append_page_row(g, dict.get_od_entry(k), k, 1);
    ASSERT_EQ(g.TextMatrix(2, col_n), "1*");
    popup_page = {4, 1};
    browser.show_reason = show_reason::insert_row;

    EXPECT_EQ(browser.pick(4, 1), ObjectBrowser::Pick::inserted);  // 0x200004 after row 1
    ASSERT_EQ(g.Rows(), 5);
    const QStringList numbers = {g.TextMatrix(1, col_n), g.TextMatrix(2, col_n),
                                 g.TextMatrix(3, col_n), g.TextMatrix(4, col_n)};
    EXPECT_EQ(numbers, (QStringList{"0*", "1*", "2*", "3"}));  // RW and R rows are read once
    EXPECT_EQ(g.TextMatrix(2, col_index), "200004");
    EXPECT_EQ(g.TextMatrix(2, col_list_en), "|0:Off|1:On");
    EXPECT_EQ(fits, 1);

    // An object the page lists already changes nothing.
    EXPECT_EQ(browser.pick(3, 1), ObjectBrowser::Pick::already_listed);
    EXPECT_EQ(g.Rows(), 5);

    // A read-only object becomes the current row.
    popup_page = {4, 4};
    EXPECT_EQ(browser.pick(5, 1), ObjectBrowser::Pick::inserted);
    EXPECT_EQ(g.TextMatrix(5, col_index), "200005");
    EXPECT_EQ(g.TextMatrix(5, col_n), "4*");
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.CellBackColor(5, col_n), readonly_back_color);

    // Nothing goes into the browser's own value grid, and nothing reaches the drive.
    browser.show_value_row(1, 1);
    popup_page = {20, 1};
    EXPECT_EQ(browser.pick(2, 1), ObjectBrowser::Pick::refused);
    EXPECT_EQ(value_grid().Rows(), 2);
    EXPECT_TRUE(drive.sent.empty());
}

TEST_F(Browser, AChannelPickWritesTheMappingTheDriveKeeps) {
    struct Case {
        std::uint8_t reason;
        int row;
        std::int32_t mapping;
        std::uint32_t value;
    };
    const Case cases[] = {
        {3, 1, 0x230005, 0x20000120},  // int32 on CH2: the pair's 32-bit mapping
        {2, 2, 0x230001, 0x20000210},  // int16 on CH1
        {6, 4, 0x23000C, 0x20000408},  // uint8 as the trigger source
        {5, 5, 0x230004, 0x20000508},  // a String counts as 8 bits
        {4, 6, 0x230006, 0x90000120},  // index 0x9000: the top bit set, sent as it is
    };
    for (const Case& c : cases) {
        drive.sent.clear();
        browser.show_reason = c.reason;
        EXPECT_EQ(browser.pick(c.row, 1), ObjectBrowser::Pick::mapped) << c.row;
        drive.serve();
        ASSERT_EQ(drive.sent.size(), 1u);
        EXPECT_EQ(drive.sent[0].command, 0x23);
        EXPECT_EQ(drive.sent[0].key, c.mapping);
        EXPECT_EQ(drive.sent[0].data, c.value);
        EXPECT_EQ(drive.core.store().find(c.mapping)->value, c.value);
    }
    // Browse mode only hides the window.
    drive.sent.clear();
    browser.show_reason = show_reason::browse;
    EXPECT_EQ(browser.pick(1, 1), ObjectBrowser::Pick::browsed);
    drive.serve();
    EXPECT_TRUE(drive.sent.empty());
}

}  // namespace
