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
    scope.setup.Text3 = "2049";
    scope.acquisition.Command6_Click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, capture_too_long_text_en);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_TRUE(sent().empty());

    // A ticked channel showing "Null" adds nothing: no size, no start, no message.
    ch(2).enabled = false;
    ch(0).enabled = true;
    scope.setup.select_object(0, 0);
    scope.acquisition.Command6_Click();
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(sink.messages.size(), 1u);

    ch(2).enabled = true;
    scope.setup.Text3 = "2048";
    // Another long activity holds the link: refused with a message.
    st.bulk_mode = 3;
    scope.acquisition.Command6_Click();
    EXPECT_EQ(scope.capture.scope_state, 0);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, other_activity_text_en);
    st.bulk_mode = 0;
    scope.acquisition.Command6_Click();
    EXPECT_EQ(scope.capture.scope_state, 1);
    EXPECT_EQ(scope.acquisition.start_caption(), "Sampling");
    EXPECT_EQ(writes_of(sent(), 0x230007, 1), 1);
    EXPECT_EQ(st.scope_phase, 1);
    EXPECT_EQ(st.poll_state, poll_scope);
    // With nothing ticked and no count the running capture can still be stopped.
    ch(2).enabled = false;
    scope.setup.Text3 = "0";
    scope.acquisition.Command6_Click();
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(scope.acquisition.start_caption(), "Start");
    EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);
    EXPECT_EQ(st.scope_phase, 0);
}

TEST_F(ScopeCaptureTest, UploadSegmentsFillTheBufferWithProgressThatStopsAt100) {
    ch(0).enabled = true;  // int16
    scope.setup.Text3 = "2";
    scope.acquisition.Command7_Click();  // Reread: upload without arming
    EXPECT_EQ(st.scope_phase, 5);
    EXPECT_TRUE(sent().empty());
    scope.acquisition.next_request();
    const auto init = sent();
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].command, 0x40);
    EXPECT_EQ(init[0].key, 0x230010);

    EXPECT_EQ(answer(0x41, 0x230010, 11), Take::end_tick);
    EXPECT_EQ(st.scope_phase, 6);
    EXPECT_EQ(link.str_read_step, 1);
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
    EXPECT_EQ(st.scope_phase, 0);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_EQ(writes_of(sent(), 0x230007, 0), 1);  // the stop after the upload
    EXPECT_EQ(ch(0).samples[0], 0x0201);
    EXPECT_TRUE(scope.display.valid_data);
}

TEST_F(ScopeCaptureTest, ACaptureTheUserDidNotStartIsShownButNeverStoppedOrReArmed) {
    ch(0).enabled = true;
    scope.acquisition.single = false;
    answer(0x4F, 0x230007, 3);
    EXPECT_EQ(st.scope_phase, 4);
    answer(0x4F, 0x230007, 0);
    EXPECT_EQ(st.scope_phase, 5);
    answer(0x41, 0x230010, 2);
    link.rx_data = {0x0B, 0x34, 0x12, 0, 0, 0, 0, 0};
    scope.acquisition.take_answer(0);
    EXPECT_EQ(scope.capture.scope_raw_count[1], 2);
    EXPECT_EQ(st.scope_phase, 0);
    EXPECT_EQ(scope.capture.scope_state, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(ScopeCaptureTest, SettingsPassesThenStatePollsInBurstsHandTheLinkOver) {
    st.poll_state = poll_scope;
    for (int i = 0; i < 3 * 15; ++i) scope.acquisition.next_request();
    const auto reads = sent();
    ASSERT_EQ(reads.size(), 45u);
    EXPECT_EQ(reads[0].key, 0x230001);
    EXPECT_EQ(reads[14].key, 0x23000F);
    EXPECT_EQ(reads[15].key, 0x230001);
    EXPECT_EQ(st.Com_Change, 1);  // pages next
    EXPECT_EQ(st.poll_state, poll_identity);

    // Import mode reads no settings.
    scope.capture.scope_mode = 1;
    st.Com_Change = 0;
    st.poll_state = poll_scope;
    scope.acquisition.next_request();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(st.Com_Change, 1);
    scope.capture.scope_mode = 0;

    st.scope_phase = 2;
    st.Com_Change = 0;
    st.poll_state = poll_scope;
    for (int i = 0; i < 13; ++i) scope.acquisition.next_request();
    EXPECT_EQ(sent().size(), 12u);
    EXPECT_EQ(st.Com_Change, 1);
    EXPECT_EQ(scope.capture.scope_waiting_times, 0);
}

}  // namespace
