// The position table as a user sees it in either language: every segment row can be reached by
// the arrow keys and the wheel, the window's frame shows the whole window, and the controls beside
// the segment grid stay clear of the acc/dec grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

#include "setup/ui/pos_flow_window.h"
#include "shell/all_forms.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

// Fixture that opens the position table inside a program the test starts itself. It checks the
// table through its frame (the MDI sub-window) and drives the segment grid with synthetic key and
// wheel events.
struct PosFlowLayout : ShellFixture {
    PosFlowWindow* pos = nullptr;
    QMdiSubWindow* sub = nullptr;

    // Assumes the "PosFlow" form exists, because `f` is used without a check. processEvents lets
    // the new window lay itself out before anything is measured.
    void open() {
        w->menu_click("PosFlowx");
        const FormRef* f = w->all_forms.find("PosFlow");
        pos = dynamic_cast<PosFlowWindow*>(f->window);
        sub = f->sub;
        QApplication::processEvents();
    }
    // The part of `child` that the frame shows, in the frame's coordinates.
    QRect shown(const QWidget* child) const {
        // The child's top-left is mapped into frame coordinates and clipped to the frame's
        // contents. Example: a child at y=700 that is 100 px tall, in contents ending at y=750, is
        // shown only 50 px tall.
        const QRect r(child->mapTo(sub, QPoint(0, 0)), child->size());
        return r.intersected(sub->contentsRect());
    }
    void key(Qt::Key k) {
        // The key is sent straight to the grid, so it arrives whether or not any window is active.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(pos->MSHFlexGrid2, &press);
    }
    void notch_down() {
        QTableWidget* g = pos->MSHFlexGrid2;
        const QPointF at(10, 10);
        // A vertical angle delta of -120 is one standard wheel notch downward, at (10,10) in the
        // viewport. It goes to the viewport because that is where a scroll area receives wheel
        // events.
        QWheelEvent e(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->viewport(), &e);
    }
    // Row `r` of the segment grid lies whole in the grid's view, and the view in the frame.
    bool row_seen(int r) const {
        QTableWidget* g = pos->MSHFlexGrid2;
        // The cell rectangle is in viewport coordinates. It is mapped into the frame so the check
        // covers both the grid's own scrolling and the frame's clipping.
        const QRect cell = g->visualRect(g->model()->index(r, 0));
        const QRect in_frame(g->viewport()->mapTo(sub, cell.topLeft()), cell.size());
        return g->viewport()->rect().contains(cell) && sub->contentsRect().contains(in_frame);
    }
};

TEST_F(PosFlowLayout, EverySegmentIsReachedByKeysAndWheelAfterEachSwitch) {
    const struct {
        QSize main;
        bool start_chinese;
    } cases[] = {{{1400, 1100}, false}, {{1400, 1100}, true}, {{1000, 600}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main.height());
        SCOPED_TRACE(c.start_chinese);
        // Chooses the starting language before start().
        locale_2052 = c.start_chinese;
        ASSERT_TRUE(start());
        w->resize(c.main);
        open();
        const int started = cur_lang;
        // Going by the switch below, 0 means Chinese. The loop goes to the other language first
        // and then back to the starting one.
        for (int lang : {1 - started, started}) {
            lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
            QApplication::processEvents();
            SCOPED_TRACE(lang);
            // The frame shows the whole window, within the workspace.
            EXPECT_EQ(shown(pos), QRect(pos->mapTo(sub, QPoint(0, 0)), pos->size()));
            EXPECT_LE(sub->height(), w->mdi->viewport()->height());
            // The acc/dec grid ends above the current-index label and box.
            EXPECT_LE(pos->MSHFlexGrid1->geometry().bottom(), pos->Label1->geometry().top());
            EXPECT_LE(pos->MSHFlexGrid1->geometry().bottom(), pos->Text1->geometry().top());
            QTableWidget* g = pos->MSHFlexGrid2;
            pos->MSHFlexGrid2_MouseDown(Qt::LeftButton, 1, 3);
            g->setFocus();
            // 31 Down presses starting from the first row end on row 31, the last of 32 segment
            // rows.
            for (int r = 1; r < 32; ++r) key(Qt::Key_Down);
            EXPECT_EQ(g->currentRow(), 31);
            EXPECT_TRUE(row_seen(31)) << "frame " << sub->height() << " window " << pos->height()
                                      << " grid " << g->geometry().bottom() << " view "
                                      << g->viewport()->height() << " row "
                                      << g->visualRect(g->model()->index(31, 0)).bottom();
            for (int r = 0; r < 31; ++r) key(Qt::Key_Up);
            EXPECT_EQ(g->currentRow(), 0);
            EXPECT_TRUE(row_seen(0));
            // Each wheel notch is expected to move the current row down by one, not only to scroll
            // the view.
            for (int r = 1; r < 32; ++r) notch_down();
            EXPECT_EQ(g->currentRow(), 31);
            EXPECT_TRUE(row_seen(31));
        }
        // Each case starts a fresh program.
        w.reset();
    }
}

TEST_F(PosFlowLayout, HeadingsAndFieldTitlesAreWhole) {
    ASSERT_TRUE(start());
    w->resize(1400, 1100);
    open();
    for (int lang : {0, 1}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        QApplication::processEvents();
        // Each heading needs its text width plus a 4 px margin.
        for (QTableWidget* g : {pos->MSHFlexGrid1, pos->MSHFlexGrid2}) {
            const QFontMetrics fm = g->fontMetrics();
            for (int c = 0; c < g->columnCount(); ++c)
                EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(g->horizontalHeaderItem(c)->text()) + 4)
                    << g->objectName().toStdString() << " " << g->horizontalHeaderItem(c)->text().toStdString();
        }
        QTableWidget* f = pos->MSHFlexGrid3;
        // Row 1 of MSHFlexGrid3 holds the field titles, and each title must fit its column.
        for (int c = 0; c < f->columnCount(); ++c)
            EXPECT_GE(f->columnWidth(c), f->fontMetrics().horizontalAdvance(f->item(1, c)->text()) + 4)
                << f->item(1, c)->text().toStdString();
        int all = 0;
        // The columns together must fit the view, so no title sits past a horizontal cut.
        for (int c = 0; c < f->columnCount(); ++c) all += f->columnWidth(c);
        EXPECT_LE(all, f->viewport()->width()) << lang << " grid " << f->width();
        // These controls may be up to 8 px narrower than their size hint before the test fails.
        for (QWidget* b : {static_cast<QWidget*>(pos->Label1), static_cast<QWidget*>(pos->Command1),
                           static_cast<QWidget*>(pos->Command5)})
            EXPECT_GE(b->width(), b->sizeHint().width() - 8) << b->objectName().toStdString();
    }
}

}  // namespace
