// The elementary routines of libfreqresp.so against independent complex arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "freqresp/freqresp.h"
#include "response_reference.h"

namespace {

using namespace freqresp_test;
// Every elementary routine takes this word as its last argument. GuardWord shows that any other
// value makes the routine compute nothing.
constexpr uint32_t G = FREQRESP_GUARD;

// atanx(x, y) is the angle of x + jy in degrees. The negative real axis gives -180, not +180. A
// point with x = 0 or -0 lies on the imaginary axis and gives ±90, and the origin gives -90. A y
// of -0 does not turn -180 into +180.
TEST(Atanx, QuadrantTable) {
    struct Row {
        float x, y, deg;
    };
    const Row rows[] = {
        {1, 0, 0},
        {1, 1, 45},
        {1, -1, -45},
        {0, 1, 90},
        {0, -1, -90},
        {0, 0, -90},
        {-1, 1, 135},
        {-1, -1, -135},
        {-1, 0, -180},
        {-1, -0.0f, -180},
        {-0.0f, 1, 90},
        {-0.0f, 0, -90},
        {-1, 1e-6f, 179.999943f},
        {-1, -1e-6f, -179.999943f},
        {3, 4, 53.130102f},
        {-3, 4, 126.869898f},
        {-3, -4, -126.869898f},
        {1e-30f, 1, 90},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(atanx(r.x, r.y), r.deg, 1e-4) << "atanx(" << r.x << ", " << r.y << ")";
    }
    // The negative real axis is exactly -180, never +180.
    EXPECT_EQ(atanx(-1, 0), -180.0f);
    // Exact equality at a larger magnitude: -180 must come out exactly, not as a value merely
    // close to it.
    EXPECT_EQ(atanx(-5e3f, 0), -180.0f);
}

// Points every 5 degrees on a circle of radius 2.5, from -175 to +175 degrees. Multiples of 18
// land on -90, 0 and +90, so they are skipped.
TEST(Atanx, AgreesWithAtan2OffTheAxes) {
    for (int k = 1; k < 72; ++k) {
        if (k % 18 == 0) continue;  // the axes have their own rules above
        const double a = k * 5.0 * kPi / 180 - kPi;
        const float x = float(2.5 * std::cos(a)), y = float(2.5 * std::sin(a));
        EXPECT_NEAR(atanx(x, y), std::atan2(double(y), double(x)) * 180 / kPi, 1e-4) << k;
    }
}

// combine multiplies (a + jb)(c + jd), so j times j gives exactly -1 + 0j. Magnitude1part(3, -4)
// is 5, and Phase1part(-1, -1) is -135 degrees.
TEST(ComplexHelpers, ProductModulusAndPhase) {
    float re = 9, im = 9;
    combine(2.5f, -3.0f, 1, 0, &re, &im, G);
    EXPECT_EQ(re, 2.5f);
    EXPECT_EQ(im, -3.0f);
    combine(0, 1, 0, 1, &re, &im, G);
    EXPECT_EQ(re, -1.0f);
    EXPECT_EQ(im, 0.0f);

    EXPECT_FLOAT_EQ(Magnitude1part(3, -4, G), 5.0f);
    EXPECT_FLOAT_EQ(Phase1part(-1, -1, G), -135.0f);

    const cd pairs[][2] = {{{1.5, -2}, {0.25, 3}}, {{-4, 0.5}, {-1, -1}}, {{0, 2}, {3, 0}}};
    for (const auto& p : pairs) {
        const float a = float(p[0].real()), b = float(p[0].imag());
        const float c = float(p[1].real()), d = float(p[1].imag());
        const cd prod = cd(a, b) * cd(c, d);
        combine(a, b, c, d, &re, &im, G);
        // These routines take no frequency, so the 0 only labels the failure message.
        expect_complex(prod, re, im, "combine", 0);
        expect_gain_phase(prod, Magnitude2parts(a, b, c, d, G), Phase2parts(a, b, c, d, G),
                          "Magnitude2parts/Phase2parts", 0);
    }
}

// std::function lets routines with different parameter lists share one loop. Each case holds a
// call into the library and the reference at the same f.
struct ResponseCase {
    std::string name;
    std::function<void(int f, float* re, float* im)> call;
    std::function<cd(int f)> reference;
};

// The references take the same float literals as the calls, so the parameters round identically.
// The notch boost case has a > b, so its gain rises above 1 at 600 Hz.
TEST(Responses, ControllerAndFiltersMatchComplexEvaluation) {
    const ResponseCase cases[] = {
        {"PI", [](int f, float* r, float* i) { SeparatePI(2.5f, 12.0f, f, r, i, G); },
         [](int f) { return pi_ref(2.5f, 12.0f, f); }},
        {"PI pure gain", [](int f, float* r, float* i) { SeparatePI(0.8f, 0, f, r, i, G); },
         [](int f) { return pi_ref(0.8f, 0, f); }},
        {"LPF1 80", [](int f, float* r, float* i) { SeparateLPF_1st(80, f, r, i, G); },
         [](int f) { return lpf1_ref(80, f); }},
        {"LPF1 700", [](int f, float* r, float* i) { SeparateLPF_1st(700, f, r, i, G); },
         [](int f) { return lpf1_ref(700, f); }},
        {"LPF2 resonant",
         [](int f, float* r, float* i) { SeparateLPF_2nd(200, f, 0.05f, r, i, G); },
         [](int f) { return lpf2_ref(200, 0.05f, f); }},
        {"LPF2 damped", [](int f, float* r, float* i) { SeparateLPF_2nd(35, f, 0.7f, r, i, G); },
         [](int f) { return lpf2_ref(35, 0.7f, f); }},
        {"notch cut",
         [](int f, float* r, float* i) { SeparateNotch(150, f, 0.0316f, 0.316f, r, i, G); },
         [](int f) { return notch_ref(150, 0.0316f, 0.316f, f); }},
        {"notch boost", [](int f, float* r, float* i) { SeparateNotch(600, f, 2, 0.5f, r, i, G); },
         [](int f) { return notch_ref(600, 2, 0.5f, f); }},
        {"lead 1st",
         [](int f, float* r, float* i) { SeparateLeadLag_1st(316.2f, 31.62f, f, r, i, G); },
         [](int f) { return leadlag1_ref(316.2f, 31.62f, f); }},
        {"lag 1st", [](int f, float* r, float* i) { SeparateLeadLag_1st(20, 200, f, r, i, G); },
         [](int f) { return leadlag1_ref(20, 200, f); }},
        {"lead 2nd",
         [](int f, float* r, float* i) { SeparateLeadLag_2nd(177.8f, 56.23f, f, 1, 1, r, i, G); },
         [](int f) { return leadlag2_ref(177.8f, 56.23f, 1, 1, f); }},
        {"lag 2nd",
         [](int f, float* r, float* i) { SeparateLeadLag_2nd(50, 400, f, 0.3f, 1.4f, r, i, G); },
         [](int f) { return leadlag2_ref(50, 400, 0.3f, 1.4f, f); }},
    };
    // Each case is checked at every log frequency from 1 to 1000 Hz.
    for (const ResponseCase& c : cases) {
        for (int f : log_frequencies()) {
            float re = 0, im = 0;
            c.call(f, &re, &im);
            expect_complex(c.reference(f), re, im, c.name.c_str(), f);
        }
    }
}

TEST(Responses, ClosedFormsAtTheirCorners) {
    float re = 0, im = 0;
    // At f = 50 the low-pass is 50/(50j + 50) = 1/(1 + j).
    SeparateLPF_1st(50, 50, &re, &im, G);
    EXPECT_FLOAT_EQ(Magnitude1part(re, im, G), float(1 / std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(Phase1part(re, im, G), -45.0f);

    // At f = fc = 120: s² + fc² cancels, leaving 2·0.25·120·120j = 7200j in the denominator, so
    // the result is 14400/7200j = -2j exactly.
    SeparateLPF_2nd(120, 120, 0.25f, &re, &im, G);
    EXPECT_EQ(re, 0.0f);
    EXPECT_FLOAT_EQ(im, -2.0f);
    EXPECT_FLOAT_EQ(Phase1part(re, im, G), -90.0f);

    // At f = fn the s² and fn² terms cancel, so the result is 0.03·100·100j / (0.3·100·100j) =
    // 0.1.
    SeparateNotch(100, 100, 0.03f, 0.3f, &re, &im, G);
    EXPECT_FLOAT_EQ(re, 0.1f);
    EXPECT_EQ(im, 0.0f);

    // With the integral term at 0 the controller is the pure gain 3.5 at any frequency.
    SeparatePI(3.5f, 0, 7, &re, &im, G);
    EXPECT_EQ(re, 3.5f);
    EXPECT_EQ(im, 0.0f);
}

TEST(Responses, MovingAverageIsTheMeanOfItsSamplePhasors) {
    // N runs from 1 to 7, and Ts takes three values from 1/8000 to 0.0005 s, so the null falls at
    // different places in the sweep.
    for (int N : {1, 2, 4, 5, 7}) {
        for (float Ts : {1.0f / 8000, 1.0f / 3000, 0.0005f}) {
            for (int f : log_frequencies()) {
                float re = 0, im = 0;
                SeparateMAF(float(N), f, Ts, &re, &im, G);
                expect_complex(maf_ref(N, Ts, f), re, im, ("MAF N=" + std::to_string(N)).c_str(),
                               f);
            }
        }
    }
    // re and im start at 9, so an output that is never written fails.
    float re = 9, im = 9;
    SeparateMAF(1, 321, 0.001f, &re, &im, G);  // one sample passes everything below 1/Ts
    EXPECT_FLOAT_EQ(re, 1.0f);
    EXPECT_NEAR(im, 0.0f, 1e-7);
    SeparateMAF(4, 100, 0.0025f, &re, &im, G);  // f = 1/(4 Ts): the first null
    // Here f·Ts = 0.25, so the four phasors sit at 0, -90, -180 and -270 degrees and cancel. The
    // bound only leaves room for float rounding.
    EXPECT_LT(Magnitude1part(re, im, G), 1e-6);
}

// A plant of integrator and lag, and the pieces of a loop around it, rounded to float as the
// library receives them.
struct LoopPoint {
    // K and fi make the controller, G is the plant, A is the forward path (plant times a 400 Hz
    // low-pass), and L is the whole loop product with the controller and a 250 Hz low-pass.
    float K, fi;
    cd G, A, L;
};

// L is built from A before rounding. All three are then rounded to float parts, as the library
// receives them, so the reference checks only the library's own arithmetic.
LoopPoint loop_point(float K, float fi, int f) {
    const cd plant = 300.0 / (s_of(f) * (1.0 + s_of(f) / 150.0));
    const cd a = plant * lpf1_ref(400, f);
    const cd l = pi_ref(K, fi, f) * a * lpf1_ref(250, f);
    auto round = [](cd z) { return cd(float(z.real()), float(z.imag())); };
    return {K, fi, round(plant), round(a), round(l)};
}

// The open-loop routines take the plant and must give C·G. The closed-loop routines take A and L
// apart and must give C·A/(1 + L), so the caller supplies L with the controller already in it.
TEST(LoopRoutines, OpenAndClosedLoopMatchComplexEvaluation) {
    for (float fi : {0.0f, 4.5f}) {
        for (int f : log_frequencies()) {
            const LoopPoint p = loop_point(1.7f, fi, f);
            const float gr = float(p.G.real()), gi = float(p.G.imag());
            const float ar = float(p.A.real()), ai = float(p.A.imag());
            const float lr = float(p.L.real()), li = float(p.L.imag());
            const cd C = pi_ref(p.K, p.fi, f);

            expect_gain_phase(C * p.G, Magnitude_Open(p.K, fi, gr, gi, f, G),
                              Phase_Open(p.K, fi, gr, gi, f, G), "open", f);
            const cd closed = C * p.A / (1.0 + p.L);
            expect_gain_phase(closed, Magnitude_Close(p.K, fi, ar, ai, lr, li, f, G),
                              Phase_Close(p.K, fi, ar, ai, lr, li, f, G), "closed", f);
            float re = 0, im = 0;
            SeparateClose(p.K, fi, ar, ai, lr, li, f, &re, &im, G);
            expect_complex(closed, re, im, "SeparateClose", f);
        }
    }
}

TEST(LoopRoutines, SmallCasesAndTheSignOfK) {
    // With unit controller and unit plant, open is 1, and closed is 1/(1 + 1) = 0.5 at phase 0.
    EXPECT_FLOAT_EQ(Magnitude_Open(1, 0, 1, 0, 10, G), 1.0f);
    EXPECT_FLOAT_EQ(Magnitude_Close(1, 0, 1, 0, 1, 0, 10, G), 0.5f);
    EXPECT_FLOAT_EQ(Phase_Close(1, 0, 1, 0, 1, 0, 10, G), 0.0f);

    // A negative K gives a negative gain; the phases do not see K at all.
    EXPECT_FLOAT_EQ(Magnitude_Open(-2, 3, 0.5f, -1, 20, G), -Magnitude_Open(2, 3, 0.5f, -1, 20, G));
    EXPECT_EQ(Phase_Open(-2, 3, 0.5f, -1, 20, G), Phase_Open(2, 3, 0.5f, -1, 20, G));
    EXPECT_FLOAT_EQ(Magnitude_Close(-2, 3, 0.5f, -1, 0.2f, 0.1f, 20, G),
                    -Magnitude_Close(2, 3, 0.5f, -1, 0.2f, 0.1f, 20, G));
    EXPECT_EQ(Phase_Close(-2, 3, 0.5f, -1, 0.2f, 0.1f, 20, G),
              Phase_Close(2, 3, 0.5f, -1, 0.2f, 0.1f, 20, G));
}

// Four wrong words are tried: zero, one above, top bit flipped, and all ones. A value routine must
// return -1; a writer must leave both outputs as they were.
TEST(GuardWord, AnyOtherValueComputesNothing) {
    using ValueRoutine = std::function<float(uint32_t)>;
    const ValueRoutine values[] = {
        [](uint32_t g) { return Magnitude1part(3, 4, g); },
        [](uint32_t g) { return Phase1part(3, 4, g); },
        [](uint32_t g) { return Magnitude2parts(1, 2, 3, 4, g); },
        [](uint32_t g) { return Phase2parts(1, 2, 3, 4, g); },
        [](uint32_t g) { return Magnitude_Open(1, 2, 3, 4, 5, g); },
        [](uint32_t g) { return Phase_Open(1, 2, 3, 4, 5, g); },
        [](uint32_t g) { return Magnitude_Close(1, 2, 3, 4, 5, 6, 7, g); },
        [](uint32_t g) { return Phase_Close(1, 2, 3, 4, 5, 6, 7, g); },
    };
    using WritingRoutine = std::function<void(uint32_t, float*, float*)>;
    const WritingRoutine writers[] = {
        [](uint32_t g, float* r, float* i) { combine(1, 2, 3, 4, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparatePI(1, 2, 3, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateLPF_1st(1, 2, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateLPF_2nd(1, 2, 3, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateNotch(1, 2, 3, 4, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateLeadLag_1st(1, 2, 3, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateLeadLag_2nd(1, 2, 3, 4, 5, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateMAF(3, 2, 0.01f, r, i, g); },
        [](uint32_t g, float* r, float* i) { SeparateClose(1, 2, 3, 4, 5, 6, 7, r, i, g); },
    };
    const float sentinel = -777.25f;
    for (uint32_t wrong : {0u, G + 1, G ^ 0x80000000u, 0xFFFFFFFFu}) {
        for (const auto& v : values) EXPECT_EQ(v(wrong), -1.0f) << std::hex << wrong;
        for (const auto& w : writers) {
            float re = sentinel, im = sentinel;
            w(wrong, &re, &im);
            EXPECT_EQ(re, sentinel) << std::hex << wrong;
            EXPECT_EQ(im, sentinel) << std::hex << wrong;
        }
    }
    // The same calls with the guard constant do compute.
    for (const auto& v : values) EXPECT_NE(v(G), -1.0f);
    // Each writer must change both outputs here. This shows the checks above catch the guard, not
    // calls that write nothing anyway.
    for (const auto& w : writers) {
        float re = sentinel, im = sentinel;
        w(G, &re, &im);
        EXPECT_TRUE(re != sentinel && im != sentinel);
    }
}

}  // namespace
