#pragma once
// The object the user picks to add a row to a page: the dictionary browser's first object that
// the page does not list yet.
#include "pages/object_browser.h"
#include "pages/page_set.h"
#include "pages/popup_page.h"

namespace tavro::testing {

// The browser's row of that object; 0 when the page lists them all.
inline int object_not_on(ParamPage& page, ObjectBrowser& b) {
    const PageGrid& g = *page.grid_in_view();
    for (int r = 1; r < b.Rows(); ++r) {
        const QString key = b.TextMatrix(r, od_col_index) + b.TextMatrix(r, od_col_sub);
        bool listed = false;
        for (int row = 1; row < g.Rows() && !listed; ++row)
            listed = g.TextMatrix(row, col_index).trimmed() == key;
        if (!listed) return r;
    }
    return 0;
}

}  // namespace tavro::testing
