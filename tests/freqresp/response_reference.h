#pragma once
// Independent evaluation of the library's transfer functions with std::complex, written from the
// s-domain forms (s = j*f in hertz), and the comparison every response test uses.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace freqresp_test {

using cd = std::complex<double>;
constexpr double kPi = 3.141592653589793;

inline cd s_of(int f) {
    return cd(0.0, double(f));
}

// Whole-hertz frequencies spaced evenly on a log scale from 1 to 1000 Hz.
inline std::vector<int> log_frequencies() {
    std::vector<int> fs;
    for (int k = 0; k <= 60; ++k) {
        const int f = int(std::lround(std::pow(10.0, 3.0 * k / 60)));
        if (fs.empty() || fs.back() != f) fs.push_back(f);
    }
    return fs;
}

inline cd pi_ref(double Kp, double Ki, int f) {
    return Kp * (1.0 + Ki / s_of(f));
}
inline cd lpf1_ref(double fc, int f) {
    return fc / (s_of(f) + fc);
}
inline cd lpf2_ref(double fc, double zeta, int f) {
    const cd s = s_of(f);
    return fc * fc / (s * s + 2 * zeta * fc * s + fc * fc);
}
inline cd notch_ref(double fn, double a, double b, int f) {
    const cd s = s_of(f);
    return (s * s + a * fn * s + fn * fn) / (s * s + b * fn * s + fn * fn);
}
inline cd leadlag1_ref(double p, double z, int f) {
    return (1.0 + s_of(f) / z) / (1.0 + s_of(f) / p);
}
inline cd leadlag2_ref(double p, double z, double cz, double cp, int f) {
    const cd s = s_of(f);
    return (p * p / (z * z)) * (s * s + cz * z * s + z * z) / (s * s + cp * p * s + p * p);
}
// The mean of N unit phasors, one per sample Ts apart, delayed 0..N-1 samples.
inline cd maf_ref(int N, double Ts, int f) {
    cd sum = 0;
    for (int k = 0; k < N; ++k) sum += std::polar(1.0, -2 * kPi * f * Ts * k);
    return sum / double(N);
}

inline double phase_deg(cd h) {
    return std::arg(h) * 180 / kPi;
}

// Phase difference folded into -180..180, so +180 and -180 count as equal.
inline double phase_diff(double a, double b) {
    return std::remainder(a - b, 360.0);
}

inline void expect_gain_phase(cd want, double gain, double phase, const char* what, int f) {
    const double g = std::abs(want);
    EXPECT_LT(std::abs(gain - g), 1e-5 * g) << what << " gain at " << f << " Hz";
    EXPECT_LT(std::abs(phase_diff(phase, phase_deg(want))), 1e-3)
        << what << " phase at " << f << " Hz";
}

inline void expect_complex(cd want, float re, float im, const char* what, int f) {
    const cd got(re, im);
    expect_gain_phase(want, std::abs(got), phase_deg(got), what, f);
}

}  // namespace freqresp_test
