#pragma once
// One filter of the tuner as it crosses into libfreqresp.so, field by field.
#include <cstdint>

namespace tavro {

struct FilterRec {
    // 0 none, 1 first-order low-pass, 2 second-order low-pass, 3 notch, 4 first-order lead-lag,
    // 5 second-order lead-lag, 6 moving average.
    std::uint8_t kind = 0;
    float P1 = 0.0f;
    float P2 = 0.0f;
    float P3 = 0.0f;
    float P4 = 0.0f;
};

}  // namespace tavro
