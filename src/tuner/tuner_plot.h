#pragma once
// The tuner's data as the twelve Bode curves, in drawing order. Sweep curves are drawn with the
// start, step and point count of the analysed measurement they belong to, and not at all while a
// new sweep runs (its analysis replaces them); filter curves span 1 to 1000 Hz and each shows only
// when the last simulation computed it. Pure; user-interface thread.
#include <array>
#include <vector>

#include "tuner/bode_plot.h"
#include "tuner/first_analyse.h"
#include "tuner/loop_simulation.h"

namespace tavro {

struct TunerPlotInputs {
    const TunerCurves* measured = nullptr;
    const SimulationCurves* simulated = nullptr;
    std::array<bool, bode_curve_count> ticked{};  // the boxes, in drawing order
    std::array<QColor, bode_curve_count> colors = bode_curve_colors();
    bool sweep_running = false;
};

std::vector<BodeCurve> tuner_bode_curves(const TunerPlotInputs& in);

}  // namespace tavro
