// The link scheduler tick by tick against a drive in memory.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "fake_serial_port.h"
#include "link/dio_functions.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "no_page_open.h"
#include "platform/clock.h"
#include "scripted_drive.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Builds the identity list's keys, each one an address with its low size byte dropped, in the
// order the background cycle requests them.
std::vector<std::int32_t> identity_keys() {
    std::vector<std::int32_t> keys;
    for (std::int32_t a : BackgroundCycle::identity_ods) keys.push_back(key_of_address(a));
    return keys;
}

// Host that counts Communication calls and link-loss fresh marks, and lets a test set capture and
// scope visibility. stop_capture_ui clears capture, so a test can see that the scheduler asked for
// the stop.
struct RecordingHost : LinkHost {
    int communications = 0;
    bool capture = false;
    bool scope_open = false;
    int fresh_marks = 0;
    void Communication() override { ++communications; }
    bool capture_running() const override { return capture; }
    void stop_capture_ui() override { capture = false; }
    bool scope_visible() const override { return scope_open; }
    void mark_all_must_fresh() override { ++fresh_marks; }
};

struct CountingActivity : Activity {
    DriveLink* link = nullptr;
    std::int32_t address = 0;
    int requests = 0;
    std::vector<std::int32_t> answers;
    Take result = Take::next_stage;
    void next_request() override {
        ++requests;
        // A request is sent only when both a link and a nonzero address are set, so address 0
        // makes a send tick send nothing.
        if (link && address) link->sendata2(address, 0, 1);
    }
    Take take_answer(std::int32_t key) override {
        answers.push_back(key);
        return result;
    }
};

// Members are built in declaration order: link needs port, st needs refs, sched needs link, st and
// live, and scoped installs mc so sleeps are recorded rather than taken.
struct Rig : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    LiveStatus live;
    LinkScheduler sched{link, st, live};
    RecordingHost host;
    ManualClock mc;
    ScopedClock scoped{mc};
    ScriptedDrive drive{port};

    void SetUp() override {
        port.open();
        sched.set_host(&host);
        // Known reference values so the identity list can finish.
        drive.values = {{0x641003, 10000}, {0x651003, 3000}, {0x60F613, 5},
                        {0x60F611, 6},     {0x304007, 7},    {0x1F5601, 0x1A2B}};
        // These three objects are marked four bytes wide in the scripted drive's answers.
        for (std::int32_t k : {0x641003, 0x304007, 0x1F5601}) drive.sizes[k] = 4;
    }
    void ticks(int n) {
        // Ticks alternate between a send half and a receive half, so one request and its answer
        // take two ticks. That is why the counts below are written as 2 * n.
        for (int i = 0; i < n; ++i) sched.tick();
    }
    // Page polling by `page`, which reads `address` on every send tick.
    void poll_with(CountingActivity& page, std::int32_t address) {
        page.link = &link;
        page.address = address;
        sched.set_page(&page);
        // Hands the send half to page polling, so the next send tick calls page.next_request.
        st.hand_to_pages(st.poll_page);
    }
};

}  // namespace

TEST_F(Rig, IdentityListRunsTwiceThenTheMonitorList) {
    // Two identity passes of 8 requests and one monitor pass of 26, at two ticks per request.
    ticks(2 * 16 + 2 * 26);
    const std::vector<std::int32_t> identity = identity_keys();
    ASSERT_GE(drive.requests.size(), 16u + 26u);
    EXPECT_EQ(std::vector<std::int32_t>(drive.requests.begin(), drive.requests.begin() + 8),
              identity);
    EXPECT_EQ(std::vector<std::int32_t>(drive.requests.begin() + 8, drive.requests.begin() + 16),
              identity);
    // The monitor list begins with 0x260501 and then 0x260504.
    EXPECT_EQ(drive.requests[16], 0x260501);
    EXPECT_EQ(drive.requests[17], 0x260504);
    EXPECT_EQ(st.poll_state, poll_monitor);
    EXPECT_EQ(st.ref_values.get(RefToken::ref_64100320), 10000);
    EXPECT_EQ(st.ref_values.get(RefToken::ref_65100310), 3000);
    EXPECT_TRUE(st.ref_values.is_known(RefToken::ref_30400710));
    // The checksum value 0x1A2B shows as the upper-case hex label "1A2B".
    EXPECT_EQ(live.fw_crc_label, "1A2B");
    EXPECT_EQ(st.no_response_cnts, 0);
}

TEST_F(Rig, MonitorPassEndsFourIdleTicksAfterItsLastRequestAndHandsOverToPages) {
    st.poll_state = poll_monitor;
    ticks(2 * 26);
    EXPECT_EQ(drive.requests.size(), 26u);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    ticks(2 * 3);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    // The monitor pass keeps the send half for four idle send ticks after its 26th request. Only
    // the fourth tick hands over to pages, leaving entry 1 and poll_identity.
    ticks(2);  // fourth idle send tick
    EXPECT_EQ(st.send_half_owner(), SendHalf::page_polling);
    EXPECT_EQ(st.entry(), 1);
    EXPECT_EQ(st.poll_state, poll_identity);
    EXPECT_EQ(st.no_response_cnts, 0);  // idle ticks are not silence
}

TEST_F(Rig, MonitorPassGoesToTheScopeWhileItsWindowIsOpenAndRepeatsOnRequest) {
    st.poll_state = poll_monitor;
    // A monitor_repeat of -1 runs one more monitor pass. Afterwards it reads 0 and the entry is
    // rewound to 0.
    st.monitor_repeat = -1;
    ticks(2 * 30);
    EXPECT_EQ(st.poll_state, poll_monitor);
    EXPECT_EQ(st.monitor_repeat, 0);
    EXPECT_EQ(st.entry(), 0);
    // With the scope window open, the next pass ends in poll_scope, and the background cycle keeps
    // the send half instead of handing it to pages.
    host.scope_open = true;
    ticks(2 * 30);
    EXPECT_EQ(st.poll_state, poll_scope);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
}

TEST_F(Rig, AChecksumTheDriveNeverGivesIsGivenUpAfterTwoPasses) {
    // The drive answers this object with an abort. After two identity passes the label is cleared
    // and fw_crc_known is set, so the list still moves on to monitoring.
    drive.aborted = {0x1F5601};
    live.fw_crc_label = "old";
    ticks(2 * 8);
    EXPECT_EQ(st.poll_state, poll_identity);
    ticks(2 * 8);
    EXPECT_EQ(st.poll_state, poll_monitor);
    EXPECT_TRUE(live.fw_crc_label.isEmpty());
    EXPECT_TRUE(st.fw_crc_known);
}

TEST_F(Rig, AReferenceObjectTheDriveNeverAnswersIsGivenUpAfterTwoPasses) {
    drive.aborted = {0x60F613};
    ticks(2 * 16);
    EXPECT_EQ(st.poll_state, poll_monitor);
    EXPECT_FALSE(st.ref_values.is_known(RefToken::ref_60F61310));
    EXPECT_TRUE(st.ref_values.is_known(RefToken::ref_64100320));
}

TEST_F(Rig, ErrorWordsDriveTheLampsAndTheToolbar) {
    // Worked example: bits 0 and 2 of 0x0005 light lamps 0 and 2 red, and bit 15 of the second
    // word 0x8000 lights lamp 16 + 15 = 31. Lamps 1 and 16 stay green.
    drive.values[0x260100] = 0x0005;
    drive.values[0x260200] = 0x8000;
    // Four ticks cover the first two identity requests, which read these two error words.
    ticks(4);
    EXPECT_EQ(live.error_picture(), ErrorPicture::errorred);
    EXPECT_EQ(live.error_labels[0], "0005");
    EXPECT_EQ(live.error_labels[1], "8000");
    EXPECT_EQ(live.error_lamps[0], Lamp::red);
    EXPECT_EQ(live.error_lamps[1], Lamp::green);
    EXPECT_EQ(live.error_lamps[2], Lamp::red);
    EXPECT_EQ(live.error_lamps[31], Lamp::red);
    EXPECT_EQ(live.error_lamps[16], Lamp::green);
    drive.values[0x260100] = 0;
    // Rewinding the entry to 0 makes the next send re-read the first error word, now 0, which
    // turns the picture green.
    st.set_entry(0);
    ticks(2);
    EXPECT_EQ(live.error_picture(), ErrorPicture::errorgreen);
    EXPECT_EQ(live.error_labels[0], "0000");
}

namespace {
// Two input groups: codes 0x0001, 0x0002 (group 0) and 0x1001 (group 1).
struct TwoGroups : DioFunctions {
    int group_count(bool) const override { return 2; }
    std::int32_t group_last_code(bool, int g) const override { return g == 1 ? 0x0002 : 0x1001; }
    // First entries 0, 2 and 3 mean group 0 holds entries 0 and 1 (codes 1 and 2), and group 1
    // holds entry 2 (code 0x1001).
    int group_first_entry(bool, int g) const override { return g == 0 ? 0 : g == 1 ? 2 : 3; }
    std::int32_t entry_code(bool, int j) const override { return j == 0 ? 1 : j == 1 ? 2 : 0x1001; }
    QString entry_caption(bool, int j) const override {
        return QStringList{"Enable", "Reset", "Home"}[j];
    }
};
}  // namespace

TEST_F(Rig, MonitorWordsBecomeIoStatesFunctionNamesAndMasks) {
    TwoGroups groups;
    sched.background().set_dio_functions(&groups);
    st.poll_state = poll_monitor;
    // 0x0105 has bits 0, 2 and 8 set, so rows 0 and 2 simulate and row 1 does not. dinData holds
    // the raw word, 0x0105 = 261.
    drive.values[0x201002] = 0x0105;   // input simulate
    // Output bit 0 lands on row 8, the first output row, while row 9 stays not real.
    drive.values[0x201014] = 0x0001;   // output real states
    // Bits 0 and 1 give codes 1 and 2, whose captions are joined with '+' into "Enable+Reset".
    drive.values[0x201003] = 0x0003;   // DIN1 functions
    drive.values[0x201004] = 0x8000;   // DIN2: group found, but the mask matches nothing
    drive.values[0x201005] = 0x7FFFF;  // DIN3: no group, text kept
    // 0x0011 has bits 0 and 4 set, which tick mask boxes 0 and 4 and leave box 1 clear.
    drive.values[0x260501] = 0x0011;
    live.io_rows[2].text = "kept";
    ticks(2 * 26);
    EXPECT_TRUE(live.io_rows[0].simulate);
    EXPECT_FALSE(live.io_rows[1].simulate);
    EXPECT_TRUE(live.io_rows[2].simulate);
    EXPECT_EQ(live.dinData, 261);
    EXPECT_TRUE(live.io_rows[8].real);
    EXPECT_FALSE(live.io_rows[9].real);
    EXPECT_EQ(live.io_rows[0].text, "Enable+Reset");
    EXPECT_EQ(live.io_rows[1].text, "");
    EXPECT_EQ(live.io_rows[2].text, "kept");
    EXPECT_EQ(live.din_func_words[2], 0xFFFF);  // only 16 bits are read
    EXPECT_TRUE(live.mask_boxes[0]);
    EXPECT_TRUE(live.mask_boxes[4]);
    EXPECT_FALSE(live.mask_boxes[1]);
}

TEST_F(Rig, SilenceLadderCountsRequestsPausesAfterThe200thAndLosesTheLinkAfterThe350th) {
    // The background cycle has idle send ticks between its passes, and so has page polling with
    // no page open, which hands the send half straight back: only requests count.
    NoPageOpen no_page(st);
    sched.set_page(&no_page);
    drive.silent = true;
    std::size_t requests_at_pause = 0;
    std::size_t requests_at_loss = 0;
    // Runs until the first link loss. It notes how many requests and writes had gone out when the
    // single 150 ms pause sleep appeared, and again when Communication was first called.
    for (int i = 0; i < 2000 && host.communications == 0; ++i) {
        sched.tick();
        const std::size_t sent = drive.requests.size() + drive.writes.size();
        if (!requests_at_pause && std::count(mc.sleeps.begin(), mc.sleeps.end(), 150) == 1)
            requests_at_pause = sent;
        if (host.communications == 1) requests_at_loss = sent;
    }
    EXPECT_EQ(requests_at_pause, 200u);
    EXPECT_EQ(requests_at_loss, 350u);
    EXPECT_EQ(st.no_response_cnts, 350);
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_EQ(std::count(mc.sleeps.begin(), mc.sleeps.end(), 150), 1);
    // The count is not reset by the loss: the next unanswered request meets the limit again.
    link.sendata2(0x26010002, 0, 1);
    ticks(2);
    EXPECT_EQ(host.communications, 2);
    drive.silent = false;
    link.sendata2(0x26010002, 0, 1);
    ticks(2);
    // One answered request brings the count back to 0.
    EXPECT_EQ(st.no_response_cnts, 0);
}

TEST_F(Rig, OneLostAnswerIsCountedOnceNotForEver) {
    // A page that sends one request, loses its answer, then has nothing more to send.
    CountingActivity page;
    poll_with(page, 0x26010002);
    drive.silent = true;
    ticks(2);
    EXPECT_EQ(st.no_response_cnts, 1);
    // With address 0 the page stops sending, and 1600 idle ticks afterwards must leave the single
    // lost answer counted once.
    page.address = 0;
    drive.silent = false;
    ticks(2 * 800);
    EXPECT_EQ(st.no_response_cnts, 1);
    EXPECT_EQ(host.communications, 0);
    EXPECT_EQ(std::count(mc.sleeps.begin(), mc.sleeps.end(), 150), 0);
}

TEST_F(Rig, ASendTickWaitsWhileTheLastRequestIsStillLeavingThePort) {
    // A slow line: the bytes of earlier requests are still on their way out.
    port.out_pending = 7;
    ticks(2 * 3);
    EXPECT_TRUE(drive.requests.empty());
    EXPECT_EQ(st.no_response_cnts, 0);  // nothing sent, so nothing awaited
    port.out_pending = 0;
    ticks(2 * 8);
    // The cycle goes on where it was, one request per send tick, in its order.
    const std::vector<std::int32_t> identity = identity_keys();
    EXPECT_EQ(drive.requests, identity);
    EXPECT_EQ(st.no_response_cnts, 0);
}

TEST_F(Rig, LinkLossDuringACaptureStopsIt) {
    drive.silent = true;
    // A silent drive during a running capture: link loss must stop the capture UI and return the
    // scope phase and the upload step to idle.
    st.Comm_Over_Time_Cnts = 3;
    host.capture = true;
    st.scope_phase = ScopePhase::segments_arriving;
    link.str_read_step = UploadStep::expect_toggle1;
    ticks(6);
    EXPECT_FALSE(host.capture);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
}

TEST_F(Rig, IdleTicksWithNothingOutstandingAreNotSilence) {
    // Page polling with no page set sends nothing, so 400 rounds of idle ticks must neither count
    // silence nor lose the link.
    st.hand_to_pages(st.poll_page);  // page polling with no page to poll: nothing is sent
    ticks(2 * 400);
    EXPECT_EQ(st.no_response_cnts, 0);
    EXPECT_EQ(host.communications, 0);
}

TEST_F(Rig, TheFirstUploadAnswerForTheObjectWrittenLastIsDropped) {
    CountingActivity page;
    sched.set_page(&page);
    st.hand_to_pages(st.poll_page);
    // A write records its address as last_write_index. The read of the same object that follows
    // has its first 0x4F answer dropped, which also resets the index to -1.
    link.sendata2(0x23000B01, 1, 0);  // write: its 0x60 answer passes the filter
    ticks(2);
    EXPECT_EQ(page.answers, (std::vector<std::int32_t>{0x23000B}));
    link.sendata2(0x23000B01, 0, 1);  // read: the first 0x4F answer is dropped
    ticks(2);
    EXPECT_EQ(page.answers.size(), 1u);
    EXPECT_EQ(link.last_write_index, -1);
    link.sendata2(0x23000B01, 0, 1);
    ticks(2);
    EXPECT_EQ(page.answers.size(), 2u);
}

TEST_F(Rig, TheFilterAtMinusOneDropsObjectZeroAndNegativeAddressesNeverMatch) {
    CountingActivity page;
    sched.set_page(&page);
    st.hand_to_pages(st.poll_page);
    // At -1, an answer for object 0 is dropped. 0xA0010002 is negative as an int32, so even as the
    // last write it never matches and its answer gets through.
    link.last_write_index = -1;
    link.sendata2(0x00000002, 0, 1);
    ticks(2);
    EXPECT_TRUE(page.answers.empty());
    link.last_write_index = static_cast<std::int32_t>(0xA0010002);
    link.sendata2(static_cast<std::int32_t>(0xA0010002), 0, 1);
    ticks(2);
    EXPECT_EQ(page.answers.size(), 1u);
}

TEST_F(Rig, EchoedReadRequestsArePassedOverWhilePagesArePolled) {
    CountingActivity page;
    poll_with(page, 0x60400002);
    // Prepends a copy of the request to the drive's answer, as an echoing line would; only the
    // real answer's key should reach the page.
    port.on_poll = [&](FakeSerialPort& p) {
        // The line echoes each request before the drive answers it.
        QByteArray req = p.tx;
        drive.serve();
        p.rx.prepend(req);
    };
    ticks(2);
    EXPECT_EQ(page.answers, (std::vector<std::int32_t>{0x604000}));
}

TEST_F(Rig, ANestedTickReturnsAtOnce) {
    // A timer1_in of -1 marks a tick already running. The nested tick must return without sending
    // and without touching sendmod or timer1_in.
    st.timer1_in = -1;
    st.sendmod = TickHalf::send;
    ticks(1);
    EXPECT_TRUE(drive.requests.empty());
    EXPECT_EQ(st.sendmod, TickHalf::send);
    EXPECT_EQ(st.timer1_in, -1);
}

TEST_F(Rig, BulkTransferStartsAfterThreeFlushTicks) {
    CountingActivity bulk;
    sched.set_bulk(&bulk);
    st.bulk_mode = bulk_config_write;
    // The first three ticks of bulk mode flush pending output and send nothing; the fourth calls
    // the bulk job's next_request.
    port.out_pending = 5;
    ticks(3);
    EXPECT_EQ(bulk.requests, 0);
    EXPECT_EQ(port.out_pending, 0);
    ticks(1);
    EXPECT_EQ(bulk.requests, 1);
}

TEST_F(Rig, SweepWarmsUpThenReceivesAtMostThreeTicksInARow) {
    CountingActivity sweep;
    sched.set_sweep(&sweep);
    st.tuner_active = SweepState::running;
    // Three warm-up ticks move the tuner to write_start_frequency without any request.
    ticks(3);
    EXPECT_EQ(st.tuner_step, TunerStep::write_start_frequency);
    EXPECT_EQ(sweep.requests, 0);
    st.tuner_step = TunerStep::write_buffer_address;
    // Four answers waiting at a send tick.
    for (int i = 0; i < 4; ++i) {
        // Four 0x43 answers for address 0x30400504 (key 0x304005) carrying values 0 to 3. Three
        // receive ticks take three of them, and the next tick sends.
        SdoFrame f = make_frame(127, make_sdo(0x43, 0x30400504, i));
        port.rx.append(reinterpret_cast<const char*>(f.data()), 10);
    }
    st.sendmod = TickHalf::send;
    ticks(3);
    EXPECT_EQ(sweep.answers.size(), 3u);
    EXPECT_EQ(sweep.requests, 0);
    ticks(1);
    EXPECT_EQ(sweep.requests, 1);
}

TEST_F(Rig, ReReadResetStartsTheIdentityListAgain) {
    ticks(2 * 16);
    st.hand_to_pages(st.poll_page);
    st.page_rounds = 2;
    st.no_response_cnts = 9;
    // Re-reading must mark all values as needing a fresh read, take the send half back for the
    // identity list, and clear the known checksum and reference values, the page rounds and the
    // silence count.
    sched.re_read_reset();
    EXPECT_EQ(host.fresh_marks, 1);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    EXPECT_EQ(st.poll_state, poll_identity);
    EXPECT_FALSE(st.fw_crc_known);
    EXPECT_FALSE(st.ref_values.is_known(RefToken::ref_64100320));
    EXPECT_EQ(st.page_rounds, 0);
    EXPECT_EQ(st.no_response_cnts, 0);
}

TEST_F(Rig, ADeviceErrorStopsTheTimerAndLeavesThePortOpen) {
    int errors = 0;
    // The device_error signal fires once, the timer stops, the port stays open and timer1_in
    // returns to 0.
    QObject::connect(&sched, &LinkScheduler::device_error, [&] { ++errors; });
    sched.set_timer_enabled(true);
    port.device_error = comm_device_error;
    ticks(1);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(sched.timer_enabled());
    EXPECT_TRUE(port.is_open());
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_EQ(st.timer1_in, 0);
}
