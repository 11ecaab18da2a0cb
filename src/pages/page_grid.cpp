/*
 * Keeps three parallel vectors, one entry per row: cell texts, back colours and optional raw
 * numbers. The constructor creates row 0, the title row. Every insert and removal touches all
 * three vectors, so one index means the same row in each. Data-row operations refuse row 0, and
 * insert_row clamps its position so the titles stay first. Writing the Value column through
 * set_TextMatrix forgets the raw number, which is why set_value writes the text before it stores
 * the raw value.
 */
#include "pages/page_grid.h"

#include <algorithm>

namespace tavro {
namespace {

QStringList eleven(const QStringList& cells) {
    // Longer lists are cut and shorter ones padded, so every row has exactly page_cols cells. The
    // six titles therefore get five empty hidden cells.
    QStringList out = cells.mid(0, page_cols);
    while (out.size() < page_cols) out.append(QString());
    return out;
}

}  // namespace

PageGrid::PageGrid(QObject* parent) : QObject(parent) {
    cells_.push_back(eleven(page_titles));
    back_.push_back(default_back_color);
    raw_.emplace_back();
}

QString PageGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= page_cols) return {};
    return cells_[static_cast<std::size_t>(row)][col];
}

void PageGrid::set_TextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= page_cols) return;
    // The reset comes before the equality test, so rewriting the same text still forgets the raw
    // value.
    if (col == col_value) raw_[static_cast<std::size_t>(row)].reset();
    QString& cell = cells_[static_cast<std::size_t>(row)][col];
    if (cell == text) return;
    cell = text;
    emit cell_changed(row, col);
}

void PageGrid::set_value(int row, const QString& text, double raw) {
    if (row < 1 || row >= Rows()) return;
    // This order is needed: set_TextMatrix clears the raw number, which the next line then sets.
    set_TextMatrix(row, col_value, text);
    raw_[static_cast<std::size_t>(row)] = raw;
}

std::optional<double> PageGrid::raw_value(int row) const {
    if (row < 0 || row >= Rows()) return std::nullopt;
    return raw_[static_cast<std::size_t>(row)];
}

void PageGrid::AddItem(const QStringList& cells, std::uint32_t back_color) {
    insert_row(Rows(), cells, back_color);
}

void PageGrid::insert_row(int row, const QStringList& cells, std::uint32_t back_color) {
    // The title row always exists, so the clamp range is never empty. Row 0 or a negative row
    // becomes 1, and a row past the end appends.
    row = std::clamp(row, 1, Rows());
    cells_.insert(cells_.begin() + row, eleven(cells));
    back_.insert(back_.begin() + row, back_color);
    raw_.insert(raw_.begin() + row, std::nullopt);
    emit rows_inserted(row, 1);
}

void PageGrid::RemoveItem(int row) {
    if (row < 1 || row >= Rows()) return;
    cells_.erase(cells_.begin() + row);
    back_.erase(back_.begin() + row);
    raw_.erase(raw_.begin() + row);
    // This keeps the current row inside the shrunken grid.
    if (row_ >= Rows()) row_ = Rows() - 1;
    emit rows_removed(row, 1);
}

void PageGrid::clear_rows() {
    // The count is taken before the resize. A grid holding only titles emits nothing.
    const int n = Rows() - 1;
    if (n <= 0) return;
    cells_.resize(1);
    back_.resize(1);
    raw_.resize(1);
    row_ = 0;
    emit rows_removed(1, n);
}

std::uint32_t PageGrid::CellBackColor(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= page_cols) return default_back_color;
    // The colour is kept per row; the column only takes part in the bounds check.
    return back_[static_cast<std::size_t>(row)];
}

void PageGrid::set_row_back_color(int row, std::uint32_t color) {
    if (row < 0 || row >= Rows()) return;
    back_[static_cast<std::size_t>(row)] = color;
    emit back_color_changed(row);
}

void PageGrid::set_current(int row, int col) {
    // Rows() is at least 1, so the current row is always within 0 to Rows()-1.
    row_ = std::clamp(row, 0, Rows() - 1);
    col_ = std::clamp(col, 0, page_cols - 1);
}

}  // namespace tavro
