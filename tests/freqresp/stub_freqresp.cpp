// A stand-in libfreqresp.so that lacks Cal_Loop_Mag_Ph_u and answers every filter with fixed
// values, so a test can tell which file the loader bound.
#include "freqresp/freqresp.h"

extern "C" void Cal_Filter_Mag_Ph_u(int32_t, uint32_t, float, float, float, float, float* out_gain,
                                    float* out_phase) {
    *out_gain = 42.0f;
    *out_phase = 7.0f;
}
