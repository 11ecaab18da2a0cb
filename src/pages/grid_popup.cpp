/*
 * Decides the popup menu's items from a PopupRequest and carries out Delete on a page grid.
 */
#include "pages/grid_popup.h"

#include "pages/page_grid.h"

namespace tavro {

PopupItems popup_items(const PopupRequest& r, bool row_copied) {
    PopupItems p;
    // Row 0 is the title row; rows 1 to data_rows hold data.
    const bool data_row = r.row > 0 && r.row <= r.data_rows;
    switch (r.source) {
        case PopupSource::page_grid:
            p.page_items = true;
            p.add = true;
            p.del = data_row && r.data_rows > 1;
            p.help = data_row;
            break;
        case PopupSource::value_grid:
            p.page_items = true;
            p.help = data_row;
            break;
        case PopupSource::segment_table:
            p.copy_items = true;
            p.paste = row_copied && r.row > 0;
            break;
    }
    return p;
}

bool delete_page_row(PageGrid& grid, int row) {
    // Rows() of 2 is the title and one data row, which has to stay.
    if (row < 1 || row >= grid.Rows() || grid.Rows() <= 2) return false;
    grid.RemoveItem(row);
    // Row r is numbered r - 1: after row 2 of five goes, the old row 3 becomes row 2 and shows 1.
    for (int r = 1; r < grid.Rows(); ++r) {
        const bool once = grid.TextMatrix(r, col_n).contains(QLatin1Char('*'));
        grid.set_TextMatrix(r, col_n,
                            QString::number(r - 1) + (once ? QStringLiteral("*") : QString()));
    }
    return true;
}

bool help_is_motor_list(const QString& index_text) {
    return index_text == u"641016" || index_text == u"641001";
}

}  // namespace tavro
