/*
 * Shows the rows a callback supplies in a read-only, single-row-select grid of seven columns. The
 * model reads them through shown_, so it reports no rows until fill_rows has fetched them once,
 * which the first show does. set_widths shares the grid's width among the columns in twentieths
 * and shows only the current language's name column; change_my_language reruns it.
 */
#include "info/ui/modbus_window.h"

#include <QHeaderView>
#include <QTableView>
#include <cmath>

#include "platform/language.h"
#include "platform/text_rows_model.h"

namespace tavro {
namespace {

// Whichever of these two belongs to the current language gets a share of 7 in set_widths and the
// other a share of 0, which hides it.
constexpr int col_name_cn = 3;
constexpr int col_name_en = 4;
// Column widths in twentieths of the grid's width; the name columns take 7 by language.
constexpr double width_share[7] = {2.5, 2, 1.3, 7, 0, 2.4, 4};

}  // namespace

ModbusWindow::ModbusWindow(std::function<const std::vector<QStringList>&()> rows, QWidget* parent)
    : InfoWindow("modbus", parent), rows_(std::move(rows)) {
    setFixedSize(tw(8055), tw(7365));
    MSHFlexGrid1 = new QTableView(this);
    MSHFlexGrid1->setObjectName("MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(0, 0, width(), tw(7335));
    // The row count stays 0 while shown_ is null, so the cell callback, which dereferences shown_,
    // is not used before fill_rows.
    list_rows = new TextRowsModel(
        7, [this] { return shown_ ? static_cast<int>(shown_->size()) : 0; },
        [this](int r, int c) { return (*shown_)[static_cast<std::size_t>(r)].value(c); },
        MSHFlexGrid1);
    list_rows->set_alignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_rows->set_titles({"ModBus", "Index", "Sub", "NameCH", "NameEN", "ATTR", "Type"});
    MSHFlexGrid1->setModel(list_rows);
    MSHFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setWordWrap(false);
    set_widths();
}

void ModbusWindow::fill_rows() {
    // Fills only once and needs a callback. The returned reference is kept as a pointer, so that
    // vector must outlive the window.
    if (shown_ || !rows_) return;
    shown_ = &rows_();
    // Makes the view ask again for the row count, which was 0 until now.
    list_rows->reset_rows();
}

void ModbusWindow::set_widths() {
    const int w = MSHFlexGrid1->width();
    for (int c = 0; c < 7; ++c) {
        double share = width_share[c];
        if (c == col_name_cn) share = cur_lang == 0 ? 7 : 0;
        if (c == col_name_en) share = cur_lang == 0 ? 0 : 7;
        // For example, a grid 400 pixels wide gives column 0 lround(400 * 2.5 / 20) = 50. The
        // visible shares add up to 19.2 of the 20.
        MSHFlexGrid1->setColumnWidth(c, static_cast<int>(std::lround(w * share / 20)));
        MSHFlexGrid1->setColumnHidden(c, share == 0);
    }
}

void ModbusWindow::change_my_language() {
    set_widths();
}

void ModbusWindow::showEvent(QShowEvent* e) {
    // The rows are fetched before the base show, so the first paint already has them.
    fill_rows();
    InfoWindow::showEvent(e);
}

}  // namespace tavro
