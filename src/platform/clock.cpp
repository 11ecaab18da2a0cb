/*
 * Supplies the steady-clock Clock and the process-wide pointer that wait_clock returns and
 * set_clock replaces.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace tavro {
namespace {

class RealClock : public Clock {
  public:
    void sleep_ms(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::int64_t now_ms() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

RealClock real_clock;
Clock* current = &real_clock;

}  // namespace

Clock& wait_clock() {
    return *current;
}
void set_clock(Clock* c) {
    // Null restores the real clock, which is how ScopedClock's destructor undoes its install.
    current = c ? c : &real_clock;
}

}  // namespace tavro
