/*
 * Turns a read sweep into the tuner's current, speed and plant curves and the load factor.
 * FirstAnalyse works on a copy of the curves and writes it back only when every point passes, so a
 * refused sweep leaves the caller's curves unchanged. phase_degrees and point_rate serve each
 * point.
 */
#include "tuner/first_analyse.h"

#include <cfloat>
#include <cmath>

#include "platform/number_rules.h"

namespace tavro {
namespace {

constexpr double pi = 3.14159265358979;
constexpr int rate_base = 16000;
constexpr int max_decimated = 300;
constexpr double speed_unit = 512;  // 2^9
constexpr double plant_scale = 576;
constexpr int load_factor_points = 4;
constexpr int max_scale_shift = 255;

// The value as single precision, or false when it does not fit.
bool to_single(double v, float& out) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

std::int16_t phase_degrees(float re, float im) {
    float a;
    if (re != 0)
        a = static_cast<float>(std::atan(static_cast<double>(im) / re));
    else
        a = static_cast<float>(im > 0 ? pi / 2 : -pi / 2);
    // atan gives -90..90, and a negative real part moves it down by 180, so results lie in
    // -270..90: re -1, im 1 gives -45 - 180 = -225.
    const double degrees = re >= 0 ? a * 180 / pi : (a - pi) * 180 / pi;
    return static_cast<std::int16_t>(round_half_even(degrees));
}

PointRate point_rate(int f) {
    PointRate r{rate_base / f, 1};
    // Halves n and doubles d until n is at most 300: f 7 gives 2285, then 1142, 571 and 285, with
    // d 8.
    while (r.n > max_decimated) {
        r.n /= 2;
        r.d *= 2;
    }
    return r;
}

bool FirstAnalyse(const SweepData& data, TunerCurves& curves) {
    const int points = data.tuner_points - 1;  // the last point read is not analysed
    if (points > tuner_curve_entries - 1) return false;
    if (data.movebit_f < 0 || data.movebit_f > max_scale_shift) return false;
    if (points > 0 && data.mag_current == 0) return false;

    TunerCurves c = curves;
    const double mag = data.mag_current;
    double sum = 0;
    for (int i = 0; i < points; ++i) {
        const int f = data.start_f + i * data.step_f;
        // This check also keeps point_rate from dividing by zero.
        if (f <= 0 || f > rate_base) return false;
        const PointRate r = point_rate(f);
        const auto scaled = [&](std::int32_t raw) {
            return std::ldexp(static_cast<double>(raw), data.movebit_f) / speed_unit / r.n / r.d;
        };
        if (!to_single(scaled(data.tuner_speed[2 * i]), c.speed_re[i]) ||
            !to_single(scaled(data.tuner_speed[2 * i + 1]), c.speed_im[i]))
            return false;
        const double im = data.tuner_cur_im[i];
        const double re = data.tuner_cur_re[i];
        if (!to_single(std::sqrt(im * im + re * re) / mag, c.cur_gain[i])) return false;
        double s = std::hypot(static_cast<double>(c.speed_re[i]), c.speed_im[i]);
        // A zero current gain is stored as 1 and a zero speed magnitude taken as 1, so the
        // divisions below never divide by zero.
        if (c.cur_gain[i] == 0) c.cur_gain[i] = 1;
        if (s == 0) s = 1;
        c.cur_phase[i] = phase_degrees(data.tuner_cur_re[i], data.tuner_cur_im[i]);
        const double p = phase_degrees(c.speed_re[i], c.speed_im[i]);
        c.plant_phase[i] = static_cast<float>(p - c.cur_phase[i]);
        if (!to_single(s * 100 / (mag * c.cur_gain[i]) / plant_scale, c.plant_gain[i]))
            return false;
        if (i < load_factor_points) {
            const auto x = static_cast<float>(c.cur_gain[i] * 4 * mag * 64 / (s / plant_scale * 4));
            // Only the first four points feed the load factor; each term x / f is added and the
            // sum rounded half to even at each step.
            sum = round_half_even(sum + static_cast<double>(x) / f);
        }
    }
    c.load_factor = sum * 64 / 4;
    c.cur_loop_ready = -1;
    c.plant_ready = -1;
    c.speed_open_ready = 0;
    c.speed_close_ready = 0;
    c.pos_loop_ready = 0;
    // A sweep of no points gives 0 rather than a negative count.
    c.analysed_points = points > 0 ? points : 0;
    c.start_f = data.start_f;
    c.step_f = data.step_f;
    curves = c;
    return true;
}

}  // namespace tavro
