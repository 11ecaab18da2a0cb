#pragma once
// The response analysis of a sweep: per point the scaled speed response, the current-loop gain and
// phase, the plant's gain and phase, and the load factor; the curve flags the plot reads.
//
// Pure computation on the UI thread; no widgets. FirstAnalyse works on a copy and commits only
// when every point could be computed, so the arrays, flags and load factor always belong together.
#include <array>
#include <cstdint>

#include "tuner/sweep_data.h"

namespace tavro {

inline constexpr int tuner_curve_entries = 501;

struct TunerCurves {
    using Curve = std::array<float, tuner_curve_entries>;
    // Filled for points 0 to N - 2; later entries keep older values.
    Curve speed_re{};
    Curve speed_im{};
    Curve cur_gain{};   // current amplitude per excitation amplitude
    Curve cur_phase{};  // whole degrees
    Curve plant_gain{};
    Curve plant_phase{};  // degrees, not wrapped
    // A whole number (16 times the rounded sum); double so that no drive data can overflow it.
    double load_factor = 0;
    // -1 once their arrays hold data. The analysis sets the first two and clears the simulated
    // curves' flags, which only the loop simulation sets.
    std::int16_t cur_loop_ready = 0;
    std::int16_t plant_ready = 0;
    std::int16_t speed_open_ready = 0;
    std::int16_t speed_close_ready = 0;
    std::int16_t pos_loop_ready = 0;
    // What the measured curves belong to: points analysed (N - 1), first frequency and step (Hz).
    int analysed_points = 0;
    int start_f = 0;
    int step_f = 0;
};

// Whole degrees of the response re + j im: -90..90 for re > 0, +-90 for re = 0 (-90 also for
// im = 0), -270..-90 for re < 0.
std::int16_t phase_degrees(float re, float im);

// The drive's decimation at f Hz: n = 16000 \ f halved (truncating) while above 300, d doubling
// with it. f must be 1..16000.
struct PointRate {
    int n;
    int d;
};
PointRate point_rate(int f);

// Analyses `data` into `curves`. False, with `curves` unchanged, when a point cannot be computed
// (a frequency of 0 or less or above 16000, no excitation current, more points than the arrays
// hold, a scale shift outside 0..255 or a value beyond single precision).
bool FirstAnalyse(const SweepData& data, TunerCurves& curves);

}  // namespace tavro
