// The two entry points the program calls: filter kinds and their parameter slots, the loop with
// filters in the forward and feedback paths, the mode bits and the results left untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "freqresp/freqresp.h"
#include "response_reference.h"

namespace {

using namespace freqresp_test;

// One filter slot as the entry points take it: a kind word, then four float parameters in the
// order they are passed. Only the low byte of the kind picks the filter.
struct Flt {
    uint32_t kind;
    float p1, p2, p3, p4;
};

// Reference response of one slot at f hertz, chosen by the low byte of the kind. Each kind reads
// only its own slots: 1 reads p1; 2 reads p1 and p3; 3 reads p1, p3 and p4; 4 reads p1 and p2; 5
// reads all four; 6 reads p1 as a sample count and p3 as the sample period. Any other low byte (0,
// 7, 255 …) gives exactly 1. For example, kind 0x103 has low byte 3, so it is a notch.
cd filter_ref(const Flt& x, int f) {
    switch (x.kind & 0xFF) {
        case 1:
            return lpf1_ref(x.p1, f);
        case 2:
            return lpf2_ref(x.p1, x.p3, f);
        case 3:
            return notch_ref(x.p1, x.p3, x.p4, f);
        case 4:
            return leadlag1_ref(x.p1, x.p2, f);
        case 5:
            return leadlag2_ref(x.p1, x.p2, x.p3, x.p4, f);
        case 6:
            // maf_ref loops over a whole number of samples, so the float count is truncated toward
            // zero; 5.0f stays 5.
            return maf_ref(int(x.p1), x.p3, f);
        default:
            return 1.0;
    }
}

// Unused parameter slots carry junk: a kind that read the wrong slot would show it.
const Flt kEveryKind[] = {
    {1, 90, 555, 555, 555},        {2, 250, 555, 0.08f, 555}, {3, 300, 555, 0.05f, 0.5f},
    {4, 316.2f, 31.62f, 555, 555}, {5, 177.8f, 56.23f, 1, 1}, {5, 40, 300, 0.4f, 1.2f},
    {6, 5, 555, 1.0f / 6000, 555},
};

// Six results of one loop call. They are pre-filled with a chosen value so a test can see which
// outputs the library actually wrote.
struct LoopOut {
    std::array<float, 6> v;  // open gain, open phase, closed gain, closed phase, re, im
    explicit LoopOut(float fill) { v.fill(fill); }
};

// Spreads the plant and the four slots into the flat argument list of Cal_Loop_Mag_Ph_u, in the
// order a, b, c, d, and points the six outputs at out.v in order. The plant is passed as two
// floats, so the references must start from a plant already rounded to float.
void call_loop(uint32_t mode, float K, float fi, int f, cd plant, const Flt& a, const Flt& b,
               const Flt& c, const Flt& d, LoopOut& out) {
    Cal_Loop_Mag_Ph_u(mode, K, fi, f, float(plant.real()), float(plant.imag()), a.kind, a.p1, a.p2,
                      a.p3, a.p4, b.kind, b.p1, b.p2, b.p3, b.p4, c.kind, c.p1, c.p2, c.p3, c.p4,
                      d.kind, d.p1, d.p2, d.p3, d.p4, &out.v[0], &out.v[1], &out.v[2], &out.v[3],
                      &out.v[4], &out.v[5]);
}

// Kind 0 with zero parameters: a place that leaves the loop unchanged.
const Flt kNone{0, 0, 0, 0, 0};

// An integrator with a lag at 150 Hz and gain 300. It is rounded to float parts so that the
// reference and the library start from identical values. At f = 150: s(1 + s/150) = 150j(1 + j) =
// -150 + 150j, so the plant is 300/(-150 + 150j) = -1 - j.
cd plant_at(int f) {
    const cd p = 300.0 / (s_of(f) * (1.0 + s_of(f) / 150.0));
    return {float(p.real()), float(p.imag())};
}

// Open loop C*G*A*B*C*D, closed loop C*G*A*B / (1 + open), and closed / (j f).
void expect_loop(const LoopOut& out, float K, float fi, int f, cd plant, const Flt& a, const Flt& b,
                 const Flt& c, const Flt& d) {
    // Only a and b belong to the forward path; c and d enter the open loop but not the numerator
    // of the closed loop.
    const cd forward = plant * filter_ref(a, f) * filter_ref(b, f);
    const cd open = pi_ref(K, fi, f) * forward * filter_ref(c, f) * filter_ref(d, f);
    const cd closed = pi_ref(K, fi, f) * forward / (1.0 + open);
    expect_gain_phase(open, out.v[0], out.v[1], "open", f);
    expect_gain_phase(closed, out.v[2], out.v[3], "closed", f);
    // Results 4 and 5 are real and imaginary parts, not gain and phase, so they are compared as
    // one complex number.
    expect_complex(closed / s_of(f), out.v[4], out.v[5], "closed/jf", f);
}

// Checks each kind of kEveryKind over the log frequencies. The outputs start at -1, so an output
// that is never written fails.
TEST(CalFilter, EveryKindMatchesComplexEvaluation) {
    for (const Flt& x : kEveryKind) {
        for (int f : log_frequencies()) {
            float gain = -1, phase = -1;
            Cal_Filter_Mag_Ph_u(f, x.kind, x.p1, x.p2, x.p3, x.p4, &gain, &phase);
            const std::string what = "kind " + std::to_string(x.kind);
            expect_gain_phase(filter_ref(x, f), gain, phase, what.c_str(), f);
        }
    }
    float gain = 0, phase = 0;
    // At its own corner, a first-order low-pass is 64/(64j + 64) = 1/(1 + j): gain 1/sqrt(2) and
    // phase -45 degrees. The value 64 is exact in float.
    Cal_Filter_Mag_Ph_u(64, 1, 64, 0, 0, 0, &gain, &phase);
    EXPECT_FLOAT_EQ(gain, float(1 / std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(phase, -45.0f);
}

// Each slot word must give the same results, bit for bit, as its low byte. For example, 0xABCDEF01
// acts as kind 1, and 0x100 acts as kind 0 even though bit 8 is set.
TEST(CalFilter, KindIsTheLowByteOfItsSlot) {
    struct Row {
        uint32_t slot;
        uint32_t as_kind;
    };
    const Row rows[] = {{0xABCDEF01u, 1}, {0x00000103u, 3}, {0xFFFFFF06u, 6},
                        {0x00000100u, 0}, {0x7u, 0},        {0xFFu, 0}};
    for (const Row& r : rows) {
        float g1 = 0, p1 = 0, g2 = 0, p2 = 0;
        Cal_Filter_Mag_Ph_u(200, r.slot, 150, 90, 0.3f, 0.4f, &g1, &p1);
        Cal_Filter_Mag_Ph_u(200, r.as_kind, 150, 90, 0.3f, 0.4f, &g2, &p2);
        // Exact equality: the upper bits of the slot must not reach any of the arithmetic.
        EXPECT_EQ(g1, g2) << std::hex << r.slot;
        EXPECT_EQ(p1, p2) << std::hex << r.slot;
    }
    // "No filter" passes everything.
    float gain = 0, phase = 9;
    Cal_Filter_Mag_Ph_u(200, 0, 150, 90, 0.3f, 0.4f, &gain, &phase);
    // Kind 0 must overwrite the start values 0 and 9 with unity gain and zero phase.
    EXPECT_EQ(gain, 1.0f);
    EXPECT_EQ(phase, 0.0f);
}

// Four different kinds fill all four places, with the integral term off (fi 0) and on (fi 6). Mode
// 128 asks for all six results.
TEST(CalLoop, FourFiltersMatchComplexEvaluation) {
    const Flt a{1, 800, 0, 0, 0}, b{3, 300, 0, 0.05f, 0.5f}, c{2, 600, 0, 0.3f, 0},
        d{4, 100, 250, 0, 0};
    for (float fi : {0.0f, 6.0f}) {
        for (int f : log_frequencies()) {
            LoopOut out(-777.25f);
            call_loop(128, 0.9f, fi, f, plant_at(f), a, b, c, d, out);
            expect_loop(out, 0.9f, fi, f, plant_at(f), a, b, c, d);
        }
    }
}

// Unit plant and controller with no filters: open = 1 at phase 0, closed = 1/(1 + 1) = 0.5 at
// phase 0, and 0.5/(10j) = -0.05j, so re 0 and im -0.05.
TEST(CalLoop, PlainUnitLoop) {
    LoopOut out(-777.25f);
    call_loop(128, 1, 0, 10, {1, 0}, kNone, kNone, kNone, kNone, out);
    EXPECT_FLOAT_EQ(out.v[0], 1.0f);
    EXPECT_FLOAT_EQ(out.v[1], 0.0f);
    EXPECT_FLOAT_EQ(out.v[2], 0.5f);
    EXPECT_FLOAT_EQ(out.v[3], 0.0f);
    // re should be exactly zero, so it gets an absolute bound rather than a relative one.
    EXPECT_NEAR(out.v[4], 0.0f, 1e-9);
    EXPECT_FLOAT_EQ(out.v[5], -0.05f);
}

// The rows show that, within the low byte, bit 0 stops the closed pair, bit 1 stops the open pair
// and bit 7 adds the closed-over-jf pair. Bits above 7 change nothing: 0x1202 acts as 2, and
// 0xFFFFFF81 acts as 129.
TEST(CalLoop, ModeDecidesWhichResultsAreWritten) {
    struct Row {
        uint32_t mode;
        bool open, closed, over_jf;
    };
    const Row rows[] = {
        {0, true, true, false},     {1, true, false, false},          {2, false, true, false},
        {3, false, false, false},   {127, false, false, false},       {128, true, true, true},
        {129, true, false, true},   {130, false, true, true},         {131, false, false, true},
        {0x100, true, true, false}, {0xFFFFFF81u, true, false, true}, {0x1202u, false, true, false},
    };
    const Flt a{1, 300, 0, 0, 0}, c{2, 500, 0, 0.4f, 0};
    const int f = 37;
    // A mode-128 run writes all six results and gives the values every other mode must reproduce
    // where it writes.
    LoopOut full(0);
    call_loop(128, 2, 5, f, plant_at(f), a, kNone, c, kNone, full);

    const float sentinel = -777.25f;
    for (const Row& r : rows) {
        LoopOut out(sentinel);
        call_loop(r.mode, 2, 5, f, plant_at(f), a, kNone, c, kNone, out);
        const bool written[6] = {r.open, r.open, r.closed, r.closed, r.over_jf, r.over_jf};
        for (int i = 0; i < 6; ++i) {
            const float want = written[i] ? full.v[i] : sentinel;
            // Compared as bit patterns, so an untouched output must keep the exact sentinel and a
            // written one must equal the full run's value bit for bit.
            EXPECT_EQ(std::memcmp(&out.v[i], &want, sizeof want), 0)
                << "mode 0x" << std::hex << r.mode << std::dec << " result " << i << ": "
                << out.v[i] << " want " << want;
        }
    }
}

// A low-pass at 40 Hz placed in a, c or d gives the same open-loop product. In c or d it leaves
// the closed loop's numerator, so the closed gain moves.
TEST(CalLoop, FiltersInPlacesCAndDOnlyActInTheFeedbackPath) {
    const Flt lpf{1, 40, 0, 0, 0};
    const int f = 60;
    const cd plant = plant_at(f);
    LoopOut bare(0), in_a(0), in_c(0), in_d(0);
    call_loop(128, 1.5f, 3, f, plant, kNone, kNone, kNone, kNone, bare);
    call_loop(128, 1.5f, 3, f, plant, lpf, kNone, kNone, kNone, in_a);
    call_loop(128, 1.5f, 3, f, plant, kNone, kNone, lpf, kNone, in_c);
    call_loop(128, 1.5f, 3, f, plant, kNone, kNone, kNone, lpf, in_d);

    expect_loop(in_c, 1.5f, 3, f, plant, kNone, kNone, lpf, kNone);
    expect_loop(in_d, 1.5f, 3, f, plant, kNone, kNone, kNone, lpf);
    for (const LoopOut* fb : {&in_c, &in_d}) {
        // Same open loop wherever the filter sits ...
        EXPECT_FLOAT_EQ(fb->v[0], in_a.v[0]);
        EXPECT_FLOAT_EQ(fb->v[1], in_a.v[1]);
        // The filter must really change the open loop; otherwise the equalities above would hold
        // trivially.
        EXPECT_NE(fb->v[0], bare.v[0]);
        // ... but in the feedback path the forward path of the closed loop is the bare plant.
        EXPECT_GT(std::abs(fb->v[2] - in_a.v[2]), 1e-3 * in_a.v[2]);
    }
}

// Kinds whose low byte names no filter, including 0x300 (low byte 0), are tried in every place.
// The six results must equal the bare loop's exactly, compared as whole arrays.
TEST(CalLoop, NoneKindsInAnyPlaceChangeNothing) {
    const int f = 120;
    LoopOut bare(0);
    call_loop(128, 1.2f, 2, f, plant_at(f), kNone, kNone, kNone, kNone, bare);
    for (uint32_t kind : {0u, 7u, 255u, 0x300u}) {
        // The parameters are nonzero so that a kind wrongly taken for a filter would change the
        // results.
        const Flt none{kind, 50, 60, 0.5f, 0.7f};
        for (int place = 0; place < 4; ++place) {
            const Flt* p[4] = {&kNone, &kNone, &kNone, &kNone};
            p[place] = &none;
            LoopOut out(0);
            call_loop(128, 1.2f, 2, f, plant_at(f), *p[0], *p[1], *p[2], *p[3], out);
            EXPECT_EQ(out.v, bare.v) << "kind " << kind << " place " << place;
        }
    }
}

// Kind 2 with junk in its upper 24 bits must give exactly the same six results as plain kind 2, in
// each of the four places.
TEST(CalLoop, KindIsTheLowByteOfItsSlotInEveryPlace) {
    const int f = 75;
    for (int place = 0; place < 4; ++place) {
        const Flt plain{2, 90, 0, 0.2f, 0}, dressed{0x5A5A5A02u, 90, 0, 0.2f, 0};
        const Flt* p[4] = {&kNone, &kNone, &kNone, &kNone};
        const Flt* q[4] = {&kNone, &kNone, &kNone, &kNone};
        p[place] = &plain;
        q[place] = &dressed;
        LoopOut want(0), got(0);
        call_loop(128, 1, 1, f, plant_at(f), *p[0], *p[1], *p[2], *p[3], want);
        call_loop(128, 1, 1, f, plant_at(f), *q[0], *q[1], *q[2], *q[3], got);
        EXPECT_EQ(got.v, want.v) << "place " << place;
    }
}

}  // namespace
