// A host program that exports routines under the library's own names (as a program with its own
// `combine` would) must not change what the library's entry points compute: their calls to the
// elementary routines stay inside libfreqresp.so. This executable exports such look-alikes, each
// giving an absurd result, and loads the library the way the program does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "freqresp/freqresp.h"
#include "response_reference.h"

namespace {
constexpr float kAbsurd = 12345.0f;
void absurd(float* re, float* im) {
    *re = kAbsurd;
    *im = kAbsurd;
}
}  // namespace

// The host's look-alikes, exported from this executable.
extern "C" {
void combine(float, float, float, float, float* re, float* im, uint32_t) {
    absurd(re, im);
}
float Magnitude1part(float, float, uint32_t) {
    return kAbsurd;
}
float Phase1part(float, float, uint32_t) {
    return kAbsurd;
}
float Magnitude2parts(float, float, float, float, uint32_t) {
    return kAbsurd;
}
float Phase2parts(float, float, float, float, uint32_t) {
    return kAbsurd;
}
void SeparatePI(float, float, int32_t, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateLPF_1st(float, int32_t, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateLPF_2nd(float, int32_t, float, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateNotch(float, int32_t, float, float, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateLeadLag_1st(float, float, int32_t, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateLeadLag_2nd(float, float, int32_t, float, float, float* re, float* im, uint32_t) {
    absurd(re, im);
}
void SeparateMAF(float, int32_t, float, float* re, float* im, uint32_t) {
    absurd(re, im);
}
float Magnitude_Open(float, float, float, float, int32_t, uint32_t) {
    return kAbsurd;
}
float Phase_Open(float, float, float, float, int32_t, uint32_t) {
    return kAbsurd;
}
float Magnitude_Close(float, float, float, float, float, float, int32_t, uint32_t) {
    return kAbsurd;
}
float Phase_Close(float, float, float, float, float, float, int32_t, uint32_t) {
    return kAbsurd;
}
void SeparateClose(float, float, float, float, float, float, int32_t, float* re, float* im,
                   uint32_t) {
    absurd(re, im);
}
float atanx(float, float) {
    return kAbsurd;
}
}

namespace {

using namespace freqresp_test;

using LoopFn = decltype(&Cal_Loop_Mag_Ph_u);
using FilterFn = decltype(&Cal_Filter_Mag_Ph_u);

struct Library {
    void* handle = dlopen(FREQRESP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    LoopFn loop = handle ? reinterpret_cast<LoopFn>(dlsym(handle, "Cal_Loop_Mag_Ph_u")) : nullptr;
    FilterFn filter =
        handle ? reinterpret_cast<FilterFn>(dlsym(handle, "Cal_Filter_Mag_Ph_u")) : nullptr;
};

const Library& library() {
    static const Library lib;
    return lib;
}

TEST(InterposingHost, LoopEntryPointUsesTheLibrarysOwnRoutines) {
    ASSERT_TRUE(library().loop) << dlerror();
    // Controller K(1 + fi/jf), plant G, a low-pass in the forward path and a notch in the
    // feedback path; closed loop over jf asked for too.
    const double K = 2, fi = 30, fc = 400, fn = 250, a = 0.1, b = 0.8;
    const cd G(0.6, -0.3);
    for (int f : {10, 100, 250, 900}) {
        float og = 0, op = 0, cg = 0, cp = 0, re = 0, im = 0;
        library().loop(0x80, K, fi, f, G.real(), G.imag(), 1, fc, 0, 0, 0, 0, 0, 0, 0, 0, 3, fn, 0,
                       a, b, 0, 0, 0, 0, 0, &og, &op, &cg, &cp, &re, &im);
        const cd C = pi_ref(K, fi, f);
        const cd forward = G * lpf1_ref(fc, f);
        const cd loop_gain = C * forward * notch_ref(fn, a, b, f);
        const cd closed = C * forward / (1.0 + loop_gain);
        expect_gain_phase(loop_gain, og, op, "open loop", f);
        expect_gain_phase(closed, cg, cp, "closed loop", f);
        expect_complex(closed / s_of(f), re, im, "closed loop over jf", f);
    }
}

TEST(InterposingHost, FilterEntryPointUsesTheLibrarysOwnRoutines) {
    ASSERT_TRUE(library().filter) << dlerror();
    const int f = 120;
    struct Case {
        uint32_t kind;
        float p1, p2, p3, p4;
        cd want;
    } cases[] = {
        {1, 200, 0, 0, 0, lpf1_ref(200, f)},
        {2, 200, 0, 0.4f, 0, lpf2_ref(200, 0.4f, f)},
        {3, 150, 0, 0.1f, 0.9f, notch_ref(150, 0.1f, 0.9f, f)},
        {4, 300, 60, 0, 0, leadlag1_ref(300, 60, f)},
        {5, 300, 60, 0.5f, 0.7f, leadlag2_ref(300, 60, 0.5f, 0.7f, f)},
        {6, 4, 0, 0.001f, 0, maf_ref(4, 0.001f, f)},
    };
    for (const Case& c : cases) {
        float gain = 0, phase = 0;
        library().filter(f, c.kind, c.p1, c.p2, c.p3, c.p4, &gain, &phase);
        const std::string what = "filter kind " + std::to_string(c.kind);
        expect_gain_phase(c.want, gain, phase, what.c_str(), f);
    }
}

}  // namespace
