#pragma once
// Work measured against a 60 Hz frame: the time per call of a piece of work, in milliseconds.
#include <QElapsedTimer>

namespace tavro::bench {

inline constexpr double frame_ms = 1000.0 / 60;

template <class F>
double per_call_ms(int n, F f) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) f();
    return t.nsecsElapsed() / 1e6 / n;
}

}  // namespace tavro::bench
