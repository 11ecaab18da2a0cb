#pragma once
// The mouse wheel on the program's grids: while a grid has the keyboard focus, one notch of the
// wheel moves its current row by one, as the Down and Up keys do (the grid then scrolls so that
// the row stays in view). A notch with Ctrl, Shift, Alt or a mouse button held, several notches
// in one event, a finer wheel, and any wheel over a grid without the focus do nothing at all.
// User-interface thread only.
#include <QPoint>
#include <Qt>

class QAbstractItemView;

namespace tavro {

// One notch as a wheel reports it.
inline constexpr int wheel_notch = 120;

// The row step of a wheel event: +1 for one notch towards the user (delta -120), -1 for one
// notch away (+120), 0 for anything else.
int wheel_row_step(QPoint angle_delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);

// Gives `grid` the behaviour above; the filter lives as long as the grid.
void keep_wheel_contract(QAbstractItemView* grid);

}  // namespace tavro
