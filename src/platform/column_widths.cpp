/*
 * Computes widths from rounded shares, raises each to its needed text width, then trims the excess
 * one unit at a time from the column with the most slack.
 */
#include "platform/column_widths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace tavro {

std::vector<int> widths_for_texts(int total, const std::vector<double>& shares,
                                  const std::vector<int>& needed) {
    const std::size_t n = shares.size();
    std::vector<int> w(n);
    std::vector<int> least(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = static_cast<int>(std::lround(total * shares[i]));
        if (i < needed.size()) least[i] = std::max(0, needed[i]);
        w[i] = std::max(w[i], least[i]);
    }
    int over = std::accumulate(w.begin(), w.end(), 0) - total;
    // For example, total 100, shares 0.5/0.5 and needed 70/0 give 70/50, so over is 20, all taken
    // from the second column, giving 70/30.
    while (over > 0) {
        std::size_t roomiest = n;
        for (std::size_t i = 0; i < n; ++i)
            if (w[i] > least[i] && (roomiest == n || w[i] - least[i] > w[roomiest] - least[roomiest]))
                roomiest = i;
        if (roomiest == n) break;  // every column is down to its text
        --w[roomiest];
        --over;
    }
    return w;
}

}  // namespace tavro
