// The two entry points the program calls. They compose the elementary routines, always with the
// guard constant, and write only the results the caller asked for.
#include "freqresp/freqresp.h"

namespace {

constexpr uint32_t kGuard = FREQRESP_GUARD;
// Bit 7 of the mode byte, tested on the byte before the low seven bits are masked off: mode 0x81
// gives m = 1 (open loop only) plus the closed loop over j*f.
constexpr uint32_t kModeClosedOverJf = 0x80;

struct Filter {
    uint32_t kind;  // whole slot; only the low byte counts
    float p1, p2, p3, p4;
};

// Response of one filter at f; false for "no filter" (kinds 0 and 7..255).
bool filter_response(const Filter& flt, int32_t f, float* re, float* im) {
    // Only the low byte picks the kind, so kind 0x102 is read as 2 (second-order low-pass). Kinds
    // 1, 2, 3 and 6 leave P2 unread; kinds 1 and 4 read no damping.
    switch (flt.kind & 0xFFu) {
        case 1:
            SeparateLPF_1st(flt.p1, f, re, im, kGuard);
            return true;
        case 2:
            SeparateLPF_2nd(flt.p1, f, flt.p3, re, im, kGuard);
            return true;
        case 3:
            SeparateNotch(flt.p1, f, flt.p3, flt.p4, re, im, kGuard);
            return true;
        case 4:
            SeparateLeadLag_1st(flt.p1, flt.p2, f, re, im, kGuard);
            return true;
        case 5:
            SeparateLeadLag_2nd(flt.p1, flt.p2, f, flt.p3, flt.p4, re, im, kGuard);
            return true;
        case 6:
            SeparateMAF(flt.p1, f, flt.p3, re, im, kGuard);
            return true;
        default:
            return false;
    }
}

// Multiplies the running product in place; combine takes its inputs by value, so writing back
// through the same pointers is fine. A "no filter" kind leaves the product unchanged.
void apply_filter(const Filter& flt, int32_t f, float* xr, float* xi) {
    float fr, fim;
    if (filter_response(flt, f, &fr, &fim)) combine(*xr, *xi, fr, fim, xr, xi, kGuard);
}

}  // namespace

extern "C" {

void Cal_Loop_Mag_Ph_u(uint32_t mode, float K, float fi, int32_t f, float gr, float gi,
                       uint32_t a_kind, float a_p1, float a_p2, float a_p3, float a_p4,
                       uint32_t b_kind, float b_p1, float b_p2, float b_p3, float b_p4,
                       uint32_t c_kind, float c_p1, float c_p2, float c_p3, float c_p4,
                       uint32_t d_kind, float d_p1, float d_p2, float d_p3, float d_p4,
                       float* out_open_gain, float* out_open_phase, float* out_closed_gain,
                       float* out_closed_phase, float* out_re, float* out_im) {
    const uint32_t mode_byte = mode & 0xFFu;
    // m from 3 to 127 asks for neither result: mode 0x80 writes only out_re and out_im.
    const uint32_t m = mode_byte & 0x7Fu;
    const bool want_open = m == 0 || m == 1;
    const bool want_closed = m == 0 || m == 2;

    // Forward path X = G*A*B; the feedback filters C and D only enter the loop gain.
    float xr = gr, xi = gi;
    apply_filter({a_kind, a_p1, a_p2, a_p3, a_p4}, f, &xr, &xi);
    apply_filter({b_kind, b_p1, b_p2, b_p3, b_p4}, f, &xr, &xi);
    // Starts at 1 + j0, so with no feedback filter Y stays 1 and P equals X.
    float yr = 1.0f, yi = 0.0f;
    apply_filter({c_kind, c_p1, c_p2, c_p3, c_p4}, f, &yr, &yi);
    apply_filter({d_kind, d_p1, d_p2, d_p3, d_p4}, f, &yr, &yi);
    float pr = 0.0f, pi = 0.0f;
    // P = G*A*B*C*D is the plant seen around the whole loop; the open-loop routines take it as
    // their G.
    combine(xr, xi, yr, yi, &pr, &pi, kGuard);

    if (want_open) {
        *out_open_gain = Magnitude_Open(K, fi, pr, pi, f, kGuard);
        *out_open_phase = Phase_Open(K, fi, pr, pi, f, kGuard);
    }

    // L = C*P is computed whatever the mode, because both the closed-loop results and T/(j*f) need
    // it.
    float cr = 0.0f, ci = 0.0f;
    SeparatePI(K, fi, f, &cr, &ci, kGuard);
    float lr = 0.0f, li = 0.0f;
    combine(pr, pi, cr, ci, &lr, &li, kGuard);

    // The forward path X, without the feedback filters, is the numerator plant, with L as the loop
    // gain.
    if (want_closed) {
        *out_closed_gain = Magnitude_Close(K, fi, xr, xi, lr, li, f, kGuard);
        *out_closed_phase = Phase_Close(K, fi, xr, xi, lr, li, f, kGuard);
    }

    if (mode_byte & kModeClosedOverJf) {
        float tr = 0.0f, ti = 0.0f;
        SeparateClose(K, fi, xr, xi, lr, li, f, &tr, &ti, kGuard);
        // T / (j*f) = T * (-j/f)
        combine(tr, ti, 0.0f, static_cast<float>(-1.0 / f), out_re, out_im, kGuard);
    }
}

void Cal_Filter_Mag_Ph_u(int32_t f, uint32_t kind, float P1, float P2, float P3, float P4,
                         float* out_gain, float* out_phase) {
    // filter_response writes only for kinds 1 to 6; any other kind leaves 1 + j0 here, giving gain
    // 1 and phase 0.
    float hr = 1.0f, hi = 0.0f;
    filter_response({kind, P1, P2, P3, P4}, f, &hr, &hi);
    *out_gain = Magnitude1part(hr, hi, kGuard);
    *out_phase = Phase1part(hr, hi, kGuard);
}

}  // extern "C"
