// The dictionary browser window offscreen: the list fills at the language step, a search shows
// its hit in the labels, the help box and the value grid, the value grid is polled only while the
// browser is shown, and a double-click picks and hides.
#include "pages/ui/object_dictionary_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <cmath>

#include "link/drive_link.h"
#include "page_test_support.h"
#include "pages/page_editing.h"
#include "pages/page_row.h"
#include "pages/popup_page.h"
#include "pages/ui/param_page_window.h"
#include "platform/clock.h"
#include "platform/language.h"
#include "shell/hiding_sub_window.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// The browser window sits in a sub-window that hides when closed, inside an MDI area. It lists
// three objects, and the callback lets picks reach only the page with meindex 4.
struct BrowserWindow : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    PageWriter writer{link};
    Dictionary dict;
    ParamPage basic{"Basic", "", "Basic Operation"};
    QMdiArea area;
    HidingSubWindow* sub = nullptr;
    ObjectDictionaryWindow* w = nullptr;
    // The main window's part: the picker asks it to bring the browser's frame into view.
    int asked_to_show = 0;

    // Language 1 is set before anything is built, so the first language step fills the list in
    // that language.
    void SetUp() override {
        cur_lang = 1;
        port.open();
        load_dictionary(dict, source_objects({
                                  {0x2000, 1, "Integer32", "RW", "[DEC]N*1", "0", "", "", "Alpha"},
                                  {0x2000, 2, "Unsigned16", "R", "[HEX]N*1", "0", "", "", "Beta"},
                                  {0x2000, 3, "Unsigned8", "RW", "[DEC]N*1", "0", "", "", "Gamma"},
                              }));
        basic.meindex = 4;
        w = new ObjectDictionaryWindow(
            dict, link, writer, [this](std::uint8_t m) { return m == 4 ? &basic : nullptr; },
            [this] {
                // The show callback counts requests, then makes the sub-window visible and active,
                // as the main window would.
                ++asked_to_show;
                sub->show();
                area.setActiveSubWindow(sub);
            });
        // The tag holds both titles separated by "/". In language 0 the window title becomes
        // "对象字典", as checked below.
        w->set_lang_tag(QString::fromUtf8("对象字典/Object Dictionary"));
        sub = new HidingSubWindow;
        sub->setWidget(w);
        area.addSubWindow(sub);
        area.resize(900, 700);
        area.show();
        // The sub-window starts hidden, so the browser counts as not shown and its value grid is
        // not polled.
        sub->hide();
        w->change_my_language();  // after the database is loaded, as at start-up
    }
};

// The steps alternate language and visibility, so the column widths are checked both while the
// frame is shown and while it is hidden.
TEST_F(BrowserWindow, ListColumnsAreSharesOfTheGridWidthAtEveryLanguageStep) {
    QTableView* g = w->MSHFlexGrid2;
    QHeaderView* h = g->horizontalHeader();
    const struct {
        int lang;
        bool shown;
    } steps[] = {{1, false}, {0, true}, {1, true}, {0, false}, {1, false}};
    for (const auto& s : steps) {
        sub->setVisible(s.shown);
        cur_lang = s.lang;
        // The compact fonts the language walk gives the browser.
        QFont font(s.lang == 0 ? QString::fromUtf8("宋体") : QString("Tahoma"));
        font.setPointSizeF(s.lang == 0 ? 9 : 8.5);
        w->setFont(font);
        w->change_my_language();
        QApplication::processEvents();
        // The key and sub-index columns take 1.7/10 of the grid width and the name column 5.5/10.
        // At a width of 800 these are 136 and 440.
        const int key = static_cast<int>(std::lround(g->width() * 1.7 / 10));
        const int name = static_cast<int>(std::lround(g->width() * 5.5 / 10));
        // Only the name column of the current language stays visible, and the other is hidden.
        const int shown_name = s.lang == 0 ? od_col_name_cn : od_col_name_en;
        const int other_name = s.lang == 0 ? od_col_name_en : od_col_name_cn;
        // The share, unless a heading or the hex digits would be cut: then their width.
        const QFontMetrics fm = g->fontMetrics();
        for (int col : {od_col_index, od_col_sub}) {
            const int text = std::max(fm.horizontalAdvance(g->model()->headerData(col, Qt::Horizontal).toString()),
                                      fm.horizontalAdvance(col == od_col_index ? "DDDD" : "DD"));
            // The exact share is expected only when the wider of heading and sample digits fits
            // with 12 pixels to spare. Otherwise the column must be at least that text plus 4.
            if (text + 12 <= key) {
                EXPECT_EQ(h->sectionSize(col), key) << s.lang << s.shown;
            }
            EXPECT_GE(h->sectionSize(col), std::max(key, text + 4)) << s.lang << s.shown;
        }
        EXPECT_EQ(h->sectionSize(shown_name), name) << s.lang << s.shown;
        EXPECT_FALSE(h->isSectionHidden(shown_name));
        EXPECT_TRUE(h->isSectionHidden(other_name));
    }
}

TEST_F(BrowserWindow, ASearchShowsItsHitAndTheValueGridIsPolledOnlyWhileShown) {
    // The three objects give three list rows, and the English heading of column 0 is "Index".
    ASSERT_EQ(w->MSHFlexGrid2->model()->rowCount(), 3);
    EXPECT_EQ(w->MSHFlexGrid2->model()->headerData(0, Qt::Horizontal).toString(), "Index");
    EXPECT_FALSE(w->polled()->Visible());
    w->show_picker(show_reason::browse);
    EXPECT_EQ(asked_to_show, 1);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(w->polled()->Visible());

    // Enter runs the search. "beta" matches the second object in lower case, which is list row 1
    // counted from 0.
    w->Text2->setText("beta");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(w->MSHFlexGrid2->currentIndex().row(), 1);
    EXPECT_EQ(w->values[0]->text(), "2000");
    EXPECT_EQ(w->values[1]->text(), "02");
    EXPECT_EQ(w->values[2]->text(), "Beta");
    // The help box's plain text shows the heading and body separated by a single newline.
    EXPECT_EQ(w->RichTextBox1->toPlainText(), "Help Information of:Beta\nHelp");
    // The value grid hides the name column but keeps the value column visible, and it holds the
    // hit's key as row 1.
    QTableWidget* value = w->MSHFlexGrid1->MSHFlexGrid1();
    EXPECT_TRUE(value->isColumnHidden(col_name));
    EXPECT_FALSE(value->isColumnHidden(col_value));
    EXPECT_EQ(w->browser().value_page.grid(0).TextMatrix(1, col_index), "200002");

    cur_lang = 0;
    w->change_my_language();
    // In language 0 the heading of column 0 becomes "索引1".
    EXPECT_EQ(w->MSHFlexGrid2->model()->headerData(0, Qt::Horizontal).toString(),
              QString::fromUtf8("索引1"));
    EXPECT_EQ(sub->windowTitle(), QString::fromUtf8("对象字典"));
    cur_lang = 1;

    // Hiding the frame also stops the value grid's polling.
    sub->close();  // hides
    EXPECT_FALSE(w->polled()->Visible());
}

TEST_F(BrowserWindow, ADoubleClickPicksAndHides) {
    // The page starts with one row, 0x200001. The popup points at page 4, row 1.
    append_page_row(basic.grid(0), dict.get_od_entry(0x200001), 0x200001, 1);
    popup_page = {4, 1};
    w->show_picker(show_reason::insert_row);
    // List row 2 is Gamma, 0x200003. Picking it inserts it after row 1, so it lands at row 2 and
    // the page has three rows.
    w->MSHFlexGrid2->setCurrentIndex(w->MSHFlexGrid2->model()->index(2, 0));
    w->MSHFlexGrid2_DblClick();
    EXPECT_FALSE(sub->isVisible());
    ASSERT_EQ(basic.grid(0).Rows(), 3);
    EXPECT_EQ(basic.grid(0).TextMatrix(2, col_index), "200003");
    EXPECT_EQ(w->show_reason(), show_reason::insert_row);  // kept until an opener sets another
    // An insert only changes the page, so nothing has been written to the port.
    EXPECT_TRUE(port.tx.isEmpty());
}

}  // namespace
