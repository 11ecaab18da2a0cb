// The filter tabs and the loop simulation through the real libfreqresp: the records each kind
// builds, the refusals, the loop gains, and the simulated loops against an independent complex
// computation.
#include "tuner/loop_simulation.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <cmath>
#include <complex>

#include "freqresp/freqresp_loader.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "tuner/filter_tabs.h"

using namespace tavro;
using cd = std::complex<double>;

namespace {

// Truncated pi used only by the reference computations: to turn radians into degrees and to form
// the integral corner from the gains. The tolerances below absorb the truncation.
constexpr double pi = 3.14159265358979;

// The stored kind is one less than the kind number used in these tests and in FilterRec.kind, so
// the tab holds a zero-based selection. The true marks the tab as ticked, the flag that later
// tests clear through apply. Unfilled fields stay empty strings.
FilterTabTexts tab(int kind, const char* x1, const char* x2 = "", const char* x3 = "",
                   const char* x4 = "") {
    return {kind - 1, true, {x1, x2, x3, x4}};
}

// One record case: a trace name, the tab's texts, and the record expected in the order kind, P1,
// P2, P3, P4.
struct RecordCase {
    const char* name;
    FilterTabTexts texts;
    FilterRec expected;
};

// Each case sits alone in tab index 5 while the other tabs stay default and unticked. A refusal
// would therefore return 6, the one-based tab number, and 0 means every tab was accepted.
TEST(FilterTabs, EachKindBuildsItsRecord) {
    const RecordCase cases[] = {
        {"first-order low-pass", tab(1, "150"), {1, 150, 0, 0, 0}},
        {"second-order low-pass", tab(2, "200", "0.7"), {2, 200, 0, 0.7f, 0}},
        // Width 10 Hz and depth -20 dB at 100 Hz: a = 0.1 * 10^-0.5, b = 0.1 / 10^-0.5.
        {"notch", tab(3, "100", "0.3", "10", "-20"), {3, 100, 0.3f, 0.0316228f, 0.316228f}},
        // Cut gain 20 dB about 100 Hz: pole 100 sqrt(10), zero 100 / sqrt(10).
        {"first-order lead-lag", tab(4, "", "", "20", "100"), {4, 316.228f, 31.6228f, 0, 0}},
        // Second order: pole 100 * 10^(1/4), zero 100 / 10^(1/4), coefficients twice the damping.
        {"second-order lead-lag", tab(5, "", "0.5", "20", "100"), {5, 177.828f, 56.2341f, 1, 1}},
        {"moving average, order unrounded", tab(6, "2.5", "", "0.001"), {6, 2.5f, 0, 0.001f, 0}},
    };
    // The trace name makes a failure show which kind produced the wrong record.
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<FilterTabTexts, filter_tab_count> tabs{};
        tabs[5] = c.texts;
        std::array<FilterRec, filter_tab_count> recs{};
        ASSERT_EQ(collect_filters(tabs, recs), 0);
        const FilterRec& r = recs[5];
        EXPECT_EQ(r.kind, c.expected.kind);
        // The tolerance is 0.1 percent plus 1e-6. The rounded constants in the table, such as
        // 316.228, pass, while the fields expected as 0 must come out practically exactly zero.
        EXPECT_NEAR(r.P1, c.expected.P1, 1e-3 * std::fabs(c.expected.P1) + 1e-6);
        EXPECT_NEAR(r.P2, c.expected.P2, 1e-3 * std::fabs(c.expected.P2) + 1e-6);
        EXPECT_NEAR(r.P3, c.expected.P3, 1e-3 * std::fabs(c.expected.P3) + 1e-6);
        EXPECT_NEAR(r.P4, c.expected.P4, 1e-3 * std::fabs(c.expected.P4) + 1e-6);
        // Tab 0 was left default, so its record must stay kind 0 however tab 5 is filled.
        EXPECT_EQ(recs[0].kind, 0) << "an unticked tab is no filter";
    }
}

// A refused tab is reported by its one-based number, so each bad case placed in index 5 must
// return 6.
TEST(FilterTabs, BadTabsAndTheLastOneNamed) {
    // The field beyond single precision is the fourth one, which a first-order low-pass does not
    // use, so even an unused field that cannot be read is refused. A notch depth of 99999 dB
    // overflows when it is turned into a ratio.
    const std::pair<const char*, FilterTabTexts> bad[] = {
        {"second-order damping 0", tab(2, "100", "0")},
        {"notch frequency 0", tab(3, "0", "1", "10", "-20")},
        {"lead-lag phase centre 0", tab(4, "", "", "20", "0")},
        {"second-order lead-lag damping below 0", tab(5, "", "-1", "20", "100")},
        {"moving average order 0", tab(6, "0", "", "0.001")},
        {"moving average period 0", tab(6, "3", "", "0")},
        {"a field beyond single precision",
         tab(1, "1", "", "", "9999999999999999999999999999999999999999")},
        {"notch depth overflowing", tab(3, "100", "1", "10", "99999")},
    };
    for (const auto& [name, texts] : bad) {
        SCOPED_TRACE(name);
        std::array<FilterTabTexts, filter_tab_count> tabs{};
        tabs[5] = texts;
        std::array<FilterRec, filter_tab_count> recs{};
        EXPECT_EQ(collect_filters(tabs, recs), 6);
    }
    // A first-order low-pass takes anything; two bad tabs: the later one is named.
    std::array<FilterTabTexts, filter_tab_count> tabs{};
    // A cutoff of -5 is accepted, so this tab does not affect the result.
    tabs[0] = tab(1, "-5");
    tabs[1] = tab(2, "100", "0");
    tabs[4] = tab(3, "0", "1", "1", "1");
    std::array<FilterRec, filter_tab_count> recs{};
    // Tabs numbered 2 and 5 are both bad, and the result is 5, the later of the two.
    EXPECT_EQ(collect_filters(tabs, recs), 5);
}

// The expected values follow sim_fi = kvi / kvp * 4000 / (2 pi), taken from the raw kvp before its
// own replacement. For 100 and 0.1 this gives 0.001 * 4000 / 6.2832 = 0.63662. For -5 and 0.1 the
// quotient is about -12.73 and becomes 0. For -5 and -0.1 it is +12.7324 and is kept. Afterwards a
// kvp or kpp that is not positive becomes 1, and empty texts give 1, 0, 1.
TEST(LoopGains, ReplacementsInOrder) {
    struct Case {
        const char *kvp, *kvi, *kpp;
        float sim_kvp, sim_fi, sim_kpp;
    } const cases[] = {
        {"100", "0.1", "1", 100, 0.63662f, 1},
        {"-5", "0.1", "0", 1, 0, 1},
        {"-5", "-0.1", "-2", 1, 12.7324f, 1},
        {"0", "0.1", "2.5", 1, 0, 2.5f},  // no quotient: a pure gain
        {"", "", "", 1, 0, 1},
    };
    // The trace shows kvp, which tells the cases apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kvp);
        LoopGains g;
        ASSERT_TRUE(loop_gains(c.kvp, c.kvi, c.kpp, g));
        EXPECT_FLOAT_EQ(g.sim_kvp, c.sim_kvp);
        EXPECT_NEAR(g.sim_fi, c.sim_fi, 1e-4);
        EXPECT_FLOAT_EQ(g.sim_kpp, c.sim_kpp);
    }
    LoopGains g;
    // A positive but vanishing kvp makes loop_gains fail instead of producing gains.
    EXPECT_FALSE(loop_gains("0.0000000000000000000000000000000000000000001", "1", "1", g));
}

// A measured plant at 5 points and the real library.
struct SimulationTest : ::testing::Test {
    // The library is loaded from the folder holding the built FREQRESP_LIBRARY file.
    FreqrespLoader lib{QFileInfo(QStringLiteral(FREQRESP_LIBRARY)).absolutePath()};
    LoopSimulation sim{lib};
    TunerCurves measured;
    RecordingMessageSink sink;
    // The scoped sink is declared after the sink, so it is destroyed first and the sink never
    // outlives its registration.
    ScopedMessageSink scoped{sink};
    std::array<FilterTabTexts, filter_tab_count> tabs{};
    // This current magnitude is passed to every run, and plant() divides by it.
    static constexpr double mag = 120;

    // Language 1 gives the English messages checked below, and every test starts from it. The five
    // points lie at 10, 50, 90, 130 and 170 Hz.
    SimulationTest() {
        cur_lang = 1;
        measured.analysed_points = 5;
        measured.start_f = 10;
        measured.step_f = 40;
        const float re[] = {9000, 2000, -600, -900, -400};
        const float im[] = {-30000, -9000, -5000, -2500, -1700};
        for (int i = 0; i < 5; ++i) {
            measured.speed_re[i] = re[i];
            measured.speed_im[i] = im[i];
        }
        measured.plant_ready = -1;
    }
    // This is the reference plant: the measured speed divided by the magnitude and by 576, as the
    // simulation is expected to form it.
    cd plant(int i) const { return cd(measured.speed_re[i], measured.speed_im[i]) / mag / 576.0; }
    // The defaults are kvp 100, kvi 0.1 and kpp 1, matching the first row of the loop gains table.
    bool run(const char* kvp = "100", const char* kvi = "0.1", const char* kpp = "1") {
        return sim.run_simulation(tabs, kvp, kvi, kpp, mag, measured);
    }
};

// The reference model has PI control C = K (1 + fi / jf) with its corner fi in Hz, open loop L = C
// G and closed loop T = L / (1 + L). The position loop integrates the speed loop as P = Kpp T /
// jf. Here fi is 0.2 / 80 * 4000 / 2 pi, about 1.5915 Hz. Open gains are compared relative to
// their size, and closed gains, which are of order 1, absolutely.
TEST_F(SimulationTest, UnfilteredLoopsMatchTheClosedFormula) {
    ASSERT_TRUE(run("80", "0.2", "30"));
    EXPECT_TRUE(sink.messages.empty());
    const double K = 80, fi = 0.2 / 80 * 4000 / 2 / pi, Kpp = 30;
    const SimulationCurves& s = sim.curves();
    for (int i = 0; i < 5; ++i) {
        const double f = 10 + 40 * i;
        SCOPED_TRACE(f);
        const cd C = K * (1.0 + fi / cd(0, f));
        const cd L = C * plant(i);
        const cd T = L / (1.0 + L);
        EXPECT_NEAR(s.speed_open_gain[i], std::abs(L), 1e-4 * std::abs(L));
        EXPECT_NEAR(s.speed_close_gain[i], std::abs(T), 1e-4);
        EXPECT_NEAR(s.speed_close_phase[i], std::arg(T) * 180 / pi, 0.01);
        const cd P = Kpp * T / cd(0, f);
        EXPECT_NEAR(s.pos_open_gain[i], std::abs(P), 1e-4 * std::abs(P));
        EXPECT_NEAR(s.pos_close_gain[i], std::abs(P / (1.0 + P)), 1e-4);
    }
    // A successful run sets all three ready flags of the measured curves to -1.
    EXPECT_EQ(measured.speed_open_ready, -1);
    EXPECT_EQ(measured.speed_close_ready, -1);
    EXPECT_EQ(measured.pos_loop_ready, -1);
    // With no tab ticked, no filter curve is marked ready.
    for (std::int16_t r : s.filter_ready) EXPECT_EQ(r, 0);
}

TEST_F(SimulationTest, FilterCurvesOnlyForAppliedTabs) {
    // Every filter curve is pre-filled with the sentinel, so any curve the run writes is visible.
    const float sentinel = -3.5f;
    for (auto& g : sim.curves().filter_gain) g.fill(sentinel);
    tabs[0] = tab(3, "100", "0.3", "10", "-20");
    ASSERT_TRUE(run());
    const SimulationCurves& s = sim.curves();
    // Entry k of a filter curve is at k + 1 Hz. The notch's -20 dB depth gives a gain of 0.1 at
    // its centre, and it passes almost 1 at 1 Hz.
    EXPECT_NEAR(s.filter_gain[0][99], 0.1, 1e-4) << "entry 99 is 100 Hz";
    EXPECT_NEAR(s.filter_gain[0][0], 1.0, 1e-3);
    EXPECT_EQ(s.filter_ready[0], -1);
    for (int k = 1; k < filter_tab_count; ++k) {
        EXPECT_EQ(s.filter_ready[k], 0);
        EXPECT_EQ(s.filter_gain[k][99], sentinel);
    }
    // The notch in the forward path of the speed loop: C G F / (1 + C G F) at the sweep points.
    const double K = 100, fi = 0.1 / 100 * 4000 / 2 / pi;
    for (int i = 0; i < 5; ++i) {
        const double f = 10 + 40 * i;
        const double a = 0.1 * std::pow(10, -0.5), b = 0.1 / std::pow(10, -0.5);
        // The notch in Hz units is F = (100^2 - f^2 + j a 100 f) / (100^2 - f^2 + j b 100 f). At f
        // = 100 its magnitude is a / b = 0.1.
        const cd F = cd(1e4 - f * f, a * 100 * f) / cd(1e4 - f * f, b * 100 * f);
        const cd L = K * (1.0 + fi / cd(0, f)) * plant(i) * F;
        EXPECT_NEAR(s.speed_close_gain[i], std::abs(L / (1.0 + L)), 1e-4) << f;
    }
    // Unticked in the next run: the curve keeps its values but is no longer ready.
    tabs[0].apply = false;
    ASSERT_TRUE(run());
    EXPECT_EQ(s.filter_ready[0], 0);
    EXPECT_NEAR(s.filter_gain[0][99], 0.1, 1e-4);
}

// A good run first provides results to compare against. Then tabs 2 and 5 are made bad together,
// and the message must name only 5.
TEST_F(SimulationTest, ABadTabChangesNothing) {
    ASSERT_TRUE(run());
    const SimulationCurves before = sim.curves();
    const LoopGains gains = sim.gains();
    // The flag is reset to 0 so that a failed run which still set it to -1 would be caught.
    measured.speed_open_ready = 0;  // as a new analysis leaves it
    tabs[1] = tab(2, "100", "0");
    tabs[4] = tab(3, "0", "1", "1", "1");
    EXPECT_FALSE(run("5"));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "The filter 5 setting is wrong.");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_EQ(sim.curves().speed_open_gain, before.speed_open_gain);
    EXPECT_EQ(sim.gains().sim_kvp, gains.sim_kvp);
    EXPECT_EQ(measured.speed_open_ready, 0);

    // Language 0 switches both the text and the title. It is set back to 1 afterwards because
    // cur_lang is global.
    cur_lang = 0;
    EXPECT_FALSE(run());
    EXPECT_EQ(sink.messages.back().text, QString::fromUtf8("滤波器 5 设置错误."));
    EXPECT_EQ(sink.messages.back().title, QString::fromUtf8("提示"));
    cur_lang = 1;
}

// With no analysed points the run still succeeds, sets the loop flags and computes the filter
// curves, which need no measured data.
TEST_F(SimulationTest, NoSweepDataStillSetsTheFlagsAndComputesFilters) {
    measured.analysed_points = 0;
    tabs[5] = tab(6, "4", "", "0.001");
    ASSERT_TRUE(run());
    EXPECT_EQ(measured.speed_open_ready, -1);
    EXPECT_EQ(measured.pos_loop_ready, -1);
    // A period of 0.001 s means 1 kHz sampling, and a 4-sample average then first cancels at 1000
    // / 4 = 250 Hz, which is entry 249.
    EXPECT_EQ(sim.curves().filter_ready[5], -1);
    // A 4-sample average at 1 kHz sampling has its first zero at 250 Hz.
    EXPECT_NEAR(sim.curves().filter_gain[5][249], 0.0, 1e-3);
}

// The folder does not exist, so the library cannot load. The run must fail with exactly one
// message and leave the measured curves' flag untouched.
TEST(SimulationWithoutLibrary, ReportsOnceAndKeepsTheLastResults) {
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    FreqrespLoader lib{QStringLiteral("/nonexistent-folder")};
    LoopSimulation sim{lib};
    TunerCurves measured;
    measured.analysed_points = 3;
    measured.start_f = 10;
    measured.step_f = 10;
    std::array<FilterTabTexts, filter_tab_count> tabs{};
    EXPECT_FALSE(sim.run_simulation(tabs, "100", "0.1", "1", 60, measured));
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(measured.speed_open_ready, 0);
}

}  // namespace
