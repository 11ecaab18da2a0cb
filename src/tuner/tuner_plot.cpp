/*
 * Turns the measured and simulated curves into the twelve Bode curves the plot draws, indexed by
 * BodeCurveId.
 */
#include "tuner/tuner_plot.h"

namespace tavro {

std::vector<BodeCurve> tuner_bode_curves(const TunerPlotInputs& in) {
    std::vector<BodeCurve> out(bode_curve_count);
    // Without either source every curve stays default-constructed.
    if (!in.measured || !in.simulated) return out;
    const TunerCurves& m = *in.measured;
    const SimulationCurves& s = *in.simulated;
    // A sweep curve shows only when ticked, its ready flag is nonzero and no sweep runs; its point
    // count, capped at tuner_curve_entries, start and step come from the measurement even for
    // simulated curves.
    auto sweep = [&](BodeCurveId id, std::int16_t ready, const float* gain, const float* phase) {
        const auto k = static_cast<std::size_t>(id);
        BodeCurve& c = out[k];
        c.shown = in.ticked[k] && ready != 0 && !in.sweep_running;
        c.color = in.colors[k];
        c.gain = gain;
        c.phase = phase;
        c.points = std::min(m.analysed_points, tuner_curve_entries);
        c.start = m.start_f;
        c.step = m.step_f;
    };
    sweep(BodeCurveId::plant, m.plant_ready, m.plant_gain.data(), m.plant_phase.data());
    sweep(BodeCurveId::speed_open, m.speed_open_ready, s.speed_open_gain.data(),
          s.speed_open_phase.data());
    sweep(BodeCurveId::speed_close, m.speed_close_ready, s.speed_close_gain.data(),
          s.speed_close_phase.data());
    // Both position curves share pos_loop_ready.
    sweep(BodeCurveId::pos_open, m.pos_loop_ready, s.pos_open_gain.data(), s.pos_open_phase.data());
    sweep(BodeCurveId::pos_close, m.pos_loop_ready, s.pos_close_gain.data(),
          s.pos_close_phase.data());
    sweep(BodeCurveId::cur_loop, m.cur_loop_ready, m.cur_gain.data(), m.cur_phase.data());
    for (int t = 0; t < filter_tab_count; ++t) {
        const auto k = static_cast<std::size_t>(BodeCurveId::filter1) + static_cast<std::size_t>(t);
        const auto tab = static_cast<std::size_t>(t);
        BodeCurve& c = out[k];
        // Filter curves ignore a running sweep and span filter_curve_points points from 1 Hz in 1
        // Hz steps.
        c.shown = in.ticked[k] && s.filter_ready[tab] != 0;
        c.color = in.colors[k];
        c.gain = s.filter_gain[tab].data();
        c.phase = s.filter_phase[tab].data();
        c.points = filter_curve_points;
        c.start = 1;
        c.step = 1;
    }
    return out;
}

}  // namespace tavro
