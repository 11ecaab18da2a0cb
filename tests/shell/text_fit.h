#pragma once
// Whether a window shows its texts whole, measured in each control's own font against the room
// the control gives it: labels (a label of several lines line by line, at the spacing it draws
// them with), buttons, check boxes, option buttons, the current item of a list box, group-box
// titles, tabs, grid headings, the cells of grids in view (cut by the view's edge unless the grid
// scrolls to them) and the window's caption in its title bar. Also texts of siblings that run
// into each other, children that stick out of their parent, and grids that hide rows behind a
// scroll bar.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractScrollArea;

namespace tavro::testing {

struct Misfit {
    QString control;  // object path below the window, e.g. "Frame1/Check10"
    QString what;     // what does not fit, e.g. "text \"Small Scale\" 12 px too wide"
    int by = 0;       // pixels it is short of (0 where no amount applies)
    int column = -1;  // a grid's cell: its column
};

// Grids the caller wants to see every row of (the window must show them without scrolling).
using MustShowRows = std::function<bool(const QAbstractScrollArea* grid)>;

// Every misfit in `window` among the controls shown (of a tab control, the page in view: the
// caller brings each tab into view in turn), its caption included.
std::vector<Misfit> misfits(QWidget* window, const MustShowRows& must_show_rows = {});

// The object path of `w` below `window`.
QString control_path(const QWidget* window, const QWidget* w);

}  // namespace tavro::testing
