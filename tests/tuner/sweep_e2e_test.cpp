// The sweep end to end: the tuner's model arms it, the link scheduler runs it through a real pty
// against the simulated drive with its default engines, and the analysis must recover the drive
// model's plant.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <thread>

#include "dictionary/od_source.h"
#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "project_od_source.h"
#include "pty_link_test.h"
#include "sim/control_commands.h"
#include "sim/default_engines.h"
#include "sim/motion_model.h"
#include "sim/pty_drive.h"
#include "tuner/tuner_model.h"
#include "tuner_link_test.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Decoded as in the unit test: command, key as index times 256 plus subindex, and value low byte
// first.
struct Request {
    std::uint8_t command;
    std::int32_t key;
    std::int32_t value;
    bool operator==(const Request&) const = default;
};
// Prints command and key in hex and the value in decimal in gtest failure messages, switching back
// to decimal before the value.
std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << std::hex << int{r.command} << " " << r.key << " " << std::dec << r.value;
}

struct SweepE2e : TunerLinkTest {
    // Counts every analysed signal of the tuner, so a test can check that an analysis ran once or
    // not at all.
    int analyses = 0;

    void SetUp() override {
        QObject::connect(&tuner, &TunerModel::analysed, [this] { ++analyses; });
        wire_tuner();
    }
    // Steps the link scheduler until the predicate holds, failing after max_ticks ticks.
    template <class Pred>
    bool run_until(Pred done, int max_ticks = 20000) {
        return run_ticks_until(sched, st, done, max_ticks);
    }
    // A control command succeeded only if the reply starts with "ok"; rfind at position 0 is a
    // prefix test.
    void control(const std::string& line) {
        const sim::ControlResult r = sim::run_control_command(drive, line);
        ASSERT_EQ(r.text.rfind("ok", 0), 0u) << line << " -> " << r.text;
    }
    // The sink answers Ok to the unlock question, and messages are then cleared so that only what
    // Start reports is checked. Start must leave the sweep running.
    void start(const SweepTexts& texts) {
        sink.answer = MsgResult::Ok;
        tuner.unlock_toggled(true);
        sink.messages.clear();
        tuner.start_sweep(texts);
        ASSERT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
        ASSERT_EQ(st.tuner_active, SweepState::running);
    }
    bool sweep_ends() {
        return run_until([&] { return tuner.status() == SweepStatus::finished; });
    }
    // The sweep's requests as the drive received them, from its first write on, with repeats of
    // the same request (a late answer) folded into one.
    std::vector<Request> sweep_requests(bool fold = true) {
        std::vector<Request> out;
        for (const auto& e : drive.frame_log()) {
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            const auto* b = reinterpret_cast<const std::uint8_t*>(e.bytes.data());
            const Request r{b[1], (b[3] << 16) | (b[2] << 8) | b[4],
                            static_cast<std::int32_t>(b[5] | (b[6] << 8) | (b[7] << 16) |
                                                      (static_cast<std::uint32_t>(b[8]) << 24))};
            if (out.empty() && r.key != 0x304002) continue;
            if (!fold || out.empty() || !(out.back() == r)) out.push_back(r);
        }
        return out;
    }
};

// "sweep busy 3" keeps the drive reporting the sweep as running for three status reads. The texts
// are magnitude 60, start 10, end 15 and step 5, so two points.
TEST_F(SweepE2e, TwoPointSweepRunsTheStepsInOrderAndAnalysesOnce) {
    control("sweep busy 3");
    start({"60", "10", "15", "5"});
    ASSERT_TRUE(sweep_ends());
    EXPECT_EQ(tuner.status_text(), "Finished");
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(analyses, 1);
    EXPECT_TRUE(sink.messages.empty());

    std::vector<Request> expected = {
        {0x2B, 0x304002, 10}, {0x2B, 0x304003, 15}, {0x2B, 0x304004, 5}, {0x2B, 0x60F910, 60},
        {0x2F, 0x304001, 14}, {0x40, 0x304001, 0},  {0x40, 0x30400A, 0}, {0x40, 0x641003, 0},
        {0x40, 0x651003, 0},  {0x40, 0x60F901, 0},  {0x40, 0x60F902, 0}};
    // The buffer addresses match the unit test's layout for two points, including the closing pair
    // at 0.
    for (int address : {0, 2, 1024, 1026, 1028, 1030, 0}) {
        expected.push_back({0x23, 0x304005, address});
        expected.push_back({0x40, 0x304005, 0});
    }
    EXPECT_EQ(sweep_requests(), expected);
    // 0x3040:01 answered 14 three times before 0.
    const auto all = sweep_requests(false);
    // Unfolded, the status read appears at least four times: three busy answers and the final 0.
    EXPECT_GE(std::count(all.begin(), all.end(), Request{0x40, 0x304001, 0}), 4);

    const SweepData& d = tuner.data();
    EXPECT_EQ(d.tuner_points, 2);
    EXPECT_EQ(d.movebit_f, *drive.value(0x30400A));
    EXPECT_EQ(d.Motorcode_f, *drive.value(0x641003));
    EXPECT_EQ(d.imax_f, *drive.value(0x651003));
    EXPECT_EQ(d.kvp_f, *drive.value(0x60F901));
    EXPECT_EQ(d.kvi_f, *drive.value(0x60F902));
    // The last of the two points is not analysed, so only one remains.
    EXPECT_EQ(tuner.curves().analysed_points, 1);
    EXPECT_EQ(refs.get(RefToken::ref_65100310), *drive.value(0x651003));
}

// The drive's plant and current loop are set to the same numbers as the local model, and the
// analysis must reproduce the model within 0.5 percent in plant gain and 1 degree in phase. In the
// second case 20 to 1000 Hz in steps of 70 gives 15 points, 14 analysed.
TEST_F(SweepE2e, AnalysisRecoversTheDriveModel) {
    control("sweep plant 80 1.5 20");
    control("sweep loop 600");
    sim::MotionModel model;
    model.gain = 80;
    model.inertia = 1.5;
    model.friction = 20;
    model.current_bandwidth_hz = 600;
    struct Case {
        SweepTexts texts;
        int points;
    };
    const Case cases[] = {{{"60", "4", "60", "3"}, 20}, {{"800", "20", "1000", "70"}, 15}};
    for (const Case& c : cases) {
        start(c.texts);
        ASSERT_TRUE(sweep_ends());
        ASSERT_TRUE(sink.messages.empty());
        const TunerCurves& k = tuner.curves();
        ASSERT_EQ(k.analysed_points, c.points - 1);
        for (int i = 0; i < k.analysed_points; ++i) {
            const double f = k.start_f + i * k.step_f;
            const std::complex<double> g = model.plant(f);
            SCOPED_TRACE(f);
            EXPECT_NEAR(k.plant_gain[i], std::abs(g), 0.005 * std::abs(g));
            EXPECT_NEAR(k.plant_phase[i], std::arg(g) * 180 / M_PI, 1.0);
            EXPECT_NEAR(k.cur_gain[i], std::abs(model.current_loop(f)), 0.02);
            EXPECT_NEAR(k.cur_phase[i], std::arg(model.current_loop(f)) * 180 / M_PI, 1.0);
        }
    }
}

// Two aborts on 3040:02 are retried and the sweep completes normally.
TEST_F(SweepE2e, AbortsAreRetriedUntilTheTenthInARow) {
    control("abort 3040:02 0x08000000 2");
    start({"60", "10", "20", "5"});
    ASSERT_TRUE(sweep_ends());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(analyses, 1);

    // Ten aborts in a row on 3040:05 end the sweep with one message and no new analysis, and Start
    // stays disabled.
    control("abort 3040:05 0x08000000 10");
    start({"60", "10", "20", "5"});
    ASSERT_TRUE(sweep_ends());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "The drive refused the sweep object 3040:05; the sweep has ended.");
    EXPECT_EQ(tuner.status_text(), "Finished");
    EXPECT_EQ(analyses, 1);
    EXPECT_FALSE(tuner.start_enabled());

    // The next Start begins at the first point and completes.
    drive.clear_log();
    start({"60", "10", "20", "5"});
    ASSERT_TRUE(sweep_ends());
    EXPECT_EQ(analyses, 2);
    EXPECT_EQ(sweep_requests().front(), (Request{0x2B, 0x304002, 10}));
}

// Closing the port while speed words are being read ends the sweep as Finished, locks the tuner
// and runs no analysis.
TEST_F(SweepE2e, PortCloseAndLinkLossEndTheSweepWithoutAnalysis) {
    const SweepTexts texts{"60", "4", "60", "3"};
    start(texts);
    ASSERT_TRUE(run_until([&] { return tuner.activity().tuner_phase == SweepBuffer::speed_data; }));
    form.toggle_port();  // close
    ASSERT_FALSE(form.is_open());
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(tuner.status_text(), "Finished");
    EXPECT_FALSE(tuner.unlocked());
    EXPECT_FALSE(tuner.start_enabled());
    EXPECT_EQ(analyses, 0);

    // With the port closed Start refuses.
    sink.answer = MsgResult::Ok;
    tuner.unlock_toggled(true);
    sink.messages.clear();
    tuner.start_sweep(texts);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please Set the Communication first!");

    // Silence in the middle of the sweep: the link is lost and the port closed.
    form.toggle_port();  // open
    ASSERT_TRUE(form.is_open());
    // The silence limit is set before this Start, so it holds for the whole of the second sweep.
    st.Comm_Over_Time_Cnts = 40;
    tuner.start_sweep(texts);
    ASSERT_EQ(st.tuner_active, SweepState::running);
    ASSERT_TRUE(run_until([&] { return tuner.activity().tuner_phase == SweepBuffer::speed_data; }));
    control("silent on");
    ASSERT_TRUE(sweep_ends());
    EXPECT_FALSE(form.is_open());
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(analyses, 0);

    // Open again: nothing resumes by itself; a new Start runs from the first point.
    control("clear");
    form.toggle_port();
    ASSERT_TRUE(form.is_open());
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    drive.clear_log();
    start(texts);
    EXPECT_EQ(tuner.activity().tuner_index, 0);
    EXPECT_EQ(tuner.status_text(), "Acquiring");
    ASSERT_TRUE(sweep_ends());
    EXPECT_EQ(analyses, 1);
    // The 20-point sweep analyses 19 points.
    EXPECT_EQ(tuner.curves().analysed_points, 19);
}

// When the port stays open after a lost link, the sweep still ends for good and Start stays
// disabled.
TEST_F(SweepE2e, LinkLossWithThePortLeftOpenEndsTheSweepForGood) {
    // With the settings window hidden and no saved port, a lost link leaves the port open.
    host.visible = false;
    form.saved_port_found = false;
    st.Comm_Over_Time_Cnts = 40;
    start({"60", "4", "60", "3"});
    ASSERT_TRUE(run_until([&] { return tuner.activity().tuner_phase == SweepBuffer::speed_data; }));
    control("silent on");
    ASSERT_TRUE(sweep_ends());
    EXPECT_TRUE(form.is_open());
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_FALSE(tuner.start_enabled());

    // The drive answers again: the background cycle goes on, the sweep does not. Requests still
    // on their way to the drive are let in before the log starts afresh.
    control("clear");
    // Waits until every frame the link sent has reached the drive. This keeps late sweep requests
    // out of the fresh log.
    ASSERT_TRUE(run_until([&] { return drive.requests_seen() == link.frames_sent; }));
    drive.clear_log();
    const std::uint64_t seen = drive.requests_seen();
    ASSERT_TRUE(run_until([&] { return drive.requests_seen() > seen + 20; }));
    // After the link returns, the drive sees only reads, and none of them is for 0x3040:05; bytes
    // 2 to 4 are 0x40, 0x30, 0x05 for that object.
    for (const auto& e : drive.frame_log()) {
        if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
        EXPECT_EQ(static_cast<std::uint8_t>(e.bytes[1]), 0x40);  // reads only
        EXPECT_FALSE(e.bytes[2] == 0x40 && e.bytes[3] == 0x30 && e.bytes[4] == 0x05);
    }
    EXPECT_EQ(analyses, 0);
}

}  // namespace
