#pragma once
// What the benchmarks measure against. The ceiling of the design is measured, not computed: the
// scheduler's own tick timer running an empty loop whose send ticks only wait the 5 ms that
// every request waits, alternating with empty receive ticks. No program can beat it on this
// machine at this tick; the program's figures are printed as ratios of it.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/tick_timer.h"

namespace tavro::bench {

// Runs the event loop for `seconds`.
inline void run_for(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of the calling thread (the user-interface thread that runs the scheduler).
inline double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);  // the program's own thread, not the drive's
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Ceiling {
    double sends_per_second = 0;
    double cpu_percent = 0;  // of one core: what the timer alone costs on this machine
};

// The empty loop at `tick_ms`.
inline Ceiling measured_ceiling(int tick_ms, double seconds) {
    constexpr int request_wait_ms = 5;
    auto timer = make_tick_timer();
    timer->set_interval(tick_ms);
    bool send = true;
    long sends = 0;
    QObject::connect(timer.get(), &TickTimer::timeout, [&] {
        if (send) {
            ++sends;
            wait_clock().sleep_ms(request_wait_ms);
        }
        send = !send;
    });
    QElapsedTimer wall;
    const double cpu0 = cpu_ms();
    wall.start();
    timer->start();
    run_for(seconds);
    timer->stop();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    return {sends / elapsed, (cpu_ms() - cpu0) / (elapsed * 10.0)};
}

struct Run {
    double seconds = 0;
    double cpu_percent = 0;  // the program thread, of one core
};

// Runs the scheduler on its own timer at `tick_ms` for `seconds`.
inline Run run_scheduler(LinkScheduler& sched, LinkState& st, int tick_ms, double seconds) {
    QObject::connect(&sched, &LinkScheduler::link_lost,
                     [] { std::fprintf(stderr, "link lost\n"); });
    st.sys_tick = static_cast<std::uint8_t>(tick_ms);
    sched.set_timer_period(tick_ms);
    QElapsedTimer wall;
    const double cpu0 = cpu_ms();
    wall.start();
    sched.set_timer_enabled(true);
    run_for(seconds);
    sched.set_timer_enabled(false);
    const double elapsed = wall.nsecsElapsed() / 1e9;
    return {elapsed, (cpu_ms() - cpu0) / (elapsed * 10.0)};
}

}  // namespace tavro::bench
