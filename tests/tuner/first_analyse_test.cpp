// The response analysis against hand-computed values.
#include "tuner/first_analyse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tavro;

namespace {

TEST(PhaseDegrees, Table) {
    struct Case {
        float re, im;
        int degrees;
    };
    const Case cases[] = {{1, 0, 0},      {0, 1, 90},     {0, 0, -90},    {0, -1, -90},
                          {-1, 0, -180},  {-1, 1, -225},  {-1, -1, -135}, {1, 1, 45},
                          {40, -30, -37}, {-40, 30, -217}};
    for (const Case& c : cases)
        EXPECT_EQ(phase_degrees(c.re, c.im), c.degrees) << c.re << " " << c.im;
}

TEST(PointRate, Table) {
    struct Case {
        int f, n, d;
    };
    const Case cases[] = {{4, 250, 16},  {53, 150, 2}, {54, 296, 1},
                          {1000, 16, 1}, {10, 200, 8}, {16000, 1, 1}};
    for (const Case& c : cases) {
        const PointRate r = point_rate(c.f);
        EXPECT_EQ(r.n, c.n) << c.f;
        EXPECT_EQ(r.d, c.d) << c.f;
    }
}

// Three points at 10, 20, 30 Hz; the first two analysed. Scale shift 9 makes the speed response
// the raw value / (n d): n d is 1600 at 10 Hz and 800 at 20 Hz.
SweepData fixture() {
    SweepData d;
    d.start_f = 10;
    d.end_f = 30;
    d.step_f = 10;
    d.mag_current = 100;
    d.movebit_f = 9;
    d.tuner_points = 3;
    d.tuner_cur_im[0] = 0;  // current 50 at 0 degrees: gain 0.5
    d.tuner_cur_re[0] = 50;
    d.tuner_speed[0] = 1600 * 576;  // speed 576 at 0 degrees
    d.tuner_speed[1] = 0;
    d.tuner_cur_im[1] = -30;  // current 50 at -37 degrees: gain 0.5
    d.tuner_cur_re[1] = 40;
    d.tuner_speed[2] = 0;  // speed 1152 at -90 degrees
    d.tuner_speed[3] = -800 * 1152;
    d.tuner_cur_re[2] = 1000;  // the last point is not analysed
    return d;
}

TEST(FirstAnalyse, HandComputedFixture) {
    TunerCurves c;
    c.cur_gain.fill(7);
    c.speed_open_ready = c.speed_close_ready = c.pos_loop_ready = -1;
    ASSERT_TRUE(FirstAnalyse(fixture(), c));

    EXPECT_FLOAT_EQ(c.speed_re[0], 576);
    EXPECT_FLOAT_EQ(c.speed_im[1], -1152);
    EXPECT_FLOAT_EQ(c.cur_gain[0], 0.5f);
    EXPECT_FLOAT_EQ(c.cur_gain[1], 0.5f);
    EXPECT_EQ(c.cur_phase[0], 0);
    EXPECT_EQ(c.cur_phase[1], -37);
    // s * 100 / (mag * gain) / 576
    EXPECT_FLOAT_EQ(c.plant_gain[0], 2);
    EXPECT_FLOAT_EQ(c.plant_gain[1], 4);
    EXPECT_EQ(c.plant_phase[0], 0);
    EXPECT_EQ(c.plant_phase[1], -90 + 37);
    EXPECT_EQ(c.cur_gain[2], 7);  // index N-1 keeps its value
    // X = gain * 4 * mag * 64 / (s / 576 * 4): 3200 at 10 Hz, 1600 at 20 Hz; sum of X / f = 400.
    EXPECT_EQ(c.load_factor, 400 * 16);
    EXPECT_EQ(c.cur_loop_ready, -1);
    EXPECT_EQ(c.plant_ready, -1);
    EXPECT_EQ(c.speed_open_ready, 0);
    EXPECT_EQ(c.speed_close_ready, 0);
    EXPECT_EQ(c.pos_loop_ready, 0);
    EXPECT_EQ(c.analysed_points, 2);
    EXPECT_EQ(c.start_f, 10);
    EXPECT_EQ(c.step_f, 10);
}

TEST(FirstAnalyse, TwoPointsAnalyseOneAndZerosBecomeOne) {
    SweepData d = fixture();
    d.tuner_points = 2;
    d.tuner_cur_re[0] = 0;  // no current and no speed: both magnitudes count as 1
    d.tuner_speed[0] = 0;
    TunerCurves c;
    c.cur_gain[1] = 7;
    ASSERT_TRUE(FirstAnalyse(d, c));
    EXPECT_FLOAT_EQ(c.cur_gain[0], 1);
    EXPECT_EQ(c.cur_phase[0], -90);
    EXPECT_EQ(c.plant_phase[0], -90 - -90);
    EXPECT_FLOAT_EQ(c.plant_gain[0], 100.0f / 100 / 576);
    EXPECT_EQ(c.cur_gain[1], 7);
    // X = 1 * 4 * 100 * 64 / (1 / 576 * 4) = 3686400; / 10 Hz.
    EXPECT_EQ(c.load_factor, 368640 * 16);
}

TEST(FirstAnalyse, DataThatCannotBeAnalysedChangeNothing) {
    const std::function<void(SweepData&)> faults[] = {
        [](SweepData& d) { d.start_f = 0; },
        [](SweepData& d) { d.start_f = -10; },
        [](SweepData& d) { d.start_f = 16001; },
        [](SweepData& d) { d.mag_current = 0; },
        [](SweepData& d) { d.movebit_f = 256; },
        [](SweepData& d) { d.tuner_points = 502; },
        // 2^255 times a speed value lies beyond single precision.
        [](SweepData& d) { d.movebit_f = 255; },
    };
    for (const auto& fault : faults) {
        SweepData d = fixture();
        fault(d);
        TunerCurves c;
        c.cur_gain.fill(7);
        c.load_factor = 3;
        EXPECT_FALSE(FirstAnalyse(d, c));
        EXPECT_EQ(c.cur_gain[0], 7);
        EXPECT_EQ(c.load_factor, 3);
        EXPECT_EQ(c.plant_ready, 0);
    }
}

TEST(FirstAnalyse, LoadFactorOfExtremeDataStaysWhole) {
    // The smallest speed and the largest current give a load factor far beyond 32 bits.
    SweepData d = fixture();
    d.tuner_points = 5;
    d.end_f = 50;
    for (int i = 0; i < 4; ++i) {
        d.tuner_cur_im[i] = 32767;
        d.tuner_cur_re[i] = 32767;
        d.tuner_speed[2 * i] = 1;
        d.tuner_speed[2 * i + 1] = 0;
    }
    d.movebit_f = 0;
    d.mag_current = 1;
    TunerCurves c;
    ASSERT_TRUE(FirstAnalyse(d, c));
    EXPECT_GT(c.load_factor, 2147483647.0);
    EXPECT_EQ(c.load_factor, std::floor(c.load_factor));
    EXPECT_EQ(c.plant_ready, -1);
}

}  // namespace
