// The Start/Stop checks and the capture exchange tick by tick, without a drive.
#include "scope_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

using ScopeCaptureTest = ScopeFixture;

int writes_of(const std::vector<SentFrame>& frames, std::int32_t key, std::uint32_t data) {
    int n = 0;
    for (const SentFrame& f : frames) n += f.command == 0x2F && f.key == key && f.data == data;
    return n;
}

TEST_F(ScopeCaptureTest, StartChecksTheSizeAndStopAlwaysWorks) {
    // CH3 shows a 32-bit object: 2049 samples would need 8196 bytes.
    ch(2).enabled = true;
    scope.setup.sample_count_text = "2049";
    scope.acquisition.start_or_stop();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, capture_too_long_text_en);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_TRUE(sent().empty());

    // A ticked channel showing "Null" adds nothing: no size, no start, no message.
    ch(2).enabled = false;
    ch(0).enabled = true;
    scope.setup.select_object(0, 0);
    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(sink.messages.size(), 1u);

    ch(2).enabled = true;
    scope.setup.sample_count_text = "2048";
    // Another long activity holds the link: refused with a message.
    st.bulk_mode = bulk_table_read;
    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.capture.scope_state, 0);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, other_activity_text_en);
    st.bulk_mode = bulk_none;
    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.capture.scope_state, 1);
    EXPECT_EQ(scope.acquisition.start_caption(), "Sampling");
    EXPECT_EQ(writes_of(sent(), 0x230007, 1), 1);
    EXPECT_EQ(st.scope_phase, ScopePhase::armed);
    EXPECT_EQ(st.poll_state, poll_scope);
    // With nothing ticked and no count the running capture can still be stopped.
    ch(2).enabled = false;
    scope.setup.sample_count_text = "0";
    scope.acquisition.start_or_stop();
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
}

TEST_F(ScopeCaptureTest, UploadSegmentsFillTheBufferWithProgressThatStopsAt100) {
    ch(0).enabled = true;  // int16
    scope.setup.sample_count_text = "2";
    scope.acquisition.reread();  // Reread: upload without arming
    EXPECT_EQ(st.scope_phase, ScopePhase::upload_requested);
    EXPECT_TRUE(sent().empty());
    scope.acquisition.next_request();
    const auto init = sent();
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].command, 0x40);
    EXPECT_EQ(init[0].key, 0x230010);

    // The drive announces the 4 bytes expected but sends 11.
    EXPECT_EQ(answer(0x41, 0x230010, 4), Take::end_tick);
    EXPECT_EQ(st.scope_phase, ScopePhase::segments_arriving);
    EXPECT_EQ(link.str_read_step, UploadStep::expect_toggle0);
    // 7 bytes (more follow), a repeated toggle passed over, then the last 4 of 11.
    link.rx_data = {0x00, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(scope.acquisition.take_answer(0), Take::end_tick);
    EXPECT_EQ(scope.capture.progress, 100);  // 7 of the 4 bytes expected
    link.rx_data = {0x00, 9, 9, 9, 9, 9, 9, 9};
    scope.acquisition.take_answer(0);
    EXPECT_EQ(scope.capture.scope_raw_count[0], 7);
    link.rx_data = {0x17, 8, 9, 10, 11, 0, 0, 0};
    scope.acquisition.take_answer(0);
    EXPECT_EQ(scope.capture.scope_raw_count[1], 11);
    EXPECT_EQ(scope.capture.scope_raw[10], 11);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);  // the stop after the upload
    EXPECT_EQ(ch(0).samples[0], 0x0201);
    EXPECT_TRUE(scope.display.valid_data);
}

TEST_F(ScopeCaptureTest, ACaptureTheUserDidNotStartIsShownButNeverStoppedOrReArmed) {
    ch(0).enabled = true;
    scope.acquisition.single = false;
    answer(0x4F, 0x230007, 3);
    EXPECT_EQ(st.scope_phase, ScopePhase::drive_finished);
    answer(0x4F, 0x230007, 0);
    EXPECT_EQ(st.scope_phase, ScopePhase::upload_requested);
    answer(0x41, 0x230010, 2);
    link.rx_data = {0x0B, 0x34, 0x12, 0, 0, 0, 0, 0};
    scope.acquisition.take_answer(0);
    EXPECT_EQ(scope.capture.scope_raw_count[1], 2);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_TRUE(sent().empty());
}

// The drive's refusals: each ends the capture with its message, the button back at Start, and
// nothing uploaded or drawn.
TEST_F(ScopeCaptureTest, ARefusedStartEndsWithAMessageAndUploadsNothing) {
    ch(0).enabled = true;  // int16
    scope.setup.sample_count_text = "2";
    scope.acquisition.start_or_stop();
    ASSERT_EQ(st.scope_phase, ScopePhase::armed);
    ASSERT_EQ(writes_of(sent(), 0x230007, 1), 1);
    answer(0x80, 0x230007, 0x08000000);  // the arming write refused
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "The drive refused to start the capture.");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    // The state poll already on its way finds nothing armed: no upload follows.
    answer(0x4F, 0x230007, 0);
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    for (int i = 0; i < 20; ++i) scope.acquisition.next_request();
    for (const SentFrame& f : sent()) EXPECT_NE(f.key, 0x230010);
    EXPECT_FALSE(scope.display.valid_data);

    // Once the drive reports the capture, a refused state poll only leaves it waiting.
    sink.messages.clear();
    scope.acquisition.start_or_stop();
    answer(0x4F, 0x230007, 1);
    ASSERT_EQ(st.scope_phase, ScopePhase::drive_waiting);
    answer(0x80, 0x230007, 0x08000000);
    EXPECT_EQ(st.scope_phase, ScopePhase::drive_waiting);
    EXPECT_EQ(scope.capture.scope_state, 1);
    EXPECT_TRUE(sink.messages.empty());

    // In Chinese.
    scope.acquisition.start_or_stop();  // stop
    cur_lang = 0;
    scope.acquisition.start_or_stop();
    answer(0x80, 0x230007, 0x08000000);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QString::fromUtf8("驱动器拒绝开始采集!"));
    EXPECT_EQ(sink.messages[0].title, QString::fromUtf8("提示"));
    cur_lang = 1;
}

TEST_F(ScopeCaptureTest, TenRefusedUploadsInARowEndTheCapture) {
    ch(0).enabled = true;
    scope.setup.sample_count_text = "2";
    scope.acquisition.reread();  // upload without arming
    ASSERT_EQ(st.scope_phase, ScopePhase::upload_requested);
    const auto refuse = [&] {
        scope.acquisition.next_request();
        answer(0x80, 0x230010, 0x08000000);
    };
    // Nine refusals, an accepted upload answer, nine more during the segments: still running.
    for (int i = 0; i < 9; ++i) refuse();
    EXPECT_EQ(st.scope_phase, ScopePhase::upload_requested);
    answer(0x41, 0x230010, 4);
    ASSERT_EQ(st.scope_phase, ScopePhase::segments_arriving);
    for (int i = 0; i < 9; ++i) refuse();
    EXPECT_EQ(st.scope_phase, ScopePhase::segments_arriving);
    EXPECT_EQ(scope.capture.scope_state, 1);
    EXPECT_TRUE(sink.messages.empty());
    sent();
    // The tenth in a row ends it: Stop is written, nothing drawn.
    refuse();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "The drive refused the capture upload; the capture has ended.");
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(st.scope_phase, ScopePhase::idle);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);
    EXPECT_FALSE(scope.display.valid_data);
    // A new start counts afresh.
    scope.acquisition.reread();
    for (int i = 0; i < 9; ++i) refuse();
    EXPECT_EQ(scope.capture.scope_state, 1);
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(ScopeCaptureTest, AnUploadLongerOrShorterThanTheChannelsNeedIsNotDrawn) {
    // CH1 int16 and CH3 int32: 6 bytes a sample, 3 samples.
    ch(0).enabled = true;
    ch(2).enabled = true;
    scope.setup.sample_count_text = "3";
    for (std::uint32_t announced : {15u, 21u}) {
        sink.messages.clear();
        scope.acquisition.reread();
        ASSERT_EQ(scope.capture.bytes_per_sample, 6);
        sent();
        EXPECT_EQ(answer(0x41, 0x230010, announced), Take::end_tick);
        ASSERT_EQ(sink.messages.size(), 1u) << announced;
        EXPECT_EQ(sink.messages[0].text,
                  QString("The drive sends %1 bytes, the ticked channels need 18: the capture is "
                          "not shown. Please check the channels.")
                      .arg(announced));
        EXPECT_EQ(scope.capture.scope_state, 0);
        EXPECT_EQ(st.scope_phase, ScopePhase::idle);
        EXPECT_EQ(link.str_read_step, UploadStep::idle);
        EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);
        // No segment is asked for.
        scope.acquisition.next_request();
        for (const SentFrame& f : sent()) EXPECT_NE(f.key, 0x230010);
        EXPECT_FALSE(scope.display.valid_data);
    }
    // The length the channels need is uploaded and drawn.
    scope.acquisition.reread();
    answer(0x41, 0x230010, 18);
    EXPECT_EQ(st.scope_phase, ScopePhase::segments_arriving);
}

TEST_F(ScopeCaptureTest, SettingsPassesThenStatePollsInBurstsHandTheLinkOver) {
    st.poll_state = poll_scope;
    for (int i = 0; i < 3 * 15; ++i) scope.acquisition.next_request();
    const auto reads = sent();
    ASSERT_EQ(reads.size(), 45u);
    EXPECT_EQ(reads[0].key, 0x230001);
    EXPECT_EQ(reads[14].key, 0x23000F);
    EXPECT_EQ(reads[15].key, 0x230001);
    EXPECT_EQ(st.send_half_owner(), SendHalf::page_polling);  // pages next
    EXPECT_EQ(st.poll_state, poll_identity);

    // Import mode reads no settings.
    scope.capture.scope_mode = 1;
    st.hand_to_background(poll_scope);
    scope.acquisition.next_request();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(st.send_half_owner(), SendHalf::page_polling);
    scope.capture.scope_mode = 0;

    st.scope_phase = ScopePhase::drive_waiting;
    st.hand_to_background(poll_scope);
    for (int i = 0; i < 13; ++i) scope.acquisition.next_request();
    EXPECT_EQ(sent().size(), 12u);
    EXPECT_EQ(st.send_half_owner(), SendHalf::page_polling);
    EXPECT_EQ(scope.capture.scope_waiting_times, 0);
}

}  // namespace
