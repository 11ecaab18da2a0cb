// The elementary routines: complex helpers, controller and filter responses, loop responses.
// All arithmetic is in double; results are rounded to float only where they are stored or
// returned. Frequencies are converted to double first so that f*f cannot overflow an int.
#include "freqresp/freqresp.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Returned by the float routines when the guard word is wrong; the void routines then leave their
// outputs untouched.
constexpr float kGuardFailed = -1.0f;

// Each exported routine except atanx checks this first, so any other guard value means no
// computation.
bool guard_ok(uint32_t guard) {
    return guard == FREQRESP_GUARD;
}

void store(float* out_re, float* out_im, double re, double im) {
    *out_re = static_cast<float>(re);
    *out_im = static_cast<float>(im);
}

// atanx in double, so the phase routines do not round their arguments to float first.
double angle_deg(double x, double y) {
    // The quadrant comes from the sign of x: for x < 0, 180° is subtracted and the result wrapped
    // into [-180, 180]. x = -1, y = 1: atan(-1) = -45°, minus 180 is -225, wrapped to 135. x = 0
    // with y = 0 gives -90.
    double a;
    if (x != 0) {
        a = std::atan(y / x);
    } else {
        a = y > 0 ? kPi / 2 : -kPi / 2;
    }
    double deg = x >= 0 ? a * 180 / kPi : (a - kPi) * 180 / kPi;
    if (deg < -180) {
        deg += 360;
    } else if (deg > 180) {
        deg -= 360;
    }
    return deg;
}

}  // namespace

extern "C" {

// Complex product (ar + j·ai)(br + j·bi), formed in double.
void combine(float ar, float ai, float br, float bi, float* out_re, float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double re = double(ar) * br - double(ai) * bi;
    const double im = double(ai) * br + double(ar) * bi;
    store(out_re, out_im, re, im);
}

float Magnitude1part(float re, float im, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    return static_cast<float>(std::sqrt(double(re) * re + double(im) * im));
}

float Phase1part(float re, float im, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    return static_cast<float>(angle_deg(re, im));
}

// |a + j·b|·|c + j·d|, the magnitude of the product, computed without forming the product.
float Magnitude2parts(float a, float b, float c, float d, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    return static_cast<float>(
        std::sqrt((double(a) * a + double(b) * b) * (double(c) * c + double(d) * d)));
}

// The angle of (a + j·b)(c + j·d), from that product's real and imaginary parts.
float Phase2parts(float a, float b, float c, float d, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    return static_cast<float>(
        angle_deg(double(a) * c - double(b) * d, double(b) * c + double(a) * d));
}

// Kp·(1 + Ki/(j·f)): real part Kp, imaginary part -Kp·Ki/f. An f of 0 makes the imaginary part
// infinite or NaN.
void SeparatePI(float Kp, float Ki, int32_t f, float* out_re, float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    store(out_re, out_im, Kp, -double(Kp) * Ki / f);
}

// fc/(fc + j·f) multiplied through by the conjugate: real fc²/D, imaginary -f·fc/D with D = fc² +
// f². At f = fc this gives 0.5 - 0.5j.
void SeparateLPF_1st(float fc, int32_t f, float* out_re, float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double c = fc, w = f;
    const double D = c * c + w * w;
    store(out_re, out_im, c * c / D, -w * c / D);
}

// fc²/(fc² - f² + j·2ζ·fc·f), each part taken over the squared magnitude of the denominator. At f
// = fc the real part is 0 and the imaginary part is -1/(2ζ).
void SeparateLPF_2nd(float fc, int32_t f, float damping, float* out_re, float* out_im,
                     uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double c = fc, w = f, z = damping;
    const double R = c * c - w * w;
    const double D = R * R + 4 * z * z * c * c * w * w;
    store(out_re, out_im, c * c * R / D, -2 * z * c * c * c * w / D);
}

// (fn² - f² + j·a·fn·f)/(fn² - f² + j·b·fn·f). At f = fn, R is 0 and the result is a/b + 0j, the
// depth of the notch.
void SeparateNotch(float fn, int32_t f, float a, float b, float* out_re, float* out_im,
                   uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double n = fn, w = f, da = a, db = b;
    const double R = n * n - w * w;
    const double D = R * R + db * db * n * n * w * w;
    store(out_re, out_im, (R * R + da * db * n * n * w * w) / D, (da - db) * n * w * R / D);
}

// (p/z)·(z + j·f)/(p + j·f), scaled so that the response is 1 at f = 0: (p/z)·p·z/p² = 1.
void SeparateLeadLag_1st(float p, float z, int32_t f, float* out_re, float* out_im,
                         uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double dp = p, dz = z, w = f;
    const double D = dp * dp + w * w;
    store(out_re, out_im, (dp / dz) * (dp * dz + w * w) / D, (dp / dz) * w * (dp - dz) / D);
}

// (p²/z²)·(z² - f² + j·cz·z·f)/(p² - f² + j·cp·p·f), multiplied through by the conjugate of the
// denominator. At f = 0 it is 1: Rp = p², Rz = z², D = p⁴, real part p⁴z²/(z²p⁴).
void SeparateLeadLag_2nd(float p, float z, int32_t f, float cz, float cp, float* out_re,
                         float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double dp = p, dz = z, w = f, kz = cz, kp = cp;
    const double Rp = dp * dp - w * w;
    const double Rz = dz * dz - w * w;
    const double D = Rp * Rp + kp * kp * dp * dp * w * w;
    const double re = (dp * dp * Rp * Rz + kz * kp * dp * dp * dp * dz * w * w) / (dz * dz * D);
    const double im = (kz * dz * w * dp * dp * Rp - kp * dp * dp * dp * w * Rz) / (dz * dz * D);
    store(out_re, out_im, re, im);
}

// Average of N samples at period Ts: magnitude sin(N·x)/(N·sin x) with x = π·f·Ts, and a delay
// phase of -(N-1)·x. At f = 0, and wherever sin x is 0, the quotient is 0/0.
void SeparateMAF(float N, int32_t f, float Ts, float* out_re, float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double n = N;
    const double half = 2 * kPi * f * double(Ts) / 2;  // omega * Ts / 2
    const double S = std::sin(n * half) / (n * std::sin(half));
    const double theta = (n - 1) * half;
    store(out_re, out_im, S * std::cos(theta), -S * std::sin(theta));
}

// Magnitude of K·(1 - j·fi/f)·(gr + j·gi), computed as (K/f)·sqrt(|G|²·(fi² + f²)).
float Magnitude_Open(float K, float fi, float gr, float gi, int32_t f, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    const double w = f, i = fi;
    return static_cast<float>((K / w) *
                              std::sqrt((double(gr) * gr + double(gi) * gi) * (i * i + w * w)));
}

// K is not used: this is the angle of (f - j·fi)·G, which differs from the open-loop response only
// by the factor K/f, so the angle is the same for positive K and f.
float Phase_Open(float /*K*/, float fi, float gr, float gi, int32_t f, uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    const double w = f, i = fi;
    return static_cast<float>(angle_deg(w * gr + i * gi, w * gi - i * gr));
}

// Closed-loop magnitude: |K·(1 - j·fi/f)·A| divided by |1 + L| with L = lr + j·li.
float Magnitude_Close(float K, float fi, float ar, float ai, float lr, float li, int32_t f,
                      uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    const double w = f, i = fi, l1 = 1.0 + lr;
    return static_cast<float>((K / w) * std::sqrt((double(ar) * ar + double(ai) * ai) *
                                                  (i * i + w * w) / (l1 * l1 + double(li) * li)));
}

// The angle of (f - j·fi)·A·conj(1 + L), which equals the angle of the quotient by 1 + L for
// positive f.
float Phase_Close(float /*K*/, float fi, float ar, float ai, float lr, float li, int32_t f,
                  uint32_t guard) {
    if (!guard_ok(guard)) return kGuardFailed;
    const double w = f, i = fi, l1 = 1.0 + lr;
    const double u = w * ar + i * ai;  // (f - j*fi) * A
    const double v = w * ai - i * ar;
    return static_cast<float>(angle_deg(l1 * u + li * v, l1 * v - li * u));
}

// K·(1 - j·fi/f)·A / (1 + L): Nr and Ni are the numerator, and multiplying by conj(1 + L) over its
// squared magnitude D performs the division.
void SeparateClose(float K, float fi, float ar, float ai, float lr, float li, int32_t f,
                   float* out_re, float* out_im, uint32_t guard) {
    if (!guard_ok(guard)) return;
    const double w = f, k = K, i = fi, l1 = 1.0 + lr;
    const double Nr = k * ar + k * i * ai / w;
    const double Ni = k * ai - k * i * ar / w;
    const double D = l1 * l1 + double(li) * li;
    store(out_re, out_im, (l1 * Nr + li * Ni) / D, (l1 * Ni - li * Nr) / D);
}

// Takes no guard word and always computes, returning the same angle as Phase1part.
float atanx(float x, float y) {
    return static_cast<float>(angle_deg(x, y));
}

}  // extern "C"
