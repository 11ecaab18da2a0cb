// The simulated line's writer against a clock of the test's own: a late writer keeps every gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/drive_core.h"
#include "sim/line_queue.h"
#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// One call of the line's writer: the test clock's time when it ran, and the bytes it was handed.
struct Written {
    std::int64_t t_us;
    std::string bytes;
};

// Drives the drive core and line queue straight, with no pty; `now` moves only in run_until, so
// every write time is exact.
struct Line : ::testing::Test {
    DriveCore core;
    LineQueue line;
    std::vector<Written> written;
    std::int64_t now = 0;

    void SetUp() override { core.store().seed(test_objects()); }
    // Feeds one whole request frame to the core at t_us, then moves every answer it made onto the
    // line, where it waits for its due time.
    void request_at(std::int64_t t_us) {
        const SdoFrame f = make_frame(127, sdo("4041600000000000"));  // read 0x6041:00
        core.receive(std::string(reinterpret_cast<const char*>(f.data()), f.size()), t_us);
        for (Outgoing& o : core.take_output()) line.push(std::move(o));
    }
    // Polls the line at each step from `now` up to and including t_us; the writer accepts all n
    // bytes, so nothing is held back by a short write.
    void run_until(std::int64_t t_us, std::int64_t step_us = 1000) {
        for (; now <= t_us; now += step_us)
            line.write_due(
                now,
                [&](const char* d, std::size_t n) {
                    written.push_back({now, std::string(d, n)});
                    return static_cast<long>(n);
                },
                core.log());
    }
};

TEST_F(Line, ASplitAnswerKeepsItsGapWhenTheFirstPartLeavesLate) {
    core.faults().split = true;
    core.faults().split_at = 4;
    core.faults().split_gap_ms = 400;
    request_at(0);
    // The first poll comes 300 ms after the request, so the first part goes out late.
    now = 300'000;  // the writer was held up for 300 ms
    run_until(1'000'000);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].bytes.size(), 4u);
    EXPECT_EQ(written[0].t_us, 300'000);
    EXPECT_EQ(written[1].bytes.size(), 6u);
    // The gap is counted from when the first part really left: 300 ms + 400 ms = 700 ms, not 400
    // ms after the request.
    EXPECT_EQ(written[1].t_us, 700'000);
}

TEST_F(Line, DelayedAnswersLeaveAtTheirDueTimeInOrder) {
    core.faults().delay_ms = 30;
    request_at(0);
    request_at(5'000);
    run_until(100'000);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].t_us, 30'000);
    // Each delay runs from its own request: 0 + 30 ms and 5 ms + 30 ms.
    EXPECT_EQ(written[1].t_us, 35'000);
}

}  // namespace
}  // namespace tavro::sim::testing
