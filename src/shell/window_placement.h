#pragma once
// Where a child window goes when it is shown: the placement of its row in the workspace table,
// then, where that would cut it, moved in so that its caption and close box stay in reach.
// Places and sizes in pixels of the workspace (the MDI area's client area, origin at its top
// left), except for the top-level windows, which are placed on the screen. UI-free.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "shell/workspace_table.h"

namespace tavro {

// The gap that top right leaves at the right: 300 twips at 96 dots per inch.
inline constexpr int top_right_gap_px = 20;

// `window` moved in just far enough to lie whole in `workspace` (one cut at the right goes left,
// one cut at the bottom goes up), along each direction in which it fits; along one in which it is
// larger it stays where it is.
QPoint moved_inside(const QRect& window, QSize workspace);

// The top left of `window` shown with `placement` (keep and restore leave it where it is).
// Where the program chose the place (origin, centred, top right, and any placement at the
// window's first show, which the workspace chose) it is then moved inside; a place the user
// chose is kept as it is.
QPoint window_place(Placement placement, const QRect& window, QSize workspace, bool first_show);

// The top left of a top-level window of the workspace at its first show, in screen coordinates:
// at the workspace's top left (`workspace_at`), below the main window's menus and toolbar, moved
// left just far enough to lie on `screen` where it fits across, and never up over the menus.
QPoint top_level_place(QSize frame, QPoint workspace_at, const QRect& screen);

// `frame` (in screen coordinates) moved onto `screen` as moved_inside moves a child window.
QPoint moved_onto(const QRect& frame, const QRect& screen);

}  // namespace tavro
