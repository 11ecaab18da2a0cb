// The drive-fault matrix: every way the simulated drive or the line can misbehave, against every
// activity of the link, through a real pty. For each cell: the program neither crashes nor hangs
// (the activity ends, the timer keeps running and events are served), the link either recovers
// or is declared lost as it must be, and nothing reaches the drive that the activity was not asked
// to write (checked in the drive's frame log). One table, one test body.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <string>
#include <tuple>

#include "activity_rig.h"

namespace tavro::testing {
namespace {

// ---- The faults ------------------------------------------------------------------------------

enum class Lasting {
    a_while,   // switched off again after a while: the link must recover
    for_good,  // never switched off: the link is declared lost and nothing resumes
    vanish,    // the port itself goes away
};

struct Fault {
    const char* name;
    Lasting lasting;
    std::function<void(sim::SimFaults&, std::int32_t key)> set;  // key: the activity's object
};

const Fault faults[] = {
    {"silence_for_a_while", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.silent = true; }},
    {"silence_for_good", Lasting::for_good, [](sim::SimFaults& f, std::int32_t) { f.silent = true; }},
    {"bad_checksum", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.corrupt_checksum = true; }},
    {"wrong_node", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.answer_node = 5; }},
    {"split_frames", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) {
         f.split = true;
         f.split_at = 4;
         f.split_gap_ms = 3;
     }},
    {"delay", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.delay_ms = 8; }},
    {"aborts", Lasting::a_while, [](sim::SimFaults& f, std::int32_t key) {
         f.abort_objects[key] = 0x08000000;
         f.abort_times[key] = 3;
     }},
    {"echo", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.echo_request = true; }},
    {"vanished_port", Lasting::vanish, [](sim::SimFaults&, std::int32_t) {}},
};

// ---- The matrix -----------------------------------------------------------------------------

// Ticks a passing fault lasts: well short of the silence that declares the link lost.
constexpr int passing_fault_ticks = 150;

class FaultMatrix : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
  protected:
    ActivityRig rig;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(rig.start(&error)) << error;
    }
};

TEST_P(FaultMatrix, NoCrashNoHangTheExpectedOutcomeAndNoUnaskedWrite) {
    const UserActivity& a = activities[std::get<0>(GetParam())];
    const Fault& f = faults[std::get<1>(GetParam())];
    rig.drive.clear_log();
    rig.sink.messages.clear();
    rig.start_requests = rig.drive.requests_seen();
    ASSERT_TRUE(a.start(rig)) << "the activity did not start";

    sim::SimFaults switches;
    f.set(switches, a.key);
    if (f.lasting == Lasting::vanish)
        rig.drive.vanish();
    else
        rig.drive.set_faults(switches);

    switch (f.lasting) {
    case Lasting::a_while: {
        rig.run(passing_fault_ticks);
        rig.drive.clear_faults();
        ASSERT_TRUE(rig.run_until([&] { return a.ended(rig); }, 30000)) << "the activity hangs";
        // The drive is heard again, and the link was never given up.
        const std::uint64_t accepted = rig.sched.frames_accepted();
        ASSERT_TRUE(rig.run_until([&] { return rig.sched.frames_accepted() > accepted + 5; }, 3000))
            << "the link does not recover";
        EXPECT_FALSE(rig.link_lost_shown());
        EXPECT_TRUE(rig.sched.timer_enabled());
        break;
    }
    case Lasting::for_good: {
        ASSERT_TRUE(rig.run_until([&] { return rig.link_lost_shown(); }, 3000)) << "no link loss";
        ASSERT_TRUE(rig.run_until([&] { return a.ended(rig); }, 30000)) << "the activity hangs";
        // The drive answers again: nothing that ended resumes by itself. Counted as the program
        // sends: a write sent before the end may reach the drive's log only later.
        const std::size_t writes_at_loss = rig.sent->written_keys().size();
        rig.drive.clear_faults();
        rig.run(400);
        EXPECT_TRUE(a.ended(rig));
        EXPECT_EQ(rig.sent->written_keys().size(), writes_at_loss) << "something resumed writing";
        // Either the link goes on trying, or a second loss with the settings window up closed
        // the port; it never stops half-way.
        EXPECT_TRUE(rig.sched.timer_enabled() || !rig.form.is_open());
        break;
    }
    case Lasting::vanish:
        ASSERT_TRUE(rig.run_until([&] { return !rig.sched.timer_enabled() || !rig.form.is_open(); }, 3000))
            << "the vanished port went unnoticed";
        ASSERT_TRUE(rig.run_until([&] { return a.ended(rig); }, 3000)) << "the activity hangs";
        break;
    }
    // Events are still served: a queued call runs.
    bool served = false;
    QMetaObject::invokeMethod(&rig.sched, [&] { served = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served);

    for (std::int32_t key : rig.written_keys())
        EXPECT_TRUE(a.writes.count(key)) << "unasked write to " << std::hex << key;
}

std::string cell_name(const ::testing::TestParamInfo<FaultMatrix::ParamType>& info) {
    return std::string(activities[std::get<0>(info.param)].name) + "__" +
           faults[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(
    Link, FaultMatrix,
    ::testing::Combine(::testing::Range<std::size_t>(0, std::size(activities)),
                       ::testing::Range<std::size_t>(0, std::size(faults))),
    cell_name);

}  // namespace
}  // namespace tavro::testing
