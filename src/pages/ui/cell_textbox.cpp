/*
 * Places a line editor over a pressed grid cell, hides such editors without leaving the keyboard
 * in them, and sorts key presses for editors that filter typed text. Whenever a press does not
 * open the text box, show_cell_textbox hides it through hide_cell_editor.
 */
#include "pages/ui/cell_textbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace tavro {

std::uint8_t show_cell_textbox(Qt::MouseButton button, QTableWidget* grid, int row, int col,
                               QLineEdit* text) {
    if (button != Qt::LeftButton || row < 0 || col < 0 || row >= grid->rowCount() ||
        col >= grid->columnCount()) {
        hide_cell_editor(grid, text);
        return 0;
    }
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    // The box is at least its own preferred height, so a short row does not clip its text.
    text->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), text->sizeHint().height()));
    const QTableWidgetItem* item = grid->item(row, col);
    text->setText(item ? item->text() : QString());
    text->show();
    text->selectAll();
    text->setFocus();
    return 1;
}

void hide_cell_editor(QAbstractItemView* grid, QWidget* editor) {
    const QWidget* focus = QApplication::focusWidget();
    // Focus goes back to the grid only when the editor or one of its children holds it.
    if (editor->isVisible() && focus && (focus == editor || editor->isAncestorOf(focus)))
        grid->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

bool is_enter_key(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool passes_unfiltered(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) ||
        e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Cut))
        return true;
    switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            return true;
        default:
            // Other keys pass only when they carry no text.
            return e->text().isEmpty();
    }
}

}  // namespace tavro
