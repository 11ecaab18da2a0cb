#pragma once
// Column widths given as shares of a grid's width, where a column whose text needs more than its
// share grows to the text. UI-free; any length unit.
#include <vector>

namespace tavro {

// Each column its share of `total` (rounded to the nearest whole unit), but at least `needed`
// (its widest text with the cell's margins; missing entries need nothing). What the columns
// grow by comes out of the room the shares leave free, then, one unit at a time, out of the
// column with the most room beyond its own text. The widths add up to more than `total` only
// when the texts alone need more.
std::vector<int> widths_for_texts(int total, const std::vector<double>& shares,
                                  const std::vector<int>& needed);

}  // namespace tavro
