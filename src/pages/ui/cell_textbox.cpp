#include "pages/ui/cell_textbox.h"

#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace tavro {

std::uint8_t show_cell_textbox(Qt::MouseButton button, QTableWidget* grid, int row, int col,
                               QLineEdit* text) {
    if (button != Qt::LeftButton || row < 0 || col < 0 || row >= grid->rowCount() ||
        col >= grid->columnCount()) {
        text->hide();
        return 0;
    }
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    text->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), text->sizeHint().height()));
    const QTableWidgetItem* item = grid->item(row, col);
    text->setText(item ? item->text() : QString());
    text->show();
    text->selectAll();
    text->setFocus();
    return 1;
}

}  // namespace tavro
