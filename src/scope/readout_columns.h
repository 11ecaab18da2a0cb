#pragma once
// The cursor frame's read-out rows as tables of four columns (X1, X2, dX and the time unit; Y1,
// Y2, dY and the value unit), each a heading over its read-out. A column stands at its designed
// place, or a gap right of the column before when that one's texts are wider, so a read-out
// always stands under its own heading and clear of the next. UI-free: the window measures the
// texts in its fonts and tries smaller read-outs until the row fits its frame.
#include <array>

namespace tavro {

struct ReadoutColumns {
    std::array<int, 4> left{};
    std::array<int, 4> width{};  // the wider text of the column, heading or read-out
    int right() const { return left[3] + width[3]; }
};

// The columns for texts `text` wide (per column the wider of heading and read-out), at least
// `gap` apart.
ReadoutColumns readout_columns(const std::array<int, 4>& designed_left,
                               const std::array<int, 4>& text, int gap);

}  // namespace tavro
