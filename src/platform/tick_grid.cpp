/*
 * Moves the due point along the grid and counts the points skipped.
 */
#include "platform/tick_grid.h"

namespace tavro {

void TickGrid::start(std::int64_t now_ns, std::int64_t period_ns) {
    period_ = period_ns > 0 ? period_ns : 1;
    next_ = now_ns + period_;
    dropped_ = 0;
}

bool TickGrid::on_wake(std::int64_t now_ns) {
    if (now_ns < next_) return false;
    // Example: period 10, next 100, woken at 135: three points are dropped and next becomes 140.
    const std::int64_t behind = (now_ns - next_) / period_;  // whole periods missed
    dropped_ += behind;
    next_ += (behind + 1) * period_;
    return true;
}

}  // namespace tavro
