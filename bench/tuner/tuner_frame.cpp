// The tuner's two heavy steps for the largest data a file can hold (500 points, 499 analysed):
// Simulation with all six filters applied (two loop calls per point, 1000 filter calls per tab)
// and a full redraw of the Bode plot with all twelve curves, painted into the window's surface.
// Reported per call as a ratio of a 60 Hz frame (16.7 ms); goals: the redraw at most 0.25 of a
// frame, Simulation at most one frame.
//   ./build/bench/tuner/bench_tuner_frame [runs]
#include <QApplication>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

#include "frame_budget.h"
#include "freqresp/freqresp_loader.h"
#include "tuner/loop_simulation.h"
#include "tuner/tuner_plot.h"
#include "tuner/ui/bode_plot_widget.h"

using namespace tavro;

namespace {
using bench::frame_ms;
using bench::per_call_ms;

void report(const char* what, double ms, double goal) {
    std::printf("%-46s %9.3f ms %7.3f of a frame (goal %.2f)\n", what, ms, ms / frame_ms, goal);
}

FilterTabTexts tab(int kind, const char* x1, const char* x2, const char* x3, const char* x4) {
    return {kind - 1, true, {x1, x2, x3, x4}};
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    // A two-mass plant over 1 to 999 Hz, as an analysis of 500 points leaves it.
    TunerCurves measured;
    measured.analysed_points = 499;
    measured.start_f = 1;
    measured.step_f = 2;
    for (int i = 0; i < measured.analysed_points; ++i) {
        const double f = 1 + 2 * i;
        measured.speed_re[i] = static_cast<float>(-2e4 / (1 + f / 50));
        measured.speed_im[i] = static_cast<float>(-3e6 / f);
        measured.plant_gain[i] = static_cast<float>(50 / f);
        measured.plant_phase[i] = static_cast<float>(-90 - f / 20);
        measured.cur_gain[i] = static_cast<float>(1 / std::sqrt(1 + f * f / 4e5));
        measured.cur_phase[i] = static_cast<float>(-std::atan(f / 630) * 57.3);
    }
    measured.plant_ready = -1;
    measured.cur_loop_ready = -1;

    FreqrespLoader lib(QFileInfo(QStringLiteral(FREQRESP_LIBRARY)).absolutePath());
    LoopSimulation sim(lib);
    const std::array<FilterTabTexts, filter_tab_count> tabs{
        tab(1, "400", "", "", ""),         tab(2, "300", "0.7", "", ""),
        tab(3, "150", "0.5", "20", "-20"), tab(4, "", "", "6", "80"),
        tab(5, "", "0.6", "-6", "200"),    tab(6, "4", "", "0.0005", "")};
    bool ok = true;
    report(
        "Simulation, six filters, 499 points",
        per_call_ms(
            runs, [&] { ok = sim.run_simulation(tabs, "100", "0.1", "20", 120, measured) && ok; }),
        1.0);
    if (!ok) {
        std::fprintf(stderr, "the simulation failed\n");
        return 1;
    }

    BodePlotWidget plot;
    plot.resize(867, 408);  // 13000 x 6120 twips
    TunerPlotInputs in;
    in.measured = &measured;
    in.simulated = &sim.curves();
    in.ticked.fill(true);
    plot.scene = [&](double W, double H) {
        BodeView v;
        v.W = W;
        v.H = H;
        return draw_tunner_screen(v, tuner_bode_curves(in));
    };
    report("  of which the scene alone",
           per_call_ms(runs,
                       [&] {
                           BodeView v;
                           (void)draw_tunner_screen(v, tuner_bode_curves(in));
                       }),
           0.25);
    std::size_t segments = draw_tunner_screen(BodeView{}, tuner_bode_curves(in)).curves.size();
    report("redraw, 12 curves painted", per_call_ms(runs, [&] { (void)plot.grab(); }), 0.25);
    std::printf("(%zu curve segments)\n", segments);
    return 0;
}
