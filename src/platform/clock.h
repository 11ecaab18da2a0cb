#pragma once
// One clock for the sleeps the protocol needs (5 ms before a request, 150 ms at 200 silent
// ticks); the frame reader's retry waits on the port instead. Tests install a ManualClock so no
// test sleeps.
#include <cstdint>
#include <vector>

namespace tavro {

class Clock {
  public:
    virtual ~Clock() = default;
    // Blocks the calling thread; waits are synchronous by design.
    virtual void sleep_ms(int ms) = 0;
    virtual std::int64_t now_ms() const = 0;
};

// The process-wide clock (named apart from C's clock()). Defaults to the real one;
// set_clock(nullptr) restores it.
Clock& wait_clock();
void set_clock(Clock* c);

// Records every sleep and advances its own time instead of waiting.
class ManualClock : public Clock {
  public:
    void sleep_ms(int ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    std::int64_t now_ms() const override { return now; }
    std::vector<int> sleeps;
    std::int64_t now = 0;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
  public:
    explicit ScopedClock(Clock& c) { set_clock(&c); }
    ~ScopedClock() { set_clock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace tavro
