// The Bode plot's positions, read-out texts and scene, and the tuner's curves as the plot reads
// them; expected values from the drawing rules with the window's surface of 13000 x 6120 twips.
#include "tuner/bode_plot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tuner/tuner_plot.h"

using namespace tavro;

namespace {

// x is 16 + 4328 * log10(f): each decade takes 4328 twips, so 1000 Hz lands on the right edge at
// 13000.
TEST(BodeMapping, PositionsOnTheSurface) {
    struct X {
        double f, x;
    } const xs[] = {{1, 16}, {10, 4344}, {100, 8672}, {1000, 13000}};
    for (const X& c : xs) EXPECT_EQ(bode_x(c.f), c.x) << c.f;

    // The gain half runs from 0 down to the middle line at 3060, with 0 dB at 1530. dbq decibels
    // span 1530 twips, so 20 dB is 765 twips at 40 and 382.5 at 80.
    struct Gain {
        double g;
        int dbq;
        double y;
    } const gains[] = {{1, 40, 1530},    {10, 40, 765},  {100, 40, 0},
                       {0.01, 40, 3060}, {10, 80, 1148},  // 382.5 rounds to 382
                       {1, 80, 1530}};
    for (const Gain& c : gains) EXPECT_EQ(bode_gain_y(c.g, c.dbq), c.y) << c.g << " " << c.dbq;

    // Phase: 0 degrees at 4589 and about 1529 twips per 180 degrees, so 180 reaches the middle
    // line at 3060 and -180 lands at 6118.
    struct Phase {
        double p, y;
    } const phases[] = {{0, 4589}, {180, 3060}, {-180, 6118}, {90, 3825}, {-90, 5353}};
    for (const Phase& c : phases) EXPECT_EQ(bode_phase_y(c.p), c.y) << c.p;
}

// Read-outs invert the mappings: 4344 twips reads 10 Hz, 765 reads 20 dB at 40, and the top at 80
// reads 80 dB.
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

// The 28 verticals are 1 to 10, then 20 to 100 and 200 to 1000. Only 23 are numbered, since 500 to
// 900 get none.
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
    // Numbers sit 200 twips above the bottom; the last starts 480 twips left of the right edge,
    // and "10" starts 45 twips left of its line.
    EXPECT_EQ(s.numbers.back().top_left, QPointF(13000 - 480, 6120 - 200));
    EXPECT_EQ(s.numbers[9].top_left, QPointF(4344 - 45, 6120 - 200));
}

// Seven points at 10, 20, ... 70 Hz. A gain segment needs two positive ends, which only 0-1 and
// 5-6 have. The phase loses 4-5 and 5-6 to the NaN, leaving 4.
TEST(BodeScene, CurvesByHalfAndInvalidPointsLeftOut) {
    const float gain[] = {10, 1, 0, 1, -2, 1, 1};
    const float phase[] = {0, -90, -90, -135, -135, std::nanf(""), -10};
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
    // A segment counts as gain when its first end lies above the middle line at 3060.
    for (const BodeLine& l : s.curves) (l.a.y() < 3060 ? gains : phases) += 1;
    EXPECT_EQ(gains, 2);
    EXPECT_EQ(phases, 4);
    // Gain 10 at 10 Hz maps to 765, and gain 1 at 20 Hz to 1530.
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
    // With points at -10 and 0 Hz skipped, nothing starts left of 10 Hz.
    v = BodeView{};
    s = draw_tunner_screen(v, {c});
    for (const BodeLine& l : s.curves) EXPECT_GE(l.a.x(), bode_x(10));
}

// Where a straight line from a to b crosses the level y.
QPointF at_level(QPointF a, QPointF b, double y) {
    // Linear interpolation along a to b; a and b must lie at different heights.
    return {a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()), y};
}

// The numbers stand in a band of their own under the plot area: no grid line reaches into it, and
// a curve that leaves the plot area is cut where it leaves, whichever edge it crosses.
TEST(BodeScene, GridAndCurvesStayInThePlotAreaAboveTheNumbers) {
    // The plot area starts at the top left, spans the whole width and ends between the -150 degree
    // line (about 5863 twips) and the number band at 5920.
    const BodeView v;
    const QRectF area = bode_plot_area(v.W, v.H);
    const double numbers_top = v.H - 200;  // where the drawing rules write every number
    EXPECT_EQ(area.topLeft(), QPointF(0, 0));
    EXPECT_EQ(area.width(), v.W);
    EXPECT_LT(area.bottom(), numbers_top);
    EXPECT_GT(area.bottom(), bode_phase_y(-150)) << "the phase half keeps most of its range";

    const BodeScene empty = draw_tunner_screen(v, {});
    for (const BodeText& t : empty.numbers) EXPECT_EQ(t.top_left.y(), numbers_top);
    for (const BodeLine& l : empty.grid)
        for (const QPointF& p : {l.a, l.b}) {
            EXPECT_TRUE(area.contains(p)) << p.x() << ", " << p.y();
            EXPECT_LT(p.y(), numbers_top);
        }
    // Every vertical line still runs from the top of the plot down to its bottom.
    int verticals = 0;
    // Verticals are the lines whose two ends share an x.
    for (const BodeLine& l : empty.grid)
        if (l.a.x() == l.b.x()) {
            ++verticals;
            EXPECT_EQ(l.a.y(), 0);
            EXPECT_EQ(l.b.y(), area.bottom());
        }
    EXPECT_EQ(verticals, 28);

    const double bottom = area.bottom();
    // -360 degrees lies at 4589 + 2 * 1529 = 7647, below the surface. 60 dB is 3 * 765 = 2295
    // twips above 0 dB, so y = -765, above the top.
    const QPointF p10_0deg(4344, 4589), p100_0deg(8672, 4589);
    const QPointF p10_m360(4344, 4589 + 2 * 1529), p100_m360(8672, 4589 + 2 * 1529);
    const QPointF p10_0db(4344, 1530), p100_60db(8672, 1530 - 2295);
    struct Case {
        const char* what;
        bool gain_half;
        double f0, v0, f1, v1;
        std::vector<std::pair<QPointF, QPointF>> drawn;
    } const cases[] = {
        {"phase falling out through the bottom", false, 10, 0, 100, -360,
         {{p10_0deg, at_level(p10_0deg, p100_m360, bottom)}}},
        {"phase coming in from below", false, 10, -360, 100, 0,
         {{at_level(p10_m360, p100_0deg, bottom), p100_0deg}}},
        {"phase wholly under the plot", false, 10, -180, 100, -200, {}},
        {"phase inside", false, 10, -90, 100, -90, {{{4344, 5353}, {8672, 5353}}}},
        {"gain rising out through the top", true, 10, 1, 100, 1000,
         {{p10_0db, at_level(p10_0db, p100_60db, 0)}}},
        {"beyond 1000 Hz, cut at the right edge", false, 100, -90, 2000, -90,
         {{{8672, 5353}, {13000, 5353}}}},
    };
    for (const Case& c : cases) {
        // The half not under test gets harmless values (gain 1, phase 0) and is switched off
        // anyway.
        const float gain[] = {c.gain_half ? float(c.v0) : 1, c.gain_half ? float(c.v1) : 1};
        const float phase[] = {c.gain_half ? 0 : float(c.v0), c.gain_half ? 0 : float(c.v1)};
        BodeCurve curve;
        curve.shown = true;
        curve.gain = gain;
        curve.phase = phase;
        curve.points = 2;
        curve.start = c.f0;
        // Two points, one at f0 and one at f1.
        curve.step = c.f1 - c.f0;
        BodeView half = v;
        half.gain_plot = c.gain_half;
        half.phase_plot = !c.gain_half;
        const BodeScene s = draw_tunner_screen(half, {curve});
        ASSERT_EQ(s.curves.size(), c.drawn.size()) << c.what;
        for (std::size_t i = 0; i < s.curves.size(); ++i) {
            EXPECT_NEAR(s.curves[i].a.x(), c.drawn[i].first.x(), 1e-6) << c.what;
            EXPECT_NEAR(s.curves[i].a.y(), c.drawn[i].first.y(), 1e-6) << c.what;
            EXPECT_NEAR(s.curves[i].b.x(), c.drawn[i].second.x(), 1e-6) << c.what;
            EXPECT_NEAR(s.curves[i].b.y(), c.drawn[i].second.y(), 1e-6) << c.what;
        }
    }
}

// Measured curves are marked ready with -1, with 19 points from 4 Hz by 3. Every tick is on and
// nothing is simulated yet.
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
    // The returned vector is indexed by BodeCurveId.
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

    // Filter 3 is index 2; once ready, its curve has 1000 points from 1 Hz.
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
    // A running sweep hides the plant and the loop curves, but the filter curves stay.
    v = tuner_bode_curves(in);
    EXPECT_FALSE(curve(v, BodeCurveId::plant).shown);
    EXPECT_FALSE(curve(v, BodeCurveId::pos_open).shown);
    EXPECT_TRUE(curve(v, BodeCurveId::filter3).shown);
}

}  // namespace
