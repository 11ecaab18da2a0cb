// File/New, File/Open and File/Save of the page-layout project file through the main window, and
// the grid popup menu on a page with the object picker in place of the dictionary browser.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "pages/object_browser.h"
#include "pages/object_picker.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "pages/popup_page.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

// Records each call the page code makes to the picker instead of opening a window, so the tests
// can read the show reason in shown and each search text in searched, in call order.
struct FakePicker : ObjectPicker {
    std::vector<std::uint8_t> shown;
    QStringList searched;
    void show_picker(std::uint8_t reason) override { shown.push_back(reason); }
    void browse_and_search(const QString& text) override { searched << text; }
};

// Adds the project-file dialog hook: the window asks choose_project_file for a path, and the hook
// answers with whatever path the test put in chosen.
struct Files : ShellFixture {
    QString chosen;
    bool save_asked = false;
    // The hook is installed only after start() succeeds, so it must be called before any File menu
    // entry is clicked.
    bool start_with_files() {
        if (!start()) return false;
        w->choose_project_file = [this](bool save) {
            // Holds true for a save and false for an open, so a test can tell which dialog was
            // asked for last.
            save_asked = save;
            return chosen;
        };
        return true;
    }
    // Reads grid 0 of the named page, the one these tests edit and compare.
    PageGrid& grid(const char* page) { return w->program().pages.pages.page(page)->grid(0); }
    bool shown(const char* name) { return w->all_forms.find(name)->frame()->isVisible(); }
    QStringList keys(const char* page) {
        QStringList k;
        // Starts at row 1 because row 0 is the title row, so the list holds one key per data row.
        for (int r = 1; r < grid(page).Rows(); ++r) k << grid(page).TextMatrix(r, col_index);
        return k;
    }
    QByteArray file_text(const QString& path) {
        QFile f(path);
        // An unreadable file gives an empty array, so a check on the text fails instead of
        // stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Files, SaveThenOpenRestoresTheWindowsAndTheirRows) {
    ASSERT_TRUE(start_with_files());
    w->menu_click("Basic_Operation");
    w->menu_click("PosLoop");
    w->menu_click("Communication_Settings");
    // Puts a value in row 1 only, so the expected file text has "12" in that row and an empty
    // value field in every other row.
    grid("Basic").set_TextMatrix(1, col_value, "12");
    const QStringList basic_keys = keys("Basic");
    const QStringList ploop_keys = keys("PLoop");
    chosen = dir.filePath("work.qmrx");
    w->menu_click("save1");
    EXPECT_TRUE(save_asked);
    // Window lines in list order (Basic 4, Form1 16, PLoop 22), rows numbered from 1.
    QByteArray want = "[Basic]\r\n";
    // Builds one line per row, as number, key, value and right-trimmed unit ending in CRLF; row 1
    // gives "1,<first key>,12,<unit>\r\n".
    for (int r = 1; r < grid("Basic").Rows(); ++r)
        want += QString("%1,%2,%3,%4\r\n")
                    .arg(r)
                    .arg(basic_keys[r - 1], r == 1 ? "12" : "",
                         trim_right(grid("Basic").TextMatrix(r, col_unit)))
                    .toUtf8();
    // Form1 has no rows of its own. The check compares only the text up to the "[PLoop]" header,
    // so the PLoop rows that follow are not compared.
    want += "[Form1]\r\n[PLoop]\r\n";
    EXPECT_TRUE(file_text(chosen).startsWith(want));

    // New hides the windows, and removing a row from Basic changes the page, so the key checks
    // below only pass if open rebuilds the row list from the file.
    w->menu_click("new1");
    EXPECT_FALSE(shown("Basic") || shown("PLoop") || shown("Form1"));
    grid("Basic").RemoveItem(1);
    w->menu_click("open1");
    EXPECT_FALSE(save_asked);
    EXPECT_TRUE(shown("Basic") && shown("PLoop") && shown("Form1"));
    EXPECT_EQ(keys("Basic"), basic_keys);
    EXPECT_EQ(keys("PLoop"), ploop_keys);
    // The value saved in row 1 does not come back on open; only the rows and their order return.
    EXPECT_TRUE(grid("Basic").TextMatrix(1, col_value).isEmpty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Files, CancelledDialogsSayNothingAndFailuresSaySo) {
    ASSERT_TRUE(start_with_files());
    w->menu_click("Basic_Operation");
    chosen.clear();
    w->menu_click("save1");
    w->menu_click("open1");
    EXPECT_TRUE(sink.messages.empty());

    // A failed open must leave the page's rows as they were.
    const QStringList before = keys("Basic");
    chosen = dir.filePath("no such.qmrx");
    w->menu_click("open1");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(chosen));
    EXPECT_EQ(keys("Basic"), before);

    // The folder does not exist, so the save fails and adds a second message that names the path.
    chosen = dir.filePath("no folder/work.qmrx");
    w->menu_click("save1");
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[1].text.contains(chosen));
}

// A damaged project file is refused whole: a message names the file and its first bad line, no
// window is shown and no page loses a row.
TEST_F(Files, ADamagedProjectFileChangesNothing) {
    ASSERT_TRUE(start_with_files());
    const QStringList basic = keys("Basic");
    const QStringList ploop = keys("PLoop");
    chosen = dir.filePath("damaged.qmrx");
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Basic]\r\n1," + basic[0] + "\r\n[PLoop]\r\n1,FFFFFFFF\r\n").toUtf8());
    f.close();
    w->menu_click("open1");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(chosen));
    EXPECT_TRUE(sink.messages[0].text.contains("line 4")) << sink.messages[0].text.toStdString();
    EXPECT_FALSE(shown("Basic") || shown("PLoop"));
    EXPECT_EQ(keys("Basic"), basic);
    EXPECT_EQ(keys("PLoop"), ploop);
}

TEST_F(Files, AProjectFileShowsTheWizard) {
    ASSERT_TRUE(start_with_files());
    chosen = dir.filePath("wizard.qmrx");
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A project file with headers and no rows shows EASY1, but not modbus.
    f.write("[EASY1]\r\n[modbus]\r\n");
    f.close();
    w->menu_click("open1");
    EXPECT_TRUE(shown("EASY1"));
    EXPECT_FALSE(shown("modbus"));
}

TEST_F(Files, ARightClickOnAPagesTitleRowOffersOnlyAddWhichInsertsAtTheTop) {
    ASSERT_TRUE(start_with_files());
    w->resize(1600, 1200);
    w->menu_click("Basic_Operation");
    ParamPageWindow* basic = w->page_window("Basic");
    const QString first = grid("Basic").TextMatrix(1, col_index);
    QHeaderView* titles = basic->MSHFlexGrid1()->horizontalHeader();
    // Clicks 5 pixels inside the name column's header at half its height, which is a right-click
    // on the title row.
    QTest::mouseClick(titles->viewport(), Qt::RightButton, {},
                      QPoint(titles->sectionViewportPosition(col_name) + 5, titles->height() / 2));
    EXPECT_TRUE(w->xpop()->isVisible());
    w->xpop()->hide();
    // The popup records the page by its window's meindex, with row 0 for the title row.
    EXPECT_EQ(popup_page.form, w->all_forms.find("Basic")->contract->meindex());
    EXPECT_EQ(popup_page.row, 0);
    EXPECT_TRUE(w->menu("adding")->isVisible() && w->menu("adding")->isEnabled());
    EXPECT_TRUE(w->menu("deling")->isVisible() && !w->menu("deling")->isEnabled());
    EXPECT_TRUE(w->menu("helping")->isVisible() && !w->menu("helping")->isEnabled());
    EXPECT_FALSE(w->menu("copyline")->isVisible());

    // Add: the browser picks Max Current, which the page does not hold; it comes in first.
    w->menu_click("adding");
    auto* od = dynamic_cast<ObjectDictionaryWindow*>(w->all_forms.find("ObjectDictionay")->window);
    ASSERT_NE(od, nullptr);
    EXPECT_EQ(od->show_reason(), show_reason::insert_row);
    ObjectBrowser& b = od->browser();
    int row = 0;
    // Stops at the first row whose index is 6073 and sub-index is 00; row stays 0 if there is
    // none, and the assert below then fails.
    for (int r = 1; r < b.Rows() && row == 0; ++r)
        if (b.TextMatrix(r, od_col_index) == "6073" && b.TextMatrix(r, od_col_sub) == "00") row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(b.pick(row, 1), ObjectBrowser::Pick::inserted);
    // The inserted key joins index and sub-index, "6073" + "00", and the row goes in at the top,
    // pushing the old first row down.
    EXPECT_EQ(grid("Basic").TextMatrix(1, col_index), "607300");
    EXPECT_TRUE(grid("Basic").TextMatrix(1, col_n).startsWith("0"));
    EXPECT_EQ(grid("Basic").TextMatrix(2, col_index), first);
}

// Every test of this fixture starts with the fake picker installed and the Basic window shown.
struct Popup : Files {
    FakePicker picker;
    ParamPageWindow* basic = nullptr;
    void SetUp() override {
        Files::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(start_with_files());
        w->program().set_object_picker(&picker);
        w->resize(1600, 1200);
        w->menu_click("Basic_Operation");
        basic = w->page_window("Basic");
    }
    void right_press(int row) {
        // Calls the grid's mouse-down handler directly, so no real click position is needed.
        // Hiding the popup afterwards lets the next press open it again.
        basic->grid_mouse_down(Qt::RightButton, row, col_name, QPoint(100, 100));
        w->xpop()->hide();
    }
};

TEST_F(Popup, DeleteTakesTheRowOffThePageAndTheWindowShrinks) {
    const int rows = grid("Basic").Rows();
    ASSERT_LE(rows, 29);
    const QString third = grid("Basic").TextMatrix(3, col_index);
    const int height = basic->parentWidget()->height();
    right_press(2);
    // Basic has meindex 4 in the workspace table.
    EXPECT_EQ(popup_page.form, 4);
    EXPECT_EQ(popup_page.row, 2);
    EXPECT_TRUE(w->menu("deling")->isVisible() && w->menu("deling")->isEnabled());
    EXPECT_FALSE(w->menu("copyline")->isVisible());
    w->menu_click("deling");
    EXPECT_EQ(grid("Basic").Rows(), rows - 1);
    // The old row 3 moves up into row 2.
    EXPECT_EQ(grid("Basic").TextMatrix(2, col_index), third);
    EXPECT_TRUE(grid("Basic").TextMatrix(2, col_n).startsWith("1"));
    EXPECT_LT(basic->parentWidget()->height(), height);
    // The grid now has rows - 1 rows. The widget shows the title row in its header, so it has one
    // table row fewer than that.
    EXPECT_EQ(basic->MSHFlexGrid1()->rowCount(), rows - 2);
}

TEST_F(Popup, AddAndHelpGoThroughThePickerAndTheMotorCodeToTheMotorList) {
    right_press(0);
    EXPECT_FALSE(w->menu("deling")->isEnabled());
    EXPECT_FALSE(w->menu("helping")->isEnabled());
    w->menu_click("adding");
    // Add goes to the picker with the insert_row reason, and the popup still points at the title
    // row.
    EXPECT_EQ(picker.shown, std::vector<std::uint8_t>{show_reason::insert_row});
    EXPECT_EQ(popup_page.row, 0);

    right_press(1);
    w->menu_click("helping");
    // Help searches the picker for the right-trimmed key of the pressed row.
    EXPECT_EQ(picker.searched, QStringList{trim_right(grid("Basic").TextMatrix(1, col_index))});

    // With this key, help opens the Motorcodes window instead, and the picker's search list stays
    // at one entry.
    grid("Basic").set_TextMatrix(1, col_index, "641001");
    right_press(1);
    w->menu_click("helping");
    EXPECT_EQ(picker.searched.size(), 1);
    EXPECT_TRUE(shown("Motorcodes"));
}

struct FakeSegments : RowCopyGrid {
    // Three rows of nine cells. Row 0, the title row, is filled with "h" so that any paste into it
    // would show.
    std::vector<QStringList> rows{QStringList(9, "h"), QStringList(9), QStringList(9)};
    QStringList row_cells(int row) const override { return rows[static_cast<std::size_t>(row)]; }
    void set_row_cells(int row, const QStringList& c) override {
        rows[static_cast<std::size_t>(row)] = c;
    }
};

TEST_F(Popup, CopyAndPasteOfASegmentRowKeepTheTextsExactly) {
    FakeSegments table;
    // Texts with inner spaces and a thirteen-character cell check that copy and paste keep each
    // text exactly.
    table.rows[1] = {"Thirteen char", "a b", "1", "2", "3", "4", "5", "6", "7"};
    PopupRequest r;
    r.source = PopupSource::segment_table;
    r.segments = &table;
    r.row = 1;
    w->show_grid_popup(r);
    // Nothing has been copied yet, so paste is disabled, and the add entry does not appear for a
    // segment table.
    EXPECT_FALSE(w->menu("pasteline")->isEnabled());
    EXPECT_FALSE(w->menu("adding")->isVisible());
    w->menu_click("copyline");
    r.row = 2;
    w->show_grid_popup(r);
    ASSERT_TRUE(w->menu("pasteline")->isEnabled());
    w->menu_click("pasteline");
    // The paste wrote the copied row 1 into row 2.
    EXPECT_EQ(table.rows[2], table.rows[1]);
    // Never into the title row.
    r.row = 0;
    w->show_grid_popup(r);
    w->menu_click("pasteline");
    // A paste on row 0 leaves the title row untouched.
    EXPECT_EQ(table.rows[0], QStringList(9, "h"));
    w->xpop()->hide();
}

}  // namespace
