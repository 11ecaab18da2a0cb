#pragma once
// The schedule of a periodic tick that keeps its phase: ticks are due on the grid
// start + k x period. A tick that comes late does not move the later ones, and periods missed
// entirely are dropped: one tick is given, and the next falls on the first grid point still ahead.
// Pure arithmetic on nanoseconds of a monotonic clock, so a test can drive it with a clock of its
// own; TickTimer's backends only wait until next_due_ns() and then call on_wake().
#include <cstdint>

namespace tavro {

class TickGrid {
  public:
    // Starts the grid at `now_ns`; the first tick is due one period later.
    void start(std::int64_t now_ns, std::int64_t period_ns);
    // A new period; the grid restarts from `now_ns` (the next tick one new period later).
    void set_period(std::int64_t now_ns, std::int64_t period_ns) { start(now_ns, period_ns); }
    std::int64_t period_ns() const { return period_; }
    std::int64_t next_due_ns() const { return next_; }

    // The waiter woke at `now_ns`. True when a tick is due (the caller gives exactly one); the
    // next due point is then the first grid point after `now_ns`. False for an early wake-up.
    bool on_wake(std::int64_t now_ns);
    // Grid points passed over without a tick since start.
    std::int64_t dropped() const { return dropped_; }

  private:
    std::int64_t period_ = 1'000'000;
    std::int64_t next_ = 0;
    std::int64_t dropped_ = 0;
};

}  // namespace tavro
