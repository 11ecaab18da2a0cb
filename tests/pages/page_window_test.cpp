// The page windows offscreen: the grid follows its model, the editors open, filter and write,
// a program's preselection never writes, scrolling closes an editor, closing only hides.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "link/drive_link.h"
#include "page_test_support.h"
#include "pages/page_editing.h"
#include "pages/page_row.h"
#include "pages/page_window_size.h"
#include "pages/param_page.h"
#include "pages/popup_page.h"
#include "pages/ui/cell_textbox.h"
#include "pages/ui/param_page_window.h"
#include "platform/clock.h"
#include "platform/grid_wheel.h"
#include "platform/language.h"
#include "shell/hiding_sub_window.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Fixture with one four-row page in a shown MDI sub-window. Members are built in declaration
// order, so the port exists before the link and the link before the writer. The area owns the
// sub-window and the sub-window owns the page window, so the raw pointers need no delete.
struct PageWindow : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    PageWriter writer{link};
    Dictionary dict;
    ParamPage page{"Basic", QString::fromUtf8("基本操作/Basic Operation"), ""};
    QMdiArea area;
    HidingSubWindow* sub = nullptr;
    ParamPageWindow* w = nullptr;

    // The page is built with language 1; the title check further down expects the English half of
    // the page name.
    void SetUp() override {
        cur_lang = 1;
        // With the port open, each write the editors make lands in port.tx, where sent() decodes
        // it. The closed-port test closes it again.
        port.open();
        // Row 1 is a writable Unsigned16, row 2 an Integer8 with a three-item value list, row 3 a
        // read-only Unsigned16 with the units HEX and DEC, and row 4 a read-only text. Each test
        // refers to these rows by their 1-based model row.
        load_dictionary(dict,
                        source_objects({
                            {0x2000, 1, "Unsigned16", "RWH"},
                            {0x2000, 2, "Integer8", "RW", "[DEC]N*1", "0", "|0:Off|1:On|2:Auto"},
                            {0x2000, 3, "Unsigned16", "R", "[HEX]N*1\n[DEC]N*1"},
                            {0x2000, 4, "Visible String", "R", "[ASCII]"},
                        }));
        // The rows go in before the window is made. The grid therefore starts with four rows, and
        // later adds must show up through the model.
        for (std::int32_t k : {0x200001, 0x200002, 0x200003, 0x200004}) add(k);
        w = new ParamPageWindow(page, writer);
        sub = new HidingSubWindow;
        sub->setWidget(w);
        area.addSubWindow(sub);
        area.resize(900, 700);
        // The area and the sub-window are shown so that isVisible() can be true for an editor
        // inside them.
        area.show();
        sub->resize(600, 400);
        sub->show();
    }
    void add(std::int32_t key) {
        append_page_row(page.grid(0), dict.get_od_entry(key), key, cur_lang);
    }
    // Write frames sent so far, as (command, key, value).
    std::vector<SentFrame> sent() { return decode_sent_frames(port.tx); }
};

// The model counts rows from 1 and the table from 0, so model row n is table row n - 1.
TEST_F(PageWindow, TheGridFollowsItsModel) {
    QTableWidget* t = w->MSHFlexGrid1();
    ASSERT_EQ(t->rowCount(), 4);
    EXPECT_EQ(t->horizontalHeaderItem(col_value)->text(), "Value");
    for (int c = col_unit_text; c < page_cols; ++c) EXPECT_TRUE(t->isColumnHidden(c));
    EXPECT_FALSE(t->isColumnHidden(col_unit));
    EXPECT_EQ(t->item(0, col_index)->text(), "200001");
    // Table row 2 is the read-only row 0x200003 and carries the shaded value background. The
    // writable row 0x200001 does not.
    EXPECT_EQ(t->item(2, col_value)->background().color(), QColor(209, 216, 200));
    EXPECT_NE(t->item(0, col_value)->background().color(), QColor(209, 216, 200));
    page.grid(0).set_TextMatrix(1, col_value, "42");
    EXPECT_EQ(t->item(0, col_value)->text(), "42");
    // Removing model row 2 (0x200002) moves 0x200003 up to table row 1. The re-added row goes to
    // the end, at table row 3.
    page.grid(0).RemoveItem(2);
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->item(1, col_index)->text(), "200003");
    add(0x200002);
    EXPECT_EQ(t->item(3, col_index)->text(), "200002");
    EXPECT_EQ(w->windowTitle(), "Basic Operation");
}

// A left press on a writable value opens the text box and records row 1 in click_just_happend.
TEST_F(PageWindow, TypedKeysAreFilteredAndEnterWrites) {
    w->grid_mouse_down(Qt::LeftButton, 1, col_value);
    EXPECT_EQ(page.click_just_happend, 1);
    QLineEdit* text = w->textbox1();
    ASSERT_TRUE(text->isVisible());
    // The letters and spaces are dropped as they are typed: "12a 3x4" becomes "1234".
    QTest::keyClicks(text, "12a 3x4");
    EXPECT_EQ(text->text(), "1234");
    QTest::keyClick(text, Qt::Key_Return);
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    // Enter sends one two-byte write for the Unsigned16 row, copies the value into the cell and
    // hides the box.
    EXPECT_EQ(frames[0].command, sdo_write2);
    EXPECT_EQ(frames[0].key, 0x200001);
    EXPECT_EQ(frames[0].data, 1234u);
    EXPECT_EQ(page.grid(0).TextMatrix(1, col_value), "1234");
    EXPECT_FALSE(text->isVisible());
}

TEST_F(PageWindow, PastedTextGoesThroughTheSameFilter) {
    w->grid_mouse_down(Qt::LeftButton, 1, col_value);
    QLineEdit* text = w->textbox1();
    text->clear();
    QApplication::clipboard()->setText("9 x8.1.2y");
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    // The paste is filtered like typing. The letters and the space go, and only the first decimal
    // point stays: "9 x8.1.2y" becomes "98.12".
    EXPECT_EQ(text->text(), "98.12");
    // Escape closes the box without a write.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(sent().empty());
}

// Opening a value list selects the item whose number matches the cell, "1" giving "1:On", and that
// preselection sends nothing.
TEST_F(PageWindow, OpeningAValueListNeverWritesOnlyAPickDoes) {
    page.grid(0).set_TextMatrix(2, col_value, "1");
    w->grid_mouse_down(Qt::LeftButton, 2, col_value);
    EXPECT_EQ(page.click_just_happend, 2);
    QComboBox* list = w->Combobox1();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "1:On");
    EXPECT_TRUE(sent().empty());
    // Only the activated signal counts as a pick. Item 2 of the Integer8 row becomes a one-byte
    // write of 2, and the cell shows the full item text.
    emit list->activated(2);  // the user's pick
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, sdo_write1);
    EXPECT_EQ(frames[0].data, 2u);
    EXPECT_EQ(page.grid(0).TextMatrix(2, col_value), "2:Auto");
    EXPECT_FALSE(list->isVisible());
}

// One wheel event of the given number of notches, at 120 units each, sent straight to the target
// widget. A positive count scrolls down.
void wheel(QWidget* target, int notches) {
    QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                  QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(target, &e);
}

TEST_F(PageWindow, BrowsingAValueListNeverWritesEnterPicksTheHighlightedItem) {
    page.grid(0).set_TextMatrix(2, col_value, "0");
    w->grid_mouse_down(Qt::LeftButton, 2, col_value);
    QComboBox* list = w->Combobox1();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->currentIndex(), 0);
    // The wheel over the list and over its line edit, then the arrow keys, may change the
    // highlighted item but must never write.
    wheel(list, 1);
    wheel(list->lineEdit(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(sent().empty()) << "a browsed list wrote";
    EXPECT_TRUE(list->isVisible());
    const QString highlighted = list->currentText();
    ASSERT_FALSE(highlighted.isEmpty());
    QTest::keyClick(list, Qt::Key_Return);
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, sdo_write1);
    // The written value is the number in front of the colon in the highlighted item.
    EXPECT_EQ(frames[0].data, highlighted.section(u':', 0, 0).toUInt());
    EXPECT_EQ(page.grid(0).TextMatrix(2, col_value), highlighted);
    EXPECT_FALSE(list->isVisible());
}

// The three cases are a full item text, the question marks, and an empty cell. In each one the
// list opens with nothing selected, Enter writes nothing, and the cell keeps what it showed.
TEST_F(PageWindow, EnterInAValueListWithNothingSelectedWritesNothing) {
    for (const char* shown : {"2:Auto", "?????", ""}) {
        page.grid(0).set_TextMatrix(2, col_value, shown);
        w->grid_mouse_down(Qt::LeftButton, 2, col_value);
        QComboBox* list = w->Combobox1();
        ASSERT_TRUE(list->isVisible()) << shown;
        EXPECT_EQ(list->currentIndex(), -1) << shown;
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(sent().empty()) << shown;
        EXPECT_EQ(page.grid(0).TextMatrix(2, col_value), shown);
    }
}

TEST_F(PageWindow, TextTypedOrPastedIntoAValueListPassesTheKeyFilter) {
    // Setting the row's unit to HEX puts the list's edit field under that unit's key filter.
    page.grid(0).set_TextMatrix(2, col_unit, "HEX");
    page.grid(0).set_TextMatrix(2, col_value, "2:Auto");
    w->grid_mouse_down(Qt::LeftButton, 2, col_value);
    QComboBox* list = w->Combobox1();
    ASSERT_TRUE(list->isVisible());
    // "1g x" keeps only the "1". The paste "7x y" keeps the "7", and Enter writes that typed
    // number as the value.
    QTest::keyClicks(list, "1g x");
    EXPECT_EQ(list->currentText(), "1");
    list->lineEdit()->clear();
    QApplication::clipboard()->setText("7x y");
    QTest::keyClick(list->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list->currentText(), "7");
    QTest::keyClick(list, Qt::Key_Return);
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, 7u);
}

TEST_F(PageWindow, AnOpenListIsAsWideAsItsLongestItem) {
    const QString long_item = "8:Cyclic synchronous position mode";
    // The row's English list is replaced so that one item is far wider than the 40-pixel value
    // column set below.
    page.grid(0).set_TextMatrix(2, col_list_en, "|0:Off|1:On|" + long_item);
    page.grid(0).set_TextMatrix(2, col_value, "1");
    w->MSHFlexGrid1()->setColumnWidth(col_value, 40);
    w->grid_mouse_down(Qt::LeftButton, 2, col_value);
    QComboBox* list = w->Combobox1();
    ASSERT_TRUE(list->isVisible());
    list->showPopup();
    QWidget* popup = list->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The open popup's viewport must be at least as wide as the long item's text advance.
    EXPECT_GE(list->view()->viewport()->width(),
              list->view()->fontMetrics().horizontalAdvance(long_item));
    list->hidePopup();
    EXPECT_TRUE(sent().empty());
}

// On the read-only row 3, a press on the value opens no editor and leaves click_just_happend at 0.
TEST_F(PageWindow, TheUnitListOpensOnAReadOnlyRowAndChangesOnlyTheUnit) {
    w->grid_mouse_down(Qt::LeftButton, 3, col_value);
    EXPECT_EQ(page.click_just_happend, 0);
    EXPECT_FALSE(w->textbox1()->isVisible());
    // The unit cell opens a list of the row's two units, HEX and DEC. A pick changes only the unit
    // cell and sends nothing.
    w->grid_mouse_down(Qt::LeftButton, 3, col_unit);
    QComboBox* list = w->Combobox1();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2);
    emit list->activated(1);
    EXPECT_EQ(page.grid(0).TextMatrix(3, col_unit), "DEC");
    EXPECT_TRUE(sent().empty());
    // A String row's value is not edited.
    w->grid_mouse_down(Qt::LeftButton, 4, col_value);
    EXPECT_EQ(page.click_just_happend, 0);
}

TEST_F(PageWindow, ScrollingClosesTheEditorSoEnterCannotWriteAnotherRow) {
    // Sixty extra rows make the grid scroll, so the edited row can leave the view.
    for (int i = 0; i < 60; ++i) add(0x200001);
    w->grid_mouse_down(Qt::LeftButton, 1, col_value);
    QLineEdit* text = w->textbox1();
    ASSERT_TRUE(text->isVisible());
    text->setText("77");
    // Scrolling hides the box and moves the model's current row to the top visible table row plus
    // one, the 1-based model row.
    w->MSHFlexGrid1()->verticalScrollBar()->setValue(10);
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(page.grid(0).Row(), w->MSHFlexGrid1()->rowAt(0) + 1);
    // An Enter that arrives after the scroll must not write 0x200001. It must also leave model row
    // 11, now under the old box position, empty.
    w->commit_text(0);  // a stray Enter
    for (const auto& f : sent()) EXPECT_NE(f.key, 0x200001) << "written after scrolling";
    EXPECT_EQ(page.grid(0).TextMatrix(11, col_value), "");
}

// With the port closed, the edit is refused: the cell stays "10", the box still closes, and no
// byte is written.
TEST_F(PageWindow, WithThePortClosedAnEditIsRefusedAndTheCellKeepsItsValue) {
    page.grid(0).set_TextMatrix(1, col_value, "10");
    port.close();
    w->grid_mouse_down(Qt::LeftButton, 1, col_value);
    QTest::keyClicks(w->textbox1(), "99");
    QTest::keyClick(w->textbox1(), Qt::Key_Return);
    EXPECT_EQ(page.grid(0).TextMatrix(1, col_value), "10");
    EXPECT_FALSE(w->textbox1()->isVisible());
    EXPECT_TRUE(port.tx.isEmpty());
}

TEST_F(PageWindow, ClosingOnlyHidesAndKeepsRowsValuesAndUnits) {
    page.grid(0).set_TextMatrix(1, col_value, "5");
    page.grid(0).set_TextMatrix(3, col_unit, "DEC");
    EXPECT_TRUE(page.Visible());
    // Closing the sub-window only hides it. page.Visible() follows the hide and the show, and the
    // grid keeps its value and unit cells.
    sub->close();
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(sub->isHidden());
    sub->show();
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(w->MSHFlexGrid1()->item(0, col_value)->text(), "5");
    EXPECT_EQ(w->MSHFlexGrid1()->item(2, col_unit)->text(), "DEC");
}

// The page's meindex is passed as the first signal argument. The last argument is true for the
// data row 2 and false for row 0.
TEST_F(PageWindow, ARightPressAsksForThePopupMenu) {
    page.meindex = 4;
    QSignalSpy spy(w, &ParamPageWindow::popup_requested);
    w->grid_mouse_down(Qt::RightButton, 2, col_name);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 4);
    EXPECT_EQ(spy[0][1].toInt(), 2);
    EXPECT_TRUE(spy[0][3].toBool());
    // A right press also makes the pressed row the model's current row.
    EXPECT_EQ(page.grid(0).Row(), 2);
    w->grid_mouse_down(Qt::RightButton, 0, col_name);
    EXPECT_FALSE(spy[1][3].toBool());

    // A right click on the title row itself asks for it too, for row 0; a left click does not.
    QHeaderView* titles = w->MSHFlexGrid1()->horizontalHeader();
    // A point inside the col_type header section, three pixels from its left edge, at mid-height.
    const QPoint at(titles->sectionViewportPosition(col_type) + 3, titles->height() / 2);
    // A left click on the title row leaves the spy count at 2.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(spy.count(), 2);
    QTest::mouseClick(titles->viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[2][0].toInt(), 4);
    EXPECT_EQ(spy[2][1].toInt(), 0);
    // The right click reports row 0 and the click's global position, and sets popup_page.row to 0.
    EXPECT_EQ(spy[2][2].toPoint(), titles->viewport()->mapToGlobal(at));
    EXPECT_FALSE(spy[2][3].toBool());
    EXPECT_EQ(popup_page.row, 0);
    EXPECT_TRUE(sent().empty());
}

// One wheel event over the grid's rows.
void wheel(QAbstractItemView* grid, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A wheel event with an optional modifier, sent to the grid's viewport, where the rows receive
    // wheel input.
    const QPointF at(5, 5);
    QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &e);
}

// Only a single notch (±120) with no modifier, over the focused grid, moves the current row by
// one. A negative delta moves it down.
TEST(GridWheel, ANotchOverTheFocusedGridMovesItsRowByOne) {
    struct Case {
        int delta;
        Qt::KeyboardModifiers mods;
        bool focused;
        int row_after;  // from row 5
    };
    // Ctrl, Shift, a double notch, a half notch and an unfocused grid all leave the row at 5.
    const Case cases[] = {
        {-120, Qt::NoModifier, true, 6},      {120, Qt::NoModifier, true, 4},
        {-120, Qt::ControlModifier, true, 5}, {-120, Qt::ShiftModifier, true, 5},
        {-240, Qt::NoModifier, true, 5},      {-60, Qt::NoModifier, true, 5},
        {-120, Qt::NoModifier, false, 5},
    };
    QWidget top;
    auto* grid = new QTableWidget(40, 3, &top);
    auto* other = new QLineEdit(&top);
    other->move(0, 300);
    keep_wheel_contract(grid);
    top.resize(300, 340);
    top.show();
    top.activateWindow();
    // The window must be active so that setFocus really gives the grid or the line edit the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    for (const Case& c : cases) {
        // Each case starts again from table row 5.
        grid->setCurrentCell(5, 1);
        (c.focused ? static_cast<QWidget*>(grid) : other)->setFocus();
        ASSERT_EQ(grid->hasFocus(), c.focused);
        const int top_row = grid->rowAt(0);
        wheel(grid, c.delta, c.mods);
        EXPECT_EQ(grid->currentRow(), c.row_after) << c.delta << " " << c.mods.toInt();
        // When the row stays put, the view must not have scrolled either.
        if (c.row_after == 5) {
            EXPECT_EQ(grid->rowAt(0), top_row) << "the view scrolled";
        }
    }
}

TEST_F(PageWindow, APageGridMovesItsRowWithTheWheel) {
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QTableWidget* t = w->MSHFlexGrid1();
    // Table row 1 is model row 2. One notch down gives model row 3, and two notches up bring it to
    // model row 1.
    t->setCurrentCell(1, col_name);
    t->setFocus();
    wheel(t, -120);
    EXPECT_EQ(page.grid(0).Row(), 3);
    wheel(t, 120);
    wheel(t, 120);
    EXPECT_EQ(page.grid(0).Row(), 1);
}

// An eight-tab page with one value-list row on tab 2 and nine rows on tab 5. The list items are
// 32-bit hex numbers with names.
TEST(TabbedPageWindow, EveryTabShowsItsRowsAfterEachSwitchAndAValueListPickWritesFourBytes) {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    PageWriter writer{link};
    port.open();
    Dictionary dict;
    load_dictionary(dict, source_objects({{0x1A00, 1, "Unsigned32", "RW", "[HEX]N*1", "0",
                                           "|60410010:Status|60640020:Position"}}));
    ParamPage page{"RPDOSet", "", "RPDOSet", 8};
    append_page_row(page.grid(2), dict.get_od_entry(0x1A0001), 0x1A0001, 1);
    // The fullest tab holds nine rows, one with a long name.
    for (int r = 0; r < 9; ++r) page.grid(5).AddItem({QString::number(r), "1A0001", "uint32"});
    // Table row 3 of tab 5 gets a long name. The column-width check below measures this text.
    page.grid(5).set_TextMatrix(4, col_name, "RPDO6 Number of Mapped Application Objects");
    QMdiArea area;
    ParamPageWindow* w = new ParamPageWindow(page, writer);
    auto* sub = new HidingSubWindow;
    sub->setWidget(w);
    area.addSubWindow(sub);
    area.resize(900, 700);
    area.show();
    // The sub-window is sized to 580 by 335 pixels.
    sub->resize(8700 / 15, 5025 / 15);
    sub->show();
    // After every switch, in a smaller or a larger font than before, each tab shows all its
    // rows as drawn, without scrolling and without more than a row to spare, and whole names.
    const int fonts[] = {20, 8, 14};
    // The fonts run 20, 8, 14 with the language alternating 1, 0, 1, so each switch both grows or
    // shrinks the font and changes the language.
    for (std::size_t k = 0; k < std::size(fonts); ++k) {
        cur_lang = k % 2 == 0 ? 1 : 0;
        w->setFont(QFont("DejaVu Sans", fonts[k]));
        w->change_my_language();
        for (int tab : {2, 5}) {
            w->SSTab1->setCurrentIndex(tab);
            QApplication::processEvents();
            QTableWidget* t = w->MSHFlexGrid1();
            // The vertical header's length is the total height of the tab's rows as drawn.
            const int rows = t->verticalHeader()->length();
            EXPECT_GE(t->viewport()->height(), rows) << "font " << fonts[k] << " tab " << tab;
            if (tab == 5) {  // the fullest tab: no room for another row
                // On the fullest tab, the viewport is shorter than the rows plus one more row, so
                // no more than a row of space is left over.
                EXPECT_LT(t->viewport()->height(), rows + t->rowHeight(0)) << "font " << fonts[k];
            }
            EXPECT_FALSE(t->verticalScrollBar()->isVisible());
        }
        QTableWidget* t = w->MSHFlexGrid1(5);
        // The name column fits the long name plus 6 pixels. The unit column's right edge stays
        // inside the viewport.
        EXPECT_GE(t->columnWidth(col_name),
                  t->fontMetrics().horizontalAdvance(t->item(3, col_name)->text()) + 6)
            << "font " << fonts[k];
        EXPECT_LE(t->columnViewportPosition(col_unit) + t->columnWidth(col_unit),
                  t->viewport()->width());
    }

    w->SSTab1->setCurrentIndex(2);
    w->grid_mouse_down(Qt::LeftButton, 1, col_value);
    ASSERT_TRUE(w->Combobox1()->isVisible());
    // The pick sends the second item's hex number as a four-byte write of the Unsigned32 object.
    w->Combobox1_Click(2, 1);
    const auto frames = decode_sent_frames(port.tx);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 0x23);
    EXPECT_EQ(frames[0].key, 0x1A0001);
    EXPECT_EQ(frames[0].data, 0x60640020u);
}

// The port is never opened here. The test only checks which grid the window shows and that no
// popup is asked for.
TEST(TabbedPageWindow, EachTabHasItsGridAndTheTabInViewIsPolled) {
    FakeSerialPort port;
    DriveLink link{&port};
    PageWriter writer{link};
    ParamPage page{"TPDOSet", "", "TPDOSet", 8};
    page.grid(5).AddItem({"0", "180001", "uint32"});
    ParamPageWindow w(page, writer);
    ASSERT_NE(w.SSTab1, nullptr);
    EXPECT_EQ(w.SSTab1->count(), 8);
    EXPECT_EQ(w.SSTab1->tabText(0), "TPDO1");
    // Switching tabs sets the page's current_tab, and with it the grid the page reports as in
    // view. The table then shows that tab's one row.
    w.SSTab1->setCurrentIndex(5);
    EXPECT_EQ(page.current_tab, 5);
    EXPECT_EQ(page.grid_in_view(), &page.grid(5));
    EXPECT_EQ(w.MSHFlexGrid1()->rowCount(), 1);
    QSignalSpy spy(&w, &ParamPageWindow::popup_requested);
    // On this tabbed page, a right press on the value column asks for no popup menu.
    w.grid_mouse_down(Qt::RightButton, 1, col_value);
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace

namespace {

// show_cell_textbox returns 1 when it opens the box, with the cell text selected, on a left press
// over any cell, header-like cells included. A right press or a negative row returns 0 and hides
// the box.
TEST(CellTextbox, AnyCellGetsTheTextBoxOnALeftPress) {
    QTableWidget grid(3, 4);
    grid.setItem(0, 0, new QTableWidgetItem("Idx"));
    grid.setItem(2, 3, new QTableWidgetItem("1500"));
    auto* text = new QLineEdit(grid.viewport());
    grid.show();
    EXPECT_EQ(show_cell_textbox(Qt::LeftButton, &grid, 2, 3, text), 1);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), "1500");
    EXPECT_EQ(text->selectedText(), "1500");
    EXPECT_EQ(show_cell_textbox(Qt::LeftButton, &grid, 0, 0, text), 1);
    EXPECT_EQ(text->text(), "Idx");
    EXPECT_EQ(show_cell_textbox(Qt::RightButton, &grid, 2, 3, text), 0);
    EXPECT_FALSE(text->isVisible());
    show_cell_textbox(Qt::LeftButton, &grid, 2, 3, text);
    EXPECT_EQ(show_cell_textbox(Qt::LeftButton, &grid, -1, 3, text), 0);
    EXPECT_FALSE(text->isVisible());
}

}  // namespace
