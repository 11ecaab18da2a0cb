// The Bode plot's positions, read-out texts and scene, and the tuner's curves as the plot reads
// them; expected values from the drawing rules with the window's surface of 13000 x 6120 twips.
#include "tuner/bode_plot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tuner/tuner_plot.h"

using namespace tavro;

namespace {

TEST(BodeMapping, PositionsOnTheSurface) {
    struct X {
        double f, x;
    } const xs[] = {{1, 16}, {10, 4344}, {100, 8672}, {1000, 13000}};
    for (const X& c : xs) EXPECT_EQ(bode_x(c.f), c.x) << c.f;

    struct Gain {
        double g;
        int dbq;
        double y;
    } const gains[] = {{1, 40, 1530},    {10, 40, 765},  {100, 40, 0},
                       {0.01, 40, 3060}, {10, 80, 1148},  // 382.5 rounds to 382
                       {1, 80, 1530}};
    for (const Gain& c : gains) EXPECT_EQ(bode_gain_y(c.g, c.dbq), c.y) << c.g << " " << c.dbq;

    struct Phase {
        double p, y;
    } const phases[] = {{0, 4589}, {180, 3060}, {-180, 6118}, {90, 3825}, {-90, 5353}};
    for (const Phase& c : phases) EXPECT_EQ(bode_phase_y(c.p), c.y) << c.p;
}

TEST(BodeMapping, ReadOut) {
    EXPECT_EQ(bode_frequency_readout(16), "1.0 Hz");
    EXPECT_EQ(bode_frequency_readout(13000), "1000.0 Hz");
    EXPECT_EQ(bode_frequency_readout(4344), "10.0 Hz");
    // The middle line belongs to the gain half; one twip lower is the phase half.
    EXPECT_EQ(bode_value_readout(3060, 40), "-40.0dB");
    EXPECT_EQ(bode_value_readout(3061, 40), QString::fromUtf8("179.9°"));
    EXPECT_EQ(bode_value_readout(4589, 40), QString::fromUtf8("0.1°"));
    EXPECT_EQ(bode_value_readout(0, 80), "80.0dB");
    EXPECT_EQ(bode_value_readout(765, 40), "20.0dB");
    EXPECT_EQ(bode_value_readout(1530, 40), "0.0dB");  // -0.013, never "-0.0"
}

TEST(BodeScene, GridAndNumbers) {
    const BodeScene s = draw_tunner_screen(BodeView{}, {});
    // 7 horizontal lines, 28 frequencies.
    EXPECT_EQ(s.grid.size(), 7u + 28u);
    EXPECT_TRUE(s.curves.empty());
    std::vector<QString> texts;
    for (const BodeText& t : s.numbers) texts.push_back(t.text.trimmed());
    const std::vector<QString> expected{"1",  "2",  "3",   "4",   "5",   "6",   "7",   "8",
                                        "9",  "10", "20",  "30",  "40",  "50",  "60",  "70",
                                        "80", "90", "100", "200", "300", "400", "1000"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(s.numbers.front().text, " 1");
    EXPECT_EQ(s.numbers.back().top_left, QPointF(13000 - 480, 6120 - 200));
    EXPECT_EQ(s.numbers[9].top_left, QPointF(4344 - 45, 6120 - 200));
}

TEST(BodeScene, CurvesByHalfAndInvalidPointsLeftOut) {
    const float gain[] = {10, 1, 0, 1, -2, 1, 1};
    const float phase[] = {0, -90, -90, -180, -180, std::nanf(""), -10};
    BodeCurve c;
    c.shown = true;
    c.color = QColor(0, 192, 0);
    c.gain = gain;
    c.phase = phase;
    c.points = 7;
    c.start = 10;
    c.step = 10;
    BodeView v;
    BodeScene s = draw_tunner_screen(v, {c});
    // Gain segments: only 0-1 and 5-6 have two positive ends; phase: all but the two at the NaN.
    int gains = 0, phases = 0;
    for (const BodeLine& l : s.curves) (l.a.y() < 3060 ? gains : phases) += 1;
    EXPECT_EQ(gains, 2);
    EXPECT_EQ(phases, 4);
    EXPECT_EQ(s.curves[0].a, QPointF(bode_x(10), 765));
    EXPECT_EQ(s.curves[0].b, QPointF(bode_x(20), 1530));
    EXPECT_EQ(s.curves[0].color, QColor(0, 192, 0));

    v.gain_plot = false;
    s = draw_tunner_screen(v, {c});
    EXPECT_EQ(s.curves.size(), 4u);
    v.phase_plot = false;
    EXPECT_TRUE(draw_tunner_screen(v, {c}).curves.empty());

    // Frequencies of 0 or below are never drawn.
    c.start = -10;
    v = BodeView{};
    s = draw_tunner_screen(v, {c});
    for (const BodeLine& l : s.curves) EXPECT_GE(l.a.x(), bode_x(10));
}

struct TunerPlotTest : ::testing::Test {
    TunerCurves measured;
    SimulationCurves simulated;
    TunerPlotInputs in;
    TunerPlotTest() {
        measured.analysed_points = 19;
        measured.start_f = 4;
        measured.step_f = 3;
        measured.plant_ready = -1;
        measured.cur_loop_ready = -1;
        in.measured = &measured;
        in.simulated = &simulated;
        in.ticked.fill(true);
    }
    const BodeCurve& curve(const std::vector<BodeCurve>& v, BodeCurveId id) {
        return v[static_cast<std::size_t>(id)];
    }
};

TEST_F(TunerPlotTest, CurvesFollowTheirFlagsAndTheirData) {
    auto v = tuner_bode_curves(in);
    ASSERT_EQ(v.size(), std::size_t(bode_curve_count));
    const BodeCurve& plant = curve(v, BodeCurveId::plant);
    EXPECT_TRUE(plant.shown);
    EXPECT_EQ(plant.points, 19);
    EXPECT_EQ(plant.start, 4);
    EXPECT_EQ(plant.step, 3);
    EXPECT_EQ(plant.color, QColor(0, 192, 0));
    EXPECT_TRUE(curve(v, BodeCurveId::cur_loop).shown);
    EXPECT_FALSE(curve(v, BodeCurveId::speed_open).shown) << "not simulated yet";
    EXPECT_FALSE(curve(v, BodeCurveId::filter3).shown) << "never computed";

    simulated.filter_ready[2] = -1;
    measured.pos_loop_ready = -1;
    in.ticked[static_cast<std::size_t>(BodeCurveId::pos_close)] = false;
    v = tuner_bode_curves(in);
    EXPECT_TRUE(curve(v, BodeCurveId::filter3).shown);
    EXPECT_EQ(curve(v, BodeCurveId::filter3).points, 1000);
    EXPECT_EQ(curve(v, BodeCurveId::filter3).start, 1);
    EXPECT_FALSE(curve(v, BodeCurveId::filter4).shown);
    EXPECT_TRUE(curve(v, BodeCurveId::pos_open).shown);
    EXPECT_FALSE(curve(v, BodeCurveId::pos_close).shown) << "unticked";

    // While a new sweep runs the measured and simulated curves are off the plot; filters stay.
    in.sweep_running = true;
    v = tuner_bode_curves(in);
    EXPECT_FALSE(curve(v, BodeCurveId::plant).shown);
    EXPECT_FALSE(curve(v, BodeCurveId::pos_open).shown);
    EXPECT_TRUE(curve(v, BodeCurveId::filter3).shown);
}

}  // namespace
