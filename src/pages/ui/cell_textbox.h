#pragma once
// show_cell_textbox: the plain text editor of a grid cell that the position table's grids use.
// Unlike a page's editors it tests neither row, column nor colour: any cell gets the text box.
// hide_cell_editor: how every cell editor of a grid goes. User-interface thread only.
#include <Qt>
#include <cstdint>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace tavro {

// A press with `button` on cell (row, col) of `grid` (row -1: below the last row). A left press
// on a cell puts `text`, which must be a child of the grid's viewport, over the cell with the
// cell's text selected and the focus, and gives 1; anything else hides it and gives 0.
std::uint8_t show_cell_textbox(Qt::MouseButton button, QTableWidget* grid, int row, int col,
                               QLineEdit* text);

// Hides `editor`, which lies over a cell of `grid`. An editor that has the keyboard gives it to the
// grid first: hidden with it, it would pass it on as Tab does, and the grid would move its current
// cell to the next column and leave the keyboard in the hidden editor.
void hide_cell_editor(QAbstractItemView* grid, QWidget* editor);

// Return or Enter.
bool is_enter_key(const QKeyEvent* e);
// Keys a filtered cell editor leaves to the widget: moving, deleting, copy and paste, and keys
// without text. Pasted text is filtered when it lands.
bool passes_unfiltered(const QKeyEvent* e);

}  // namespace tavro
