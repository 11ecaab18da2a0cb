/*
 * Maps a filter kind to its tab's field captions and turns typed field values into a FilterRec.
 * collect_filters converts each applied tab's texts and hands them to make_filter_record, which
 * uses dealwith_leadlag for the lead-lag kinds.
 */
#include "tuner/filter_tabs.h"

#include <cfloat>
#include <cmath>

#include "platform/number_rules.h"

namespace tavro {
namespace {

constexpr FilterField none{"", false};
constexpr FilterField bandwidth{"Bandwidth", true};
constexpr FilterField damping{"Damping", true};
constexpr FilterField cut_gain{"Cut Gain", true};
constexpr FilterField phase_center{"Phase Center", true};

// The value as single precision, or false when it is no number or does not fit.
bool to_single(double v, float& out) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

std::array<FilterField, 4> set_filter_fields(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return {bandwidth, none, none, none};
        case 2:
            return {bandwidth, damping, none, none};
        case 3:
            return {FilterField{"Notch F", true}, damping, FilterField{"Notch Width", true},
                    FilterField{"Notch Depth", true}};
        case 4:
            return {none, none, cut_gain, phase_center};
        case 5:
            return {none, damping, cut_gain, phase_center};
        case 6:
            return {FilterField{"Order(Int)", true}, none, FilterField{"Ts(s)", true}, none};
        default:
            return {none, none, none, none};
    }
}

bool dealwith_leadlag(float leadg, float leadf, std::uint8_t order, float& we, float& wf) {
    const double gain = std::pow(10.0, static_cast<double>(leadg) / 20);
    // Order 1 takes the square root of the linear gain, every other order the fourth root. For
    // example, 20 dB, order 1 and 100 Hz give a gain of 10, a root of about 3.162, we about 316.2
    // and wf about 31.62, whose geometric mean is 100.
    const double root = order == 1 ? std::sqrt(gain) : std::sqrt(std::sqrt(gain));
    float w;
    // A zero pole, as from a phase centre of 0, is refused because wf divides by it.
    if (!to_single(static_cast<double>(leadf) * root, w) || w == 0) return false;
    float z;
    if (!to_single(static_cast<double>(leadf) * leadf / w, z)) return false;
    we = w;
    wf = z;
    return true;
}

bool make_filter_record(FilterRec& r, float x1, float x2, float x3, float x4) {
    switch (r.kind) {
        case 1:
            r.P1 = x1;
            return true;
        case 2:
            r.P1 = x1;
            r.P3 = x2;
            // The fields are written before the check, so a refused damping still lands in the
            // record.
            return x2 > 0;
        case 3: {
            if (x1 == 0) return false;
            // Notch F 100, width 50 and depth -20 give a ratio of 0.5 and a depth factor of about
            // 0.316, so P3 is about 0.158 and P4 about 1.58.
            const double ratio = static_cast<double>(x3) / x1;
            const double depth = std::pow(10.0, static_cast<double>(x4) / 40);
            float a, b;
            if (!to_single(ratio * depth, a) || !to_single(ratio / depth, b)) return false;
            r.P1 = x1;
            r.P2 = x2;
            r.P3 = a;
            r.P4 = b;
            return true;
        }
        case 4:
        case 5: {
            float we, wf;
            if (!dealwith_leadlag(x3, x4, r.kind == 4 ? 1 : 2, we, wf)) return false;
            r.P1 = we;
            r.P2 = wf;
            if (r.kind == 4) return true;
            float c;
            // Both damping parameters take twice the typed damping.
            if (!to_single(2.0 * x2, c)) return false;
            r.P3 = c;
            r.P4 = c;
            return x2 > 0;
        }
        case 6:
            r.P1 = x1;
            r.P2 = 0;
            r.P3 = x3;
            r.P4 = 0;
            return x1 > 0 && x3 > 0;
        default:
            // Kind 0 and any kind above 6 leave the record as it is and pass.
            return true;
    }
}

int collect_filters(const std::array<FilterTabTexts, filter_tab_count>& tabs,
                    std::array<FilterRec, filter_tab_count>& filters) {
    int bad = 0;
    for (int k = 0; k < filter_tab_count; ++k) {
        const FilterTabTexts& tab = tabs[static_cast<std::size_t>(k)];
        FilterRec& r = filters[static_cast<std::size_t>(k)];
        if (!tab.apply) {
            r.kind = 0;
            continue;
        }
        r.kind = static_cast<std::uint8_t>(tab.list_index + 1);
        std::array<float, 4> x{};
        bool read = true;
        for (std::size_t j = 0; j < 4; ++j)
            read = to_single(val(tab.fields[j].toStdString()), x[j]) && read;
        // A later bad tab overwrites the number, and the record is not built when a field did not
        // read.
        if (!read || !make_filter_record(r, x[0], x[1], x[2], x[3])) bad = k + 1;
    }
    return bad;
}

}  // namespace tavro
