/*
 * Places the columns left to right, each at its designed left or pushed past the previous column
 * plus gap. For example, with designed 50 after a column at 0 of width 60 and a gap of 5, the
 * column goes to 65.
 */
#include "scope/readout_columns.h"

#include <algorithm>

namespace tavro {

ReadoutColumns readout_columns(const std::array<int, 4>& designed_left,
                               const std::array<int, 4>& text, int gap) {
    ReadoutColumns c;
    for (std::size_t i = 0; i < c.left.size(); ++i) {
        c.width[i] = text[i];
        c.left[i] = i == 0 ? designed_left[0]
                           : std::max(designed_left[i], c.left[i - 1] + c.width[i - 1] + gap);
    }
    return c;
}

}  // namespace tavro
