/*
 * Shows the fault records in a read-only 9 by 9 table whose heading row and number column are grey
 * and fixed. The window holds no data of its own: its meindex, must_fresh, language tag and
 * polling all belong to the ParamPage, which fills a hidden grid while the window is visible. A
 * timer started in the constructor turns that grid into a HistoryTable on each tick and copies
 * only the changed cells into MSHFlexGrid2. Any change of text, any resize and any language switch
 * recomputes the column widths, which may widen the table and the window.
 */
#include "setup/ui/error_history_window.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "pages/param_page.h"
#include "platform/column_widths.h"
#include "platform/frame_size.h"
#include "platform/language.h"
#include "setup/fault_history.h"
#include "setup/ui/setup_window.h"

namespace tavro {
namespace {

const QColor fixed_back(224, 224, 224);

// Heading and number cells are enabled but neither selectable nor editable, and they stand on the
// fixed grey.
QTableWidgetItem* fixed_item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(fixed_back);
    return item;
}

}  // namespace

ErrorHistoryWindow::ErrorHistoryWindow(ParamPage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
    setObjectName("ErrorHistory");
    setFixedSize(tw(8160 - 105), tw(3045 - 150));
    // Row 0 holds the headings, and rows 1..history_records hold one record each.
    MSHFlexGrid2 = new QTableWidget(history_records + 1, 9, this);
    MSHFlexGrid2->setObjectName("MSHFlexGrid2");
    MSHFlexGrid2->setGeometry(0, 0, tw(8055), tw(2895));
    MSHFlexGrid2->horizontalHeader()->hide();
    MSHFlexGrid2->verticalHeader()->hide();
    MSHFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its own font in both languages.
    QFont f("Tahoma");
    f.setPointSizeF(10.5);
    MSHFlexGrid2->setFont(f);
    MSHFlexGrid2->verticalHeader()->setMinimumSectionSize(1);
    MSHFlexGrid2->horizontalHeader()->setMinimumSectionSize(1);
    const QStringList& headings = history_headings();
    for (int c = 0; c < headings.size(); ++c) MSHFlexGrid2->setItem(0, c, fixed_item(headings[c]));
    for (int r = 1; r <= history_records; ++r) {
        MSHFlexGrid2->setItem(r, 0, fixed_item(QString::number(r)));
        // Every data cell gets an empty item, so Timer1_Timer can compare and set texts without a
        // null check.
        for (int c = 1; c < 9; ++c) MSHFlexGrid2->setItem(r, c, new QTableWidgetItem);
    }
    set_column_widths();

    // The page polls only while this window is shown.
    page_.visible_query = [this] { return isVisible(); };
    // The timer runs from the window's making to the end, whether the window is shown or not.
    Timer1.setInterval(history_timer_ms);
    connect(&Timer1, &QTimer::timeout, this, &ErrorHistoryWindow::Timer1_Timer);
    Timer1.start();
    // The records the page holds from the first show on, not only from the first tick.
    Timer1_Timer();
}

std::uint8_t ErrorHistoryWindow::meindex() const {
    return page_.meindex;
}
void ErrorHistoryWindow::set_meindex(std::uint8_t i) {
    page_.meindex = i;
}
bool ErrorHistoryWindow::must_fresh() const {
    return page_.must_fresh();
}
void ErrorHistoryWindow::set_must_fresh(bool on) {
    page_.set_must_fresh(on);
}
QString ErrorHistoryWindow::lang_tag() const {
    return page_.tag;
}
void ErrorHistoryWindow::set_lang_tag(const QString& tag) {
    page_.tag = tag;
}
PolledWindow* ErrorHistoryWindow::polled() {
    return &page_;
}

void ErrorHistoryWindow::change_my_language() {
    setWindowTitle(page_.caption());
    // The hidden page grid that polls the records follows the language like any page's.
    page_.apply_language(cur_lang);
    set_column_widths();
}

void ErrorHistoryWindow::set_column_widths() {
    // Each column its share of the grid's width, but wide enough for its heading and values: a
    // fault code or a heading is never cut. Where they need more than the grid, the grid and the
    // window grow.
    const auto& factors = history_width_factors();
    std::vector<double> shares;
    // Each factor divided by 9 is that column's share of the view; for example, factors of 1 each
    // give every column a share of 1/9.
    for (int c = 0; c < 9; ++c) shares.push_back(factors[c] / 9);
    const QFontMetrics fm = MSHFlexGrid2->fontMetrics();
    // The room beside the text in each cell: the focus-frame margin plus one pixel, on both sides.
    const int margins = 2 * (MSHFlexGrid2->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                nullptr, MSHFlexGrid2) +
                             1);
    std::vector<int> needed(9, 0);
    // needed holds, for each column, the widest of its heading and its values plus the margins.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r <= history_records; ++r)
            if (const QTableWidgetItem* item = MSHFlexGrid2->item(r, c))
                needed[static_cast<std::size_t>(c)] =
                    std::max(needed[static_cast<std::size_t>(c)],
                             fm.horizontalAdvance(item->text()) + margins);
    // The width inside the grid's frame that the columns share.
    const int view = tw(8055) - 2 * MSHFlexGrid2->frameWidth();
    const std::vector<int> widths = widths_for_texts(view, shares, needed);
    const int columns = std::accumulate(widths.begin(), widths.end(), 0);
    // The grid grows by whatever the columns need beyond the view and never shrinks below its
    // designed width; for example, columns totalling 30 pixels over the view widen it by 30.
    const int grid_width = tw(8055) + std::max(0, columns - view);
    if (MSHFlexGrid2->width() != grid_width) {
        MSHFlexGrid2->resize(grid_width, MSHFlexGrid2->height());
        // The window keeps at least its designed width and follows a wider grid, while its height
        // stays fixed.
        setFixedSize(std::max(tw(8160 - 105), grid_width), height());
        frame_follows_window(this);
    }
    for (int c = 0; c < 9; ++c)
        MSHFlexGrid2->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    // Rows split the height inside the frame evenly; integer division leaves any remainder unused
    // at the bottom.
    const int row_height =
        (MSHFlexGrid2->height() - 2 * MSHFlexGrid2->frameWidth()) / (history_records + 1);
    for (int r = 0; r <= history_records; ++r) MSHFlexGrid2->setRowHeight(r, row_height);
}

void ErrorHistoryWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // set_column_widths can resize the window itself; the second pass then finds the grid already
    // at its width and stops.
    set_column_widths();
}

void ErrorHistoryWindow::Timer1_Timer() {
    // The hidden grid's values are turned by the fault_history helpers into history_records rows
    // of history_fields texts.
    const HistoryTable table = history_table(history_values(*page_.grid_in_view()));
    bool changed = false;
    for (int r = 0; r < history_records; ++r)
        for (int c = 0; c < history_fields; ++c)
            if (MSHFlexGrid2->item(r + 1, c + 1)->text() != table[r][c]) {
                MSHFlexGrid2->item(r + 1, c + 1)->setText(table[r][c]);
                changed = true;
            }
    // Widths are recomputed only when a text changed, since a new value may be wider than the old
    // one.
    if (changed) set_column_widths();
}

}  // namespace tavro
