#pragma once
// libfreqresp.so: closed-form frequency responses at one whole-hertz frequency.
//
// Contract: every routine is a pure function of its arguments. Arguments pass by value, results
// come back through pointers to the caller's own floats; nothing is allocated, kept or freed
// across the boundary, so any number of threads may call at once. The program calls only the two
// entry points, through FreqrespLoader; the elementary routines are exported for tools and tests.
//
// Gains are linear ratios, phases degrees, frequencies hertz. Every elementary routine but atanx
// takes the guard word last: with any value but FREQRESP_GUARD a routine computes nothing (a value
// routine returns -1.0f, a writing routine leaves both result locations untouched).
//
// The mode and filter-kind arguments are 32-bit slots of which only the low byte counts.
//
// Export table (ELF carries no ordinals; this is their order):
//   1 combine              6 SeparatePI            11 SeparateLeadLag_2nd   16 SeparateClose
//   2 Magnitude1part       7 SeparateLPF_1st       12 Magnitude_Open        17 atanx
//   3 Phase1part           8 SeparateLPF_2nd       13 Phase_Open            18 Cal_Loop_Mag_Ph_u
//   4 Magnitude2parts      9 SeparateNotch         14 Magnitude_Close       19 Cal_Filter_Mag_Ph_u
//   5 Phase2parts         10 SeparateLeadLag_1st   15 Phase_Close           20 SeparateMAF
#include <stdint.h>

#define FREQRESP_API __attribute__((visibility("default")))

// The one guard constant of the library.
#define FREQRESP_GUARD 0x46524551u

#ifdef __cplusplus
extern "C" {
#endif

// (ar + j*ai) * (br + j*bi).
FREQRESP_API void combine(float ar, float ai, float br, float bi, float* out_re, float* out_im,
                          uint32_t guard);
FREQRESP_API float Magnitude1part(float re, float im, uint32_t guard);
FREQRESP_API float Phase1part(float re, float im, uint32_t guard);
// Modulus and phase of (a + j*b)(c + j*d).
FREQRESP_API float Magnitude2parts(float a, float b, float c, float d, uint32_t guard);
FREQRESP_API float Phase2parts(float a, float b, float c, float d, uint32_t guard);

// Kp * (1 + Ki / (j*f)), Ki an integral corner frequency.
FREQRESP_API void SeparatePI(float Kp, float Ki, int32_t f, float* out_re, float* out_im,
                             uint32_t guard);
FREQRESP_API void SeparateLPF_1st(float fc, int32_t f, float* out_re, float* out_im,
                                  uint32_t guard);
FREQRESP_API void SeparateLPF_2nd(float fc, int32_t f, float damping, float* out_re, float* out_im,
                                  uint32_t guard);
// (fn^2 - f^2 + j*a*fn*f) / (fn^2 - f^2 + j*b*fn*f): gain a/b at fn.
FREQRESP_API void SeparateNotch(float fn, int32_t f, float a, float b, float* out_re, float* out_im,
                                uint32_t guard);
// (1 + j*f/z) / (1 + j*f/p).
FREQRESP_API void SeparateLeadLag_1st(float p, float z, int32_t f, float* out_re, float* out_im,
                                      uint32_t guard);
// (p^2/z^2) * (z^2 - f^2 + j*cz*z*f) / (p^2 - f^2 + j*cp*p*f).
FREQRESP_API void SeparateLeadLag_2nd(float p, float z, int32_t f, float cz, float cp,
                                      float* out_re, float* out_im, uint32_t guard);
// Average of N samples Ts seconds apart; N need not be whole.
FREQRESP_API void SeparateMAF(float N, int32_t f, float Ts, float* out_re, float* out_im,
                              uint32_t guard);

// Loops with the controller C = K * (1 + fi / (j*f)): open loop C*G, closed loop C*A / (1 + L).
// The gains follow the sign of K; the phases ignore K.
FREQRESP_API float Magnitude_Open(float K, float fi, float gr, float gi, int32_t f, uint32_t guard);
FREQRESP_API float Phase_Open(float K, float fi, float gr, float gi, int32_t f, uint32_t guard);
FREQRESP_API float Magnitude_Close(float K, float fi, float ar, float ai, float lr, float li,
                                   int32_t f, uint32_t guard);
FREQRESP_API float Phase_Close(float K, float fi, float ar, float ai, float lr, float li, int32_t f,
                               uint32_t guard);
FREQRESP_API void SeparateClose(float K, float fi, float ar, float ai, float lr, float li,
                                int32_t f, float* out_re, float* out_im, uint32_t guard);

// Angle of x + j*y in degrees, -180 to 180; atanx(0, 0) is -90 and atanx(x < 0, 0) is -180.
FREQRESP_API float atanx(float x, float y);

// A loop of controller, plant G and four filters (kind, P1..P4 each): filters A and B lie in the
// forward path, C and D only in the feedback path. Mode low byte: bits 0-6 m = 0 open and closed,
// 1 open only, 2 closed only, other none; bit 7 adds the closed loop divided by j*f. Results the
// mode does not ask for are not written.
FREQRESP_API void Cal_Loop_Mag_Ph_u(uint32_t mode, float K, float fi, int32_t f, float gr, float gi,
                                    uint32_t a_kind, float a_p1, float a_p2, float a_p3, float a_p4,
                                    uint32_t b_kind, float b_p1, float b_p2, float b_p3, float b_p4,
                                    uint32_t c_kind, float c_p1, float c_p2, float c_p3, float c_p4,
                                    uint32_t d_kind, float d_p1, float d_p2, float d_p3, float d_p4,
                                    float* out_open_gain, float* out_open_phase,
                                    float* out_closed_gain, float* out_closed_phase, float* out_re,
                                    float* out_im);

// Gain and phase of one filter. Kinds 0 and 7..255 are "no filter": gain 1, phase 0.
FREQRESP_API void Cal_Filter_Mag_Ph_u(int32_t f, uint32_t kind, float P1, float P2, float P3,
                                      float P4, float* out_gain, float* out_phase);

#ifdef __cplusplus
}
#endif
