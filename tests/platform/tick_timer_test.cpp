// The tick timer's schedule against a clock of the test's own, and both backends ticking for real.
#include "platform/tick_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/tick_grid.h"

using namespace tavro;

namespace {
constexpr std::int64_t ms = 1'000'000;

TEST(TickGrid, LateTicksKeepThePhaseAndMissedPeriodsAreDropped) {
    struct Wake {
        double at_ms;
        bool tick;
        double next_ms;
    };
    // Period 3 ms from 0; wake-up times as a loaded event loop might deliver them.
    const Wake wakes[] = {
        {2.5, false, 3},   // early: nothing yet
        {3.0, true, 6},    // on time
        {3.9, false, 6},   // a second wake-up before the next point
        {6.9, true, 9},    // late by 0.9 ms: the next one stays on the grid
        {9.0, true, 12},   //
        {17.2, true, 18},  // 12 and 15 passed: one tick for both
        {18.0, true, 21},  //
        {21.4, true, 24},  //
        {30.0, true, 33},  // 24, 27 and 30 passed: one tick for the three
    };
    TickGrid g;
    g.start(0, 3 * ms);
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.at_ms);
        EXPECT_EQ(g.on_wake(static_cast<std::int64_t>(w.at_ms * ms)), w.tick);
        EXPECT_EQ(g.next_due_ns(), static_cast<std::int64_t>(w.next_ms * ms));
    }
    EXPECT_EQ(g.dropped(), 3);
}

TEST(TickGrid, ANewPeriodStartsAFreshGridFromNow) {
    TickGrid g;
    g.start(1 * ms, 3 * ms);
    EXPECT_EQ(g.next_due_ns(), 4 * ms);
    EXPECT_TRUE(g.on_wake(4 * ms));
    g.set_period(5 * ms, 10 * ms);
    EXPECT_EQ(g.next_due_ns(), 15 * ms);
    EXPECT_FALSE(g.on_wake(14 * ms));
    EXPECT_TRUE(g.on_wake(15 * ms));
    EXPECT_EQ(g.next_due_ns(), 25 * ms);
}

class Backends : public ::testing::TestWithParam<TickBackend> {};

TEST_P(Backends, TickOnTheEventLoopStopAndChangeTheirPeriod) {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    auto timer = make_tick_timer(GetParam());
    int ticks = 0;
    QObject::connect(timer.get(), &TickTimer::timeout, [&] {
        if (++ticks == 3) timer->stop();
    });
    timer->set_interval(2);
    EXPECT_EQ(timer->interval(), 2);
    timer->start();
    EXPECT_TRUE(timer->is_active());
    QElapsedTimer deadline;
    deadline.start();
    while (timer->is_active() && deadline.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->is_active());
    // A stopped timer stays quiet.
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 3);
    timer->set_interval(0);
    EXPECT_EQ(timer->interval(), 1);
}

INSTANTIATE_TEST_SUITE_P(Timer, Backends,
                         ::testing::Values(TickBackend::best, TickBackend::qtimer));

}  // namespace
