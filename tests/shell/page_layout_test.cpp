// Page windows as a user first sees them: tall enough for their rows, never taller than the
// workspace (they scroll when cut), wide enough for whole numbers, indexes, types and names, and
// the same after the language is switched there and back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <map>
#include <string>

#include "pages/page_grid.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

struct PageLayout : ShellFixture {
    QTableWidget* table(const char* page) { return w->page_window(page)->MSHFlexGrid1(); }
    QWidget* frame(const char* page) { return w->page_window(page)->parentWidget(); }
    int workspace_height() { return w->mdi->viewport()->height(); }
    // Rows shown whole in the grid's view.
    static int rows_in_view(QTableWidget* t) {
        int n = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->rowViewportPosition(r) >= 0 &&
                t->rowViewportPosition(r) + t->rowHeight(r) <= t->viewport()->height())
                ++n;
        return n;
    }
    // A cell's text fits its column (with the cell's own margins).
    static bool whole(QTableWidget* t, int row, int col) {
        const QString text = t->item(row, col)->text();
        return t->fontMetrics().horizontalAdvance(text) + 6 <= t->columnWidth(col);
    }
};

TEST_F(PageLayout, APageOpensWithAllItsRowsAndWholeNumbersIndexesTypesAndNames) {
    ASSERT_TRUE(start());
    w->resize(1600, 1200);
    w->menu_click("Basic_Operation");
    QTableWidget* t = table("Basic");
    ASSERT_GT(t->rowCount(), 20);
    EXPECT_EQ(rows_in_view(t), t->rowCount());
    EXPECT_FALSE(t->verticalScrollBar()->isVisible());
    // Just tall enough: no room for another row.
    EXPECT_LT(t->viewport()->height(), (t->rowCount() + 1) * t->rowHeight(0));
    EXPECT_LE(frame("Basic")->height(), workspace_height());
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c : {col_n, col_index, col_type, col_name})
            EXPECT_TRUE(whole(t, r, c))
                << "row " << r << " col " << c << ": " << t->item(r, c)->text().toStdString();
    // The Unit column ends inside the view.
    EXPECT_LE(t->columnViewportPosition(col_unit) + t->columnWidth(col_unit),
              t->viewport()->width());
}

TEST_F(PageLayout, ACutPageKeepsItsScrollBarAcrossLanguageSwitches) {
    ASSERT_TRUE(start());
    w->resize(1000, 600);
    w->menu_click("Motor_Config");
    QTableWidget* t = table("Motor");
    const int workspace = workspace_height();
    ASSERT_GT(t->rowCount() * t->rowHeight(0), workspace) << "the page must be cut here";
    const int first_height = frame("Motor")->height();
    EXPECT_LE(first_height, workspace);
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    for (int round = 0; round < 2; ++round) {
        w->menu("chinese")->trigger();
        EXPECT_LE(frame("Motor")->height(), workspace) << round;
        EXPECT_TRUE(t->verticalScrollBar()->isVisible()) << round;
        EXPECT_LE(t->columnViewportPosition(col_unit) + t->columnWidth(col_unit),
                  t->viewport()->width());
        w->switch_to_english();
        EXPECT_EQ(frame("Motor")->height(), first_height) << round;
        EXPECT_TRUE(t->verticalScrollBar()->isVisible()) << round;
    }
}

TEST_F(PageLayout, RowNumbersStayWholeInANarrowWindowInBothLanguages) {
    ASSERT_TRUE(start());
    w->resize(1000, 700);
    const struct {
        const char* entry;
        const char* page;
    } pages[] = {{"F003x", "F003"}, {"CurLoop", "CLoop"}, {"PDMode", "PD_MODE"}};
    for (const auto& p : pages) w->menu_click(p.entry);
    for (int round = 0; round < 2; ++round) {
        round == 0 ? w->switch_to_chinese() : w->switch_to_english();
        for (const auto& p : pages) {
            QWidget* f = frame(p.page);
            f->resize(450, f->height());  // as narrow as 0.45 of a small main window
            QApplication::processEvents();
            QTableWidget* t = table(p.page);
            for (int r = 0; r < t->rowCount(); ++r)
                EXPECT_TRUE(whole(t, r, col_n))
                    << p.page << " row " << r << ": " << t->item(r, col_n)->text().toStdString();
        }
    }
}

// The PDO windows open as wide as the language in use needs (every column of every tab whole) and
// keep that width however often the language is switched: the same width in a language whichever
// language the program started in.
TEST_F(PageLayout, ThePdoWindowsTakeTheWidthEachLanguageNeedsAcrossSwitches) {
    const struct {
        const char* entry;
        const char* page;
    } pages[] = {{"TPDOx", "TPDOSet"}, {"RPDOx", "RPDOSet"}};
    std::map<std::pair<std::string, int>, int> width;  // (page, language) -> first width seen
    for (const bool chinese_start : {true, false}) {
        locale_2052 = chinese_start;
        ASSERT_TRUE(start());
        for (int round = 0; round < 5; ++round) {
            if (round > 0) cur_lang == 0 ? w->switch_to_english() : w->switch_to_chinese();
            for (const auto& p : pages) {
                w->menu_click(p.entry);
                QApplication::processEvents();
                const std::string where = std::string(p.page) + (cur_lang == 0 ? " Chinese" : " English") +
                                          (chinese_start ? ", started in Chinese" : ", started in English") +
                                          ", round " + std::to_string(round);
                const int now = frame(p.page)->width();
                const auto [first, fresh] = width.emplace(std::make_pair(p.page, int{cur_lang}), now);
                EXPECT_EQ(now, first->second) << where;
                ParamPageWindow* page = w->page_window(p.page);
                for (int tab = 0; tab < page->SSTab1->count(); ++tab) {
                    page->SSTab1->setCurrentIndex(tab);
                    QApplication::processEvents();
                    QTableWidget* t = page->MSHFlexGrid1(tab);
                    for (int r = 0; r < t->rowCount(); ++r)
                        for (int c : {col_n, col_index, col_type, col_name})
                            EXPECT_TRUE(whole(t, r, c)) << where << " tab " << tab << " row " << r
                                                        << " col " << c << ": "
                                                        << t->item(r, c)->text().toStdString();
                    EXPECT_LE(t->columnViewportPosition(col_unit) + t->columnWidth(col_unit),
                              t->viewport()->width())
                        << where << " tab " << tab;
                }
                page->SSTab1->setCurrentIndex(0);
                frame(p.page)->hide();
            }
        }
        w.reset();
    }
}

}  // namespace
