// Captures end to end: the scope model and the link scheduler against the simulated drive with
// its capture engine, through a real pty. Ticks run by hand at about the timer's pace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "no_page_open.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "pty_link_test.h"
#include "scope/scope_model.h"
#include "scope_fixture.h"
#include "sim/pty_drive.h"
#include "sim/scope_engine.h"
#include "sim/sdo_answers.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

struct Host : LinkHost {
    CommSettings* form = nullptr;
    ScopeModel* scope = nullptr;
    void Communication() override { form->Communication(); }
    bool form1_visible() const override { return true; }
    bool capture_running() const override { return scope->acquisition.capture_running(); }
    void stop_capture_ui() override { scope->acquisition.stop_capture_ui(); }
    bool scope_visible() const override { return true; }
};

struct Write {
    std::int32_t key;
    std::uint32_t data;
};

struct ScopeE2e : PtyLinkTest {
    sim::ScopeEngine* engine = nullptr;
    Host host;
    ScopeModel scope{link, st, scope_dictionary()};
    std::vector<int> progress;
    NoPageOpen no_pages{st};

    void SetUp() override {
        seed_drive();
        auto e = std::make_unique<sim::ScopeEngine>();
        engine = e.get();
        drive.add_engine(std::move(e));
        // Velocity mode at 1000: the axis is at speed long before a capture starts.
        drive.set_value(0x606000, 3);
        drive.set_value(0x60FF00, 1000);
        host.form = &form;
        host.scope = &scope;
        form.set_host(&host);
        sched.set_host(&host);
        sched.background().set_scope(scope.activity());
        sched.set_page(&no_pages);
        scope.acquisition.port_closed = [this] { return !form.is_open(); };
        scope.acquisition.changed = [this] { progress.push_back(scope.capture.progress); };
        st.sys_tick = 1;
        scope.load();
        open_on_pty(drive, form);
    }
    template <class Pred>
    bool run_until(Pred done, int max_ticks = 20000) {
        return run_ticks_until(sched, st, done, max_ticks);
    }
    void type(SetupBox box, QString& text, const QString& value) {
        text = value;
        scope.setup.key_press(box, QChar(13));
    }
    // CH1 velocity (int32, through 0x2300:05), CH3 current (int16): 6 bytes a sample.
    void two_channels(int samples) {
        ScopeSetup& s = scope.setup;
        s.select_object(0, s.entry_index_or_add(0x606C00, 0) + 1);
        s.enable_box_pressed(0);
        s.channels[0].enabled = true;
        s.select_object(2, s.entry_index_or_add(0x607800, 2) + 1);
        s.enable_box_pressed(2);
        s.channels[2].enabled = true;
        type(SetupBox::period, s.period_text, "1");
        type(SetupBox::sample_count, s.sample_count_text, QString::number(samples));
        // The drive holds what was written before anything starts.
        ASSERT_TRUE(run_until([&] { return drive.value(0x23000A) == samples; }));
    }
    std::vector<Write> writes() {
        std::vector<Write> w;
        for (const auto& e : drive.frame_log()) {
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            const auto b = [&](int i) {
                return static_cast<std::uint8_t>(e.bytes[static_cast<std::size_t>(i)]);
            };
            if (b(1) != 0x2F && b(1) != 0x2B && b(1) != 0x23) continue;
            w.push_back({b(3) << 16 | b(2) << 8 | b(4),
                         static_cast<std::uint32_t>(b(5) | b(6) << 8 | b(7) << 16) |
                             std::uint32_t{b(8)} << 24});
        }
        return w;
    }
    int count_writes(std::int32_t key, std::uint32_t data) {
        int n = 0;
        for (const Write& w : writes()) n += w.key == key && w.data == data;
        return n;
    }
    bool idle_with(int bytes) {
        return scope.capture.scope_state == 0 && st.scope_phase == ScopePhase::idle &&
               scope.capture.scope_raw_count[1] == bytes;
    }
};

}  // namespace

TEST_F(ScopeE2e, ACaptureIsArmedFollowedUploadedWithProgressAndStopped) {
    two_channels(500);
    EXPECT_EQ(drive.value(0x230005), 0x606C0020);
    EXPECT_EQ(drive.value(0x230003), 0x60780010);
    drive.clear_log();
    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.acquisition.start_caption(), "Sampling");
    EXPECT_EQ(scope.capture.bytes_per_sample, 6);
    ASSERT_TRUE(run_until([&] { return idle_with(3000); }));
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    // The closing write may still be on its way through the pty when the program is idle.
    EXPECT_TRUE(run_until([&] { return count_writes(0x230007, 0) >= 1; }, 2000));

    const auto w = writes();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w.front().key, 0x230007);
    EXPECT_EQ(w.front().data, 1u);
    EXPECT_EQ(w.back().key, 0x230007);
    EXPECT_EQ(w.back().data, 0u);
    EXPECT_EQ(w.size(), 2u);  // nothing else was written

    // Progress only grows, reaches 100 with the last byte, and the bar is cleared at Stop.
    ASSERT_FALSE(progress.empty());
    const auto top = std::max_element(progress.begin(), progress.end());
    EXPECT_EQ(*top, 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), top));
    EXPECT_EQ(scope.capture.progress, 0);

    const std::string held = drive.with_core([&](sim::DriveCore&) { return engine->buffer(); });
    ASSERT_EQ(held.size(), 3000u);
    EXPECT_TRUE(
        std::equal(held.begin(), held.end(), scope.capture.scope_raw.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    // Decoded sample by sample as laid out: int32 velocity, then int16 current, low byte first.
    ASSERT_TRUE(scope.display.valid_data);
    EXPECT_EQ(scope.display.zoom_ranges[0], (SampleRange{0, 499}));
    auto byte = [&](int i) { return static_cast<std::uint8_t>(held[static_cast<std::size_t>(i)]); };
    for (int i = 0; i < 500; ++i) {
        const int at = 6 * i;
        const auto velocity =
            static_cast<std::int32_t>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
                                      static_cast<std::uint32_t>(byte(at + 3)) << 24);
        const auto current = static_cast<std::int16_t>(byte(at + 4) | byte(at + 5) << 8);
        ASSERT_EQ(scope.setup.channels[0].samples[static_cast<std::size_t>(i)], velocity) << i;
        ASSERT_EQ(scope.setup.channels[2].samples[static_cast<std::size_t>(i)], current) << i;
    }
    // The axis runs at its target speed, give or take its lag and noise.
    EXPECT_NEAR(scope.setup.channels[0].samples[499], 1000, 50);
    EXPECT_EQ(scope.display.zoom_text, "Zoom Depth:0;Time Grid:3118.75uS");
}

TEST_F(ScopeE2e, SingleUntickedReArmsAndRereadUploadsWithoutArming) {
    two_channels(100);
    scope.acquisition.single = false;
    scope.acquisition.start_or_stop();
    // Each upload brings the whole capture; under load the next may have begun by the time the
    // third arm is seen, so the largest count seen is what tells.
    int most_bytes = 0;
    ASSERT_TRUE(run_until([&] {
        most_bytes = std::max(most_bytes, scope.capture.scope_raw_count[1]);
        return drive.with_core([&](sim::DriveCore&) { return engine->arms; }) >= 3;
    }));
    EXPECT_EQ(most_bytes, 600);
    EXPECT_EQ(scope.acquisition.start_caption(), "Sampling");
    scope.acquisition.start_or_stop();  // the user stops
    EXPECT_EQ(scope.capture.scope_state, 0);
    scope.acquisition.single = true;
    ASSERT_TRUE(run_until(
        [&] { return drive.with_core([&](sim::DriveCore&) { return engine->stops; }) >= 3; }));
    drive.clear_log();
    scope.capture.scope_raw_count[1] = 0;
    scope.acquisition.reread();
    EXPECT_EQ(st.scope_phase, ScopePhase::upload_requested);
    ASSERT_TRUE(run_until([&] { return idle_with(600); }));
    // The closing write may still be on its way through the pty when the program is idle.
    EXPECT_TRUE(run_until([&] { return count_writes(0x230007, 0) >= 1; }, 2000));
    EXPECT_EQ(count_writes(0x230007, 1), 0);
    EXPECT_EQ(count_writes(0x230007, 0), 1);
}

TEST_F(ScopeE2e, LinkLossDuringAnUploadReturnsToStartAndWritesNothingMore) {
    two_channels(500);
    scope.acquisition.start_or_stop();
    ASSERT_TRUE(
        run_until([&] {
            return st.scope_phase == ScopePhase::segments_arriving &&
                   scope.capture.scope_raw_count[0] > 100;
        }));
    sim::SimFaults f;
    f.silent = true;
    drive.set_faults(f);
    drive.clear_log();
    ASSERT_TRUE(run_until([&] { return !form.is_open(); }));
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_EQ(scope.capture.scope_raw_count[0], 0);
    EXPECT_TRUE(writes().empty());

    // With the port closed Start only says so.
    sink.messages.clear();
    scope.acquisition.start_or_stop();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please Set the Communication first!");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(scope.capture.scope_state, 0);
}

TEST_F(ScopeE2e, AStateThatNeverCompletesIsStoppedByTheUserAndClosingThePortEndsACapture) {
    two_channels(100);
    drive.with_core([&](sim::DriveCore&) { engine->never_completes = true; });
    scope.acquisition.start_or_stop();
    ASSERT_TRUE(run_until([&] { return st.scope_phase == ScopePhase::drive_waiting; }));
    // The state polls come in bursts; pages and the lists run between them.
    ASSERT_TRUE(run_until([&] { return st.send_half_owner() == SendHalf::page_polling; }));
    ASSERT_TRUE(run_until([&] {
        return st.poll_state == poll_scope && st.send_half_owner() == SendHalf::background_cycle;
    }));
    EXPECT_EQ(st.scope_phase, ScopePhase::drive_waiting);
    form.toggle_port();  // the user closes the port
    EXPECT_FALSE(form.is_open());
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(scope.capture.scope_state, 0);
}

// ---- The drive's refusals and a capture that is not what the channels say -------------------

namespace {

int reads_of(const sim::PtyDrive& drive, std::int32_t key) {
    int n = 0;
    for (const auto& e : drive.frame_log()) {
        if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
        const auto b = [&](int i) { return static_cast<std::uint8_t>(e.bytes[static_cast<std::size_t>(i)]); };
        n += b(1) == 0x40 && (b(3) << 16 | b(2) << 8 | b(4)) == key;
    }
    return n;
}

}  // namespace

TEST_F(ScopeE2e, ARefusedStartSaysSoAndUploadsNothing) {
    two_channels(100);
    scope.acquisition.start_or_stop();
    ASSERT_TRUE(run_until([&] { return idle_with(600); }));
    // The drive still holds that capture when it refuses the next one.
    drive.with_core([&](sim::DriveCore&) { engine->refuses_arming = true; });
    scope.capture.scope_raw_count[1] = 0;
    drive.clear_log();
    sink.messages.clear();
    scope.acquisition.start_or_stop();
    ASSERT_TRUE(run_until([&] { return !sink.messages.empty(); }, 3000));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "The drive refused to start the capture.");
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(scope.capture.scope_state, 0);
    // Long enough for the state polls, an upload and a drawing to have followed.
    run_until([] { return false; }, 600);
    EXPECT_EQ(reads_of(drive, 0x230010), 0);
    EXPECT_EQ(scope.capture.scope_raw_count[1], 0);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(ScopeE2e, ADriveThatRefusesTheUploadForGoodEndsTheCaptureWithAMessage) {
    two_channels(100);
    sim::SimFaults f;
    f.abort_objects[0x230010] = sim::abort_general;
    drive.set_faults(f);
    scope.acquisition.start_or_stop();
    ASSERT_TRUE(run_until([&] { return scope.capture.scope_state == 0; }));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "The drive refused the capture upload; the capture has ended.");
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_FALSE(scope.display.valid_data);
    EXPECT_TRUE(form.is_open());
    // The capture is stopped on the drive as a Stop does.
    EXPECT_TRUE(run_until([&] { return count_writes(0x230007, 0) >= 1; }, 2000));
}

TEST_F(ScopeE2e, A32BitChannelClearsItsPartnerSoTheCaptureDecodesAsTheDriveSendsIt) {
    ScopeSetup& s = scope.setup;
    // CH1 and CH4 current (int16), then CH3 velocity (int32) takes the place of CH3 and CH4.
    for (int c : {0, 3}) {
        s.select_object(c, s.entry_index_or_add(0x607800, c) + 1);
        s.enable_box_pressed(c);
        s.channels[static_cast<std::size_t>(c)].enabled = true;
    }
    ASSERT_TRUE(run_until([&] { return drive.value(0x230004) == 0x60780010; }));
    s.select_object(2, s.entry_index_or_add(0x606C00, 2) + 1);
    s.enable_box_pressed(2);
    s.channels[2].enabled = true;
    EXPECT_FALSE(s.channels[3].enabled);
    type(SetupBox::period, s.period_text, "1");
    type(SetupBox::sample_count, s.sample_count_text, "100");
    ASSERT_TRUE(run_until([&] { return drive.value(0x23000A) == 100; }));
    EXPECT_EQ(drive.value(0x230006), 0x606C0020);
    EXPECT_EQ(drive.value(0x230004), 0);
    // Whole read-back passes begun after the writes leave CH4 as the drive has it.
    const int before = reads_of(drive, 0x230006);
    ASSERT_TRUE(run_until([&] { return reads_of(drive, 0x230006) >= before + 3; }));
    EXPECT_TRUE(s.channels[0].enabled);
    EXPECT_TRUE(s.channels[2].enabled);
    EXPECT_FALSE(s.channels[3].enabled);

    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.capture.bytes_per_sample, 6);
    ASSERT_TRUE(run_until([&] { return idle_with(600); }));
    EXPECT_TRUE(sink.messages.empty());
    const std::string held = drive.with_core([&](sim::DriveCore&) { return engine->buffer(); });
    ASSERT_EQ(held.size(), 600u);
    auto byte = [&](int i) { return static_cast<std::uint8_t>(held[static_cast<std::size_t>(i)]); };
    for (int i = 0; i < 100; ++i) {
        const int at = 6 * i;
        const auto current = static_cast<std::int16_t>(byte(at) | byte(at + 1) << 8);
        const auto velocity =
            static_cast<std::int32_t>(byte(at + 2) | byte(at + 3) << 8 | byte(at + 4) << 16 |
                                      static_cast<std::uint32_t>(byte(at + 5)) << 24);
        ASSERT_EQ(s.channels[0].samples[static_cast<std::size_t>(i)], current) << i;
        ASSERT_EQ(s.channels[2].samples[static_cast<std::size_t>(i)], velocity) << i;
    }
}

TEST_F(ScopeE2e, ACaptureWhoseLengthIsNotWhatTheChannelsNeedIsNotDrawn) {
    // Mappings another tool left in the drive: CH1 current, and for the pair CH3/CH4 both a
    // 32-bit velocity (which the drive records) and CH4's old current (which it does not).
    drive.set_value(0x230001, 0x60780010);
    drive.set_value(0x230003, 0x60780010);
    drive.set_value(0x230004, 0x60780010);
    drive.set_value(0x230006, 0x606C0020);
    drive.set_value(0x230008, 1);
    drive.set_value(0x23000A, 100);
    ScopeSetup& s = scope.setup;
    ASSERT_TRUE(run_until([&] {
        return s.sample_count_text == "100" && s.channels[0].enabled && s.channels[2].enabled &&
               s.channels[3].enabled;
    }));
    drive.clear_log();
    scope.acquisition.start_or_stop();
    ASSERT_EQ(scope.capture.bytes_per_sample, 8);
    ASSERT_TRUE(run_until([&] { return !sink.messages.empty(); }));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "The drive sends 600 bytes, the ticked channels need 800: the capture is not "
              "shown. Please check the channels.");
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_FALSE(scope.display.valid_data);
    EXPECT_TRUE(run_until([&] { return count_writes(0x230007, 0) >= 1; }, 2000));
}
