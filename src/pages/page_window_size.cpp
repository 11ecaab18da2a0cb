#include "pages/page_window_size.h"

#include <algorithm>
#include <cmath>

#include "pages/page_editing.h"

namespace tavro {
namespace {

// A little room below the last row, as the grid's own border leaves.
constexpr int spare_below_rows = 4;

int at_most(int v, int limit) {
    return limit > 0 ? std::min(v, limit) : v;
}

}  // namespace

int fitted_page_height(int rows, const PageMeasures& m, int workspace) {
    const int n = std::clamp(rows, 1, max_fitted_rows);
    const int h = m.title_row + (n - 1) * m.row + spare_below_rows + m.around_rows;
    return at_most(h, workspace);
}

int page_width_for(const std::array<int, 4>& needed, const PageMeasures& m) {
    int view = 0;
    for (std::size_t i = 0; i < needed.size(); ++i)
        view =
            std::max(view, static_cast<int>(std::ceil(needed[i] * 20.0 / page_column_shares[i])));
    return view + m.around_view;
}

std::array<int, 6> page_columns_for_texts(int view, const std::array<int, 4>& needed,
                                          int value_min) {
    constexpr std::size_t value = 4;
    std::array<int, 6> w = page_column_widths(view);
    int total = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i < needed.size()) w[i] = std::max(w[i], needed[i]);
        total += w[i];
    }
    if (const int over = total - view; over > 0)
        w[value] = std::max(std::min(w[value], value_min), w[value] - over);
    return w;
}

int page_view_for_columns(const std::array<int, 4>& needed, int value_min, int least) {
    int view = 0;
    for (int n : needed) view += std::max(n, least);
    // The shares take 0.96 of the view, so a view wide enough for every needed text at its share
    // fits: the search ends there at the latest.
    for (;; ++view) {
        int total = 0;
        for (int w : page_columns_for_texts(view, needed, value_min)) total += std::max(w, least);
        if (total <= view) return view;
    }
}

QSize first_show_page_size(int main_width, int needed_width, int fitted_height, QSize workspace) {
    const int w = std::max(static_cast<int>(main_width * 0.45), needed_width);
    return {at_most(w, workspace.width()), at_most(fitted_height, workspace.height())};
}

QSize initial_main_window_size(QSize available) {
    return {available.width() * 9 / 10, available.height() * 9 / 10};
}

}  // namespace tavro
