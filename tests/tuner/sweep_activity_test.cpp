// The sweep's steps one answer at a time: what each step sends, which answers move it on, how the
// buffer words are decoded, and how it ends.
#include "tuner/sweep_activity.h"

#include <gtest/gtest.h>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/clock.h"

using namespace tavro;
using tavro::testing::FakeSerialPort;

namespace {

// A request decoded from a sent frame: command byte, object key as index times 256 plus subindex,
// and 32-bit value.
struct Request {
    std::uint8_t command;
    std::int32_t key;
    std::int32_t value;
    bool operator==(const Request&) const = default;
};

struct SweepSteps : ::testing::Test {
    // The manual clock is installed for the whole fixture, so time moves only when a test advances
    // it.
    ManualClock clock;
    ScopedClock scoped{clock};
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    // LinkState carries tuner_step and tuner_active, which the tests read and set to steer the
    // sweep. It is built over refs.
    LinkState st{refs};
    SweepActivity sweep{link, st};
    int finished = 0;
    SweepData result;
    std::vector<std::int32_t> refused;

    // The port must be open for frames to reach tx. The callbacks count finished sweeps, keep the
    // last data and collect refused keys.
    void SetUp() override {
        port.open();
        sweep.on_finished = [this](const SweepData& d) {
            ++finished;
            result = d;
        };
        sweep.on_refused = [this](std::int32_t key) { refused.push_back(key); };
    }
    // Arms and skips the warm-up, as the scheduler's first three ticks do.
    void arm(std::int16_t points) {
        // The settings are start, end, step, the value later written to 0x60F910, and the point
        // count. The end is 10 + 5 * (points - 1), for example 20 for 3 points. Setting the step
        // directly skips the warm-up ticks.
        SweepSettings s{10, static_cast<std::int16_t>(10 + 5 * (points - 1)), 5, 100, points};
        sweep.arm(s);
        st.tuner_step = TunerStep::write_start_frequency;
    }
    // Each call must produce exactly one 10-byte frame. Byte 1 is the command, bytes 2 and 3 the
    // index low byte first, byte 4 the subindex, and bytes 5 to 8 the value low byte first. The
    // top byte is widened unsigned so the shift by 24 does not overflow int; for example 0x2B 02
    // 40 30 ... decodes as key 0x304002.
    Request send() {
        port.tx.clear();
        sweep.sweep_next_request();
        EXPECT_EQ(port.tx.size(), 10);
        const auto* b = reinterpret_cast<const std::uint8_t*>(port.tx.constData());
        return {b[1], (b[3] << 16) | (b[2] << 8) | b[4],
                static_cast<std::int32_t>(b[5] | (b[6] << 8) | (b[7] << 16) |
                                          (static_cast<std::uint32_t>(b[8]) << 24))};
    }
    // Feeds an answer straight to the sweep, bypassing the port. Data bytes run low first, and
    // unused ones are zero.
    void answer(std::uint8_t command, std::int32_t key, std::uint8_t d0 = 0, std::uint8_t d1 = 0,
                std::uint8_t d2 = 0, std::uint8_t d3 = 0) {
        sweep.sweep_take_answer(command, key, d0, d1, d2, d3);
    }
    // Steps 3 to 13 answered as a willing drive would.
    void through_parameters() {
        for (std::int32_t key : {0x304002, 0x304003, 0x304004, 0x60F910, 0x304001})
            answer(0x60, key);
        answer(0x4F, 0x304001, 0);
        answer(0x4F, 0x30400A, 4);
        answer(0x43, 0x641003, 0x10, 0x27);
        answer(0x4B, 0x651003, 0x2C, 0x01);
        answer(0x4B, 0x60F901, 0xF4, 0x01);
        answer(0x4B, 0x60F902, 50);
        ASSERT_EQ(st.tuner_step, TunerStep::write_buffer_address);
    }
};

TEST_F(SweepSteps, SettingStepsWriteTheSettingsAndWaitForTheDrive) {
    arm(3);
    // With three points the end frequency is 20. 14 is the value written to 0x3040:01 to start the
    // sweep.
    const Request expected[] = {{0x2B, 0x304002, 10},
                                {0x2B, 0x304003, 20},
                                {0x2B, 0x304004, 5},
                                {0x2B, 0x60F910, 100},
                                {0x2F, 0x304001, 14}};
    for (const Request& r : expected) {
        EXPECT_EQ(send(), r);
        // An abort, a wrong command and another object are dropped: the same request again.
        answer(0x80, r.key, 0, 0, 0, 8);
        answer(0x4B, r.key);
        answer(0x60, 0x604000);
        EXPECT_EQ(send(), r);
        answer(0x60, r.key);
    }
    // Status 14 read back keeps the sweep waiting, and only 0 moves it on to the parameter reads.
    EXPECT_EQ(send(), (Request{0x40, 0x304001, 0}));
    answer(0x4F, 0x304001, 14);  // still sweeping
    EXPECT_EQ(st.tuner_step, TunerStep::await_sweep_end);
    answer(0x4F, 0x304001, 0);
    EXPECT_EQ(st.tuner_step, TunerStep::read_movebit);
    // Each parameter read is answered with the command that matches its size; 0x30400A takes 0x4F.
    for (std::int32_t key : {0x30400A, 0x641003, 0x651003, 0x60F901, 0x60F902}) {
        EXPECT_EQ(send(), (Request{0x40, key, 0}));
        answer(key == 0x30400A ? 0x4F : key == 0x641003 ? 0x43 : 0x4B, key, 1);
    }
    // After the last parameter read, the first buffer address is written as 0.
    EXPECT_EQ(send(), (Request{0x23, 0x304005, 0}));
}

TEST_F(SweepSteps, ParametersAreDecodedAndReferenceValuesRefreshed) {
    struct Case {
        std::uint8_t motor[4];
        std::uint8_t imax[2];
        std::int32_t motorcode;
        std::int16_t imax_f;
        std::int32_t ref_motor;  // what the unit formulas see
        std::int32_t ref_imax;
    };
    // The second row has all ones: motor code -1 and imax -1 as signed values, while the
    // references take 10000 and 65535.
    const Case cases[] = {
        {{0x10, 0x27, 0, 0}, {0x2C, 0x01}, 10000, 300, 10000, 300},
        // Above the signed ranges: the two's complement is kept and the sweep goes on; the
        // reference values take what the identity list would.
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF}, -1, -1, 10000, 65535},
    };
    for (const Case& c : cases) {
        arm(2);
        // The step is jumped straight to the parameter reads, so each case starts fresh from arm.
        st.tuner_step = TunerStep::read_movebit;
        answer(0x4F, 0x30400A, 7);
        answer(0x43, 0x641003, c.motor[0], c.motor[1], c.motor[2], c.motor[3]);
        answer(0x4B, 0x651003, c.imax[0], c.imax[1]);
        answer(0x4B, 0x60F901, 0xE8, 0x03);
        // The two bytes 0x10 0x80 read unsigned give 0x8010 = 32784 for kvi, and 0xE8 0x03 gives
        // 1000 for kvp.
        answer(0x4B, 0x60F902, 0x10, 0x80);
        ASSERT_EQ(st.tuner_step, TunerStep::write_buffer_address);
        EXPECT_EQ(sweep.data().movebit_f, 7);
        EXPECT_EQ(sweep.data().Motorcode_f, c.motorcode);
        EXPECT_EQ(sweep.data().imax_f, c.imax_f);
        EXPECT_EQ(sweep.data().kvp_f, 1000.0f);
        EXPECT_EQ(sweep.data().kvi_f, 32784.0f);
        EXPECT_EQ(refs.get(RefToken::ref_64100320), c.ref_motor);
        EXPECT_EQ(refs.get(RefToken::ref_65100310), c.ref_imax);
        EXPECT_TRUE(refs.is_known(RefToken::ref_64100320));
        EXPECT_TRUE(refs.is_known(RefToken::ref_65100310));
    }
}

// Two points hold one current pair each at addresses 0 and 2, and two speed words each from 1024
// upward in steps of 2. A final pair at address 0 closes the read. Each word takes a write of its
// address, an acknowledgement, a read and a 0x43 answer.
TEST_F(SweepSteps, BufferIsReadPairByPairAndDecoded) {
    arm(2);
    through_parameters();
    // Addresses and answers: two current pairs, four speed values, the closing pair.
    struct Word {
        std::int16_t address;
        std::uint8_t d[4];
    };
    // In a current word the first two bytes are the signed imaginary part and the last two the
    // real part, low byte first. Speed words are signed 32-bit, low byte first.
    const Word words[] = {
        {0, {0xFF, 0xFF, 0x10, 0x00}},     // im -1, re 16
        {2, {0x00, 0x80, 0xFF, 0x7F}},     // im -32768, re 32767
        {1024, {0x34, 0x12, 0x78, 0x56}},  // 0x12345678
        {1026, {0xFF, 0xFF, 0xFE, 0xFF}},  // -2
        {1028, {0x00, 0x80, 0x00, 0x00}},  // -2^31
        {1030, {0x00, 0x00, 0x01, 0x00}},  // 1
        {0, {9, 9, 9, 9}},                 // closing pair: not used
    };
    for (const Word& w : words) {
        ASSERT_EQ(finished, 0);
        EXPECT_EQ(send(), (Request{0x23, 0x304005, w.address}));
        answer(0x60, 0x304005);
        EXPECT_EQ(send(), (Request{0x40, 0x304005, 0}));
        answer(0x43, 0x304005, w.d[0], w.d[1], w.d[2], w.d[3]);
    }
    // Finishing fires exactly once, after the closing pair, and returns the sweep to idle at
    // warm_up.
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(st.tuner_step, TunerStep::warm_up);
    EXPECT_EQ(result.tuner_cur_im[0], -1);
    EXPECT_EQ(result.tuner_cur_re[0], 16);
    EXPECT_EQ(result.tuner_cur_im[1], -32768);
    EXPECT_EQ(result.tuner_cur_re[1], 32767);
    EXPECT_EQ(result.tuner_speed[0], 0x12345678);
    EXPECT_EQ(result.tuner_speed[1], -2);
    EXPECT_EQ(result.tuner_speed[2], INT32_MIN);
    EXPECT_EQ(result.tuner_speed[3], 1);
    EXPECT_EQ(result.movebit_f, 4);
    EXPECT_EQ(result.Motorcode_f, 10000);
    EXPECT_EQ(result.tuner_points, 2);
}

// Nine aborts followed by an acceptance reset the run of aborts. An abort for another object
// neither counts nor resets, so the next abort for 0x304004 is the tenth and ends the sweep. Only
// the refusal callback fires, not the finish callback.
TEST_F(SweepSteps, TenAbortsInARowEndTheSweep) {
    arm(2);
    answer(0x60, 0x304002);
    for (int i = 0; i < 9; ++i) answer(0x80, 0x304003);
    answer(0x60, 0x304003);  // an accepted answer starts the count again
    for (int i = 0; i < 9; ++i) answer(0x80, 0x304004);
    answer(0x80, 0x604100);  // another object's abort does not count
    EXPECT_EQ(st.tuner_active, SweepState::running);
    EXPECT_TRUE(refused.empty());
    answer(0x80, 0x304004);
    EXPECT_EQ(refused, std::vector<std::int32_t>{0x304004});
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(st.tuner_step, TunerStep::warm_up);
    EXPECT_EQ(finished, 0);
    // The next sweep starts from its first point.
    arm(2);
    EXPECT_EQ(send(), (Request{0x2B, 0x304002, 10}));
    EXPECT_EQ(sweep.tuner_index, 0);
    EXPECT_EQ(sweep.tuner_phase, SweepBuffer::current_data);
}

}  // namespace
