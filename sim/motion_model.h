#pragma once
// The simulated drive's motor and load: a current loop of first order and an inertia with a little
// friction. The current follows its reference through 1 / (1 + j f / current_bandwidth_hz); speed
// follows current through the plant K / (B + j 2 pi f J). Speeds and currents are in the units the
// tuner's analysis shows, so the plant gain a correct analysis finds is |plant(f)|.
#include <complex>

namespace tavro::sim {

struct MotionModel {
    double current_bandwidth_hz = 800;
    double gain = 50;         // K
    double inertia = 1;       // J
    double friction = 12.57;  // B: the mechanical corner lies at B / (2 pi J), about 2 Hz

    std::complex<double> current_loop(double f) const {
        return 1.0 / std::complex<double>(1.0, f / current_bandwidth_hz);
    }
    std::complex<double> plant(double f) const {
        constexpr double two_pi = 6.283185307179586;
        return gain / std::complex<double>(friction, two_pi * f * inertia);
    }
};

}  // namespace tavro::sim
