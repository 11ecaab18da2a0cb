#pragma once
// How large a parameter page window is, in pixels, from the measures the window takes of its grid
// and frame. Its height fits its rows (at most max_fitted_rows grid rows, the title row included)
// but never exceeds the workspace, where the grid then scrolls. At first show it is 0.45 of the
// main window wide, wider where the column proportions would cut a row number, an index, a type
// or a name, and
// never wider than the workspace. UI-free.
#include <QSize>
#include <QString>
#include <array>

namespace tavro {

inline constexpr int max_fitted_rows = 29;

// The visible columns' shares of the grid's width, in twentieths: N, Index, Type, Name, Value,
// Unit (together 0.96 of the width).
inline constexpr std::array<double, 6> page_column_shares{0.8, 2.05, 2.05, 5, 7, 2.3};

struct PageMeasures {
    int title_row = 0;    // height of the grid's title row
    int row = 0;          // height of a data row
    int around_rows = 0;  // height around the rows: grid frame, margins, window frame and title
    int around_view = 0;  // width beside the grid's view: frames, margins, the vertical scroll bar
};

// Height for a grid of `rows` rows (title row included; at most max_fitted_rows of them count)
// with a few pixels to spare; at most `workspace` when that is above 0.
int fitted_page_height(int rows, const PageMeasures& m, int workspace);

// The window width at which the N, Index, Type and Name columns are at least as wide as `needed`
// (each the widest text of its column with the cell's margins).
int page_width_for(const std::array<int, 4>& needed, const PageMeasures& m);

// The widths of the visible columns N, Index, Type, Name, Value and Unit for a view `view` wide:
// each its share of the view, but N, Index, Type and Name at least `needed` (their widest texts
// with the cell's margins). What they grow by comes first out of the room the shares leave free,
// then out of the Value column, which keeps at least `value_min` (and its share when the view
// is wide enough for all).
std::array<int, 6> page_columns_for_texts(int view, const std::array<int, 4>& needed,
                                          int value_min);

// The narrowest view in which the widths of page_columns_for_texts(view, needed, value_min), each
// at least `least`, lie side by side whole.
int page_view_for_columns(const std::array<int, 4>& needed, int value_min, int least);

// First show: 0.45 of the main window's width or `needed_width` when more, and `fitted_height`;
// each at most the workspace's when that is known (above 0).
QSize first_show_page_size(int main_width, int needed_width, int fitted_height, QSize workspace);

// The main window's first size on a screen with `available` room: most of it. The program then
// maximises it where the window system allows.
QSize initial_main_window_size(QSize available);

}  // namespace tavro
