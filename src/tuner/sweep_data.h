#pragma once
// The data of one frequency sweep: the settings it ran with, the parameters read from the drive
// and the raw words of its buffer. Filled by a finished sweep (SweepActivity) or a .bode load, read
// by the analysis and the save. A plain value: copying it is how a sweep or a load commits.
#include <array>
#include <cstdint>

namespace tavro {

// Array sizes: 501 current pairs and 1001 speed values, so a file of 500 points still fits.
inline constexpr int tuner_current_entries = 501;
inline constexpr int tuner_speed_entries = 1001;

struct SweepData {
    // Settings (Hz and the drive's current units).
    std::int16_t start_f = 0;
    std::int16_t end_f = 0;
    std::int16_t step_f = 0;
    std::int16_t mag_current = 0;
    // Read from the drive during the sweep.
    std::int16_t movebit_f = 0;
    std::int32_t Motorcode_f = 0;
    std::int16_t imax_f = 0;
    float kvp_f = 0;
    float kvi_f = 0;
    // Point i lies at start_f + i * step_f Hz.
    std::int16_t tuner_points = 0;
    std::array<std::int16_t, tuner_current_entries> tuner_cur_im{};
    std::array<std::int16_t, tuner_current_entries> tuner_cur_re{};
    // Point i: real part at 2i, imaginary part at 2i + 1.
    std::array<std::int32_t, tuner_speed_entries> tuner_speed{};
};

// (end - start) / step + 1, rounded halves to even; 0 for a step of 0.
int sweep_point_count(double start_f, double end_f, double step_f);

}  // namespace tavro
