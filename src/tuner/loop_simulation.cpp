/*
 * Turns the filter tabs and gain texts into a simulation. run_simulation checks the tabs and gains
 * first, then simulate_loops takes each measured point through the library's loop call twice, and
 * simulate_filters fills the curve of each applied filter. The speed loop's third result pair
 * becomes the position loop's plant. Results are written to a heap copy of the curves, and
 * curves_, filters_ and gains_ are replaced only when both passes succeed.
 */
#include "tuner/loop_simulation.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "freqresp/freqresp_loader.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {

constexpr double pi = 3.14159265358979;
constexpr double plant_scale = 576;
// Speed loop: open and closed results plus the closed loop divided by j f (the position loop's
// plant); position loop: open and closed results only.
constexpr std::uint8_t speed_loop_mode = 128;
constexpr std::uint8_t position_loop_mode = 0;
// A simulated gain of 0 (or no number) is kept as this, so the plot can take its logarithm.
constexpr float zero_gain = 0.01f;

// Rejects infinity, NaN and any magnitude a float cannot hold, so the cast that follows never
// yields an infinite or out-of-range float.
bool to_single(double v, float& out) {
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

double number_of(const QString& text) {
    return val(text.toStdString());
}

// Only 0 and NaN are replaced; negative and other values pass through unchanged.
void not_zero(float& gain) {
    if (gain == 0 || std::isnan(gain)) gain = zero_gain;
}

}  // namespace

// Works on a local LoopGains and assigns it only at the end, so a false return leaves `gains`
// untouched. For example, Kvp 100 and Kvi 10 give fi = 10 / 100 * 4000 / 2 / pi, about 63.66 Hz.
// The clamps run after fi is computed, so with Kvp -2 and Kvi 10 the quotient is negative: fi
// becomes 0 and Kvp becomes 1.
bool loop_gains(const QString& kvp_text, const QString& kvi_text, const QString& kpp_text,
                LoopGains& gains) {
    LoopGains g;
    float kvi;
    if (!to_single(number_of(kvp_text), g.sim_kvp) || !to_single(number_of(kvi_text), kvi) ||
        !to_single(number_of(kpp_text), g.sim_kpp))
        return false;
    if (g.sim_kvp != 0 &&
        !to_single(static_cast<double>(kvi) / g.sim_kvp * 4000 / 2 / pi, g.sim_fi))
        return false;
    if (!(g.sim_kvp > 0)) g.sim_kvp = 1;
    if (g.sim_fi < 0) g.sim_fi = 0;
    if (!(g.sim_kpp > 0)) g.sim_kpp = 1;
    gains = g;
    return true;
}

bool LoopSimulation::run_simulation(const std::array<FilterTabTexts, filter_tab_count>& tabs,
                                    const QString& kvp_text, const QString& kvi_text,
                                    const QString& kpp_text, double mag_current,
                                    TunerCurves& measured) {
    // Starts from the last committed records; filters_ itself is replaced only when the whole run
    // succeeds.
    std::array<FilterRec, filter_tab_count> filters = filters_;
    // A nonzero result is the number of the bad tab, and that number is put into the message.
    if (const int bad = collect_filters(tabs, filters); bad != 0) {
        msg_box(lang_text(QString::fromUtf8("滤波器 %1 设置错误.").arg(bad),
                          QStringLiteral("The filter %1 setting is wrong.").arg(bad)),
                notice_title());
        return false;
    }
    LoopGains gains;
    if (!loop_gains(kvp_text, kvi_text, kpp_text, gains)) {
        msg_box(lang_text(QString::fromUtf8("Kvp、Kvi或Kpp设置错误."),
                          QStringLiteral("The Kvp, Kvi or Kpp setting is wrong.")),
                notice_title());
        return false;
    }
    // Worked on a copy: the arrays are large, but a failed library call must leave the last
    // simulation whole.
    auto out = std::make_unique<SimulationCurves>(curves_);
    // A library failure shows no message here. The copy is dropped, and curves_, filters_, gains_
    // and the flags in `measured` stay as they were.
    if (!simulate_loops(filters, gains, mag_current, measured, *out) ||
        !simulate_filters(filters, *out))
        return false;
    curves_ = *out;
    filters_ = filters;
    gains_ = gains;
    // The loop flags are set only after the commit, so they never mark arrays that are half
    // written.
    measured.speed_open_ready = -1;
    measured.speed_close_ready = -1;
    measured.pos_loop_ready = -1;
    return true;
}

bool LoopSimulation::simulate_loops(const std::array<FilterRec, filter_tab_count>& filters,
                                    const LoopGains& gains, double mag_current,
                                    const TunerCurves& measured, SimulationCurves& out) {
    // The analysis never leaves more points than the arrays hold, nor points without an
    // excitation current; bounded here all the same: without a plant there is no point.
    const int points =
        mag_current == 0 ? 0 : std::min(measured.analysed_points, tuner_curve_entries);
    const FilterRec none{};
    // Entries past `points` keep the values of an earlier run.
    for (int i = 0; i < points; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::int32_t f = measured.start_f + i * measured.step_f;
        // The plant passed to the speed loop is the measured speed response divided by the
        // excitation current and by plant_scale.
        const auto gr = static_cast<float>(measured.speed_re[k] / mag_current / plant_scale);
        const auto gi = static_cast<float>(measured.speed_im[k] / mag_current / plant_scale);
        float sr = 0, si = 0;
        // sr and si receive the speed loop's third result pair, which the position loop below
        // takes as its plant.
        if (!lib_.Cal_Loop_Mag_Ph_u(speed_loop_mode, gains.sim_kvp, gains.sim_fi, f, gr, gi,
                                    filters[0], filters[1], filters[2], filters[3],
                                    &out.speed_open_gain[k], &out.speed_open_phase[k],
                                    &out.speed_close_gain[k], &out.speed_close_phase[k], &sr, &si))
            return false;
        not_zero(out.speed_close_gain[k]);
        not_zero(out.speed_open_gain[k]);
        float unused_re = 0, unused_im = 0;
        // The position loop runs with Kpp, an fi of 0, tabs 5 and 6 (indices 4 and 5) and empty
        // records in the two remaining slots; its extra pair is discarded.
        if (!lib_.Cal_Loop_Mag_Ph_u(position_loop_mode, gains.sim_kpp, 0, f, sr, si, filters[4],
                                    filters[5], none, none, &out.pos_open_gain[k],
                                    &out.pos_open_phase[k], &out.pos_close_gain[k],
                                    &out.pos_close_phase[k], &unused_re, &unused_im))
            return false;
        not_zero(out.pos_open_gain[k]);
        not_zero(out.pos_close_gain[k]);
    }
    return true;
}

bool LoopSimulation::simulate_filters(const std::array<FilterRec, filter_tab_count>& filters,
                                      SimulationCurves& out) {
    for (std::size_t k = 0; k < filters.size(); ++k) {
        // A kind of 0 means the tab is not applied: its flag is cleared, no library call is made,
        // and its arrays keep older values.
        if (filters[k].kind == 0) {
            out.filter_ready[k] = 0;
            continue;
        }
        // f runs from 1 to 1000 Hz and is stored at f - 1, so the last entry of each filter curve
        // is never written here.
        for (int f = 1; f <= filter_curve_points; ++f) {
            const auto i = static_cast<std::size_t>(f - 1);
            if (!lib_.Cal_Filter_Mag_Ph_u(f, filters[k], &out.filter_gain[k][i],
                                          &out.filter_phase[k][i]))
                return false;
        }
        // The flag is set only after all points succeed; an earlier failure leaves `out` partly
        // written, but `out` is only the copy.
        out.filter_ready[k] = -1;
    }
    return true;
}

}  // namespace tavro
