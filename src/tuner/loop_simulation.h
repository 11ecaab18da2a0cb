#pragma once
// The tuner's Simulation: the six filter tabs become records, the speed loop (tabs 1 and 2 in the
// forward path, 3 and 4 in the feedback path) and the position loop around it (tabs 5 and 6) are
// computed at every analysed sweep point with the measured plant, and every applied filter from 1
// to 1000 Hz, all through libfreqresp's two entry points.
//
// A run commits all or nothing: a bad tab, a loop gain beyond single precision or a missing library
// leaves the arrays, the flags and the gains of the last simulation as they were. The bad-tab and
// gain messages are shown here; the loader reports a missing library itself.
// User-interface thread only.
#include <QString>
#include <array>
#include <cstdint>

#include "freqresp/filter_rec.h"
#include "tuner/filter_tabs.h"
#include "tuner/first_analyse.h"

namespace tavro {

class FreqrespLoader;

// Filter curves: entry i holds the response at i + 1 Hz; 0 to 999 are filled.
inline constexpr int filter_curve_entries = 1001;
inline constexpr int filter_curve_points = 1000;

struct SimulationCurves {
    using Curve = TunerCurves::Curve;
    using FilterCurve = std::array<float, filter_curve_entries>;
    // Per analysed sweep point; gains linear, phases degrees. Their flags are in TunerCurves.
    Curve speed_open_gain{};
    Curve speed_open_phase{};
    Curve speed_close_gain{};
    Curve speed_close_phase{};
    Curve pos_open_gain{};
    Curve pos_open_phase{};
    Curve pos_close_gain{};
    Curve pos_close_phase{};
    // Per tab; a tab the last simulation did not apply keeps its arrays and loses its flag.
    std::array<FilterCurve, filter_tab_count> filter_gain{};
    std::array<FilterCurve, filter_tab_count> filter_phase{};
    std::array<std::int16_t, filter_tab_count> filter_ready{};  // -1 computed by the last run
};

// The loop gains of a simulation: Kvp, the integral corner frequency in Hz and Kpp.
struct LoopGains {
    float sim_kvp = 0;
    float sim_fi = 0;
    float sim_kpp = 0;
};

// The gains from the texts of the Kvp, Kvi and Kpp boxes: fi = Kvi / Kvp * 4000 / (2 pi), then a
// Kvp of 0 or less becomes 1, a negative fi 0, a Kpp of 0 or less 1. A Kvp of exactly 0 leaves no
// quotient: fi is 0 then (a pure gain). False when a value does not fit single precision.
bool loop_gains(const QString& kvp_text, const QString& kvi_text, const QString& kpp_text,
                LoopGains& gains);

class LoopSimulation {
  public:
    explicit LoopSimulation(FreqrespLoader& library) : lib_(library) {}

    // Simulation: checks the tabs and gains, computes every loop point of `measured` (its analysed
    // points, with the plant scaled by mag_current, the excitation current of that measurement)
    // and every applied filter, then sets the loop flags in `measured` and the filter flags here.
    // False, with nothing changed, after a message.
    bool run_simulation(const std::array<FilterTabTexts, filter_tab_count>& tabs,
                        const QString& kvp_text, const QString& kvi_text, const QString& kpp_text,
                        double mag_current, TunerCurves& measured);

    const SimulationCurves& curves() const { return curves_; }
    SimulationCurves& curves() { return curves_; }
    const std::array<FilterRec, filter_tab_count>& filters() const { return filters_; }
    const LoopGains& gains() const { return gains_; }

  private:
    bool simulate_loops(const std::array<FilterRec, filter_tab_count>& filters,
                        const LoopGains& gains, double mag_current, const TunerCurves& measured,
                        SimulationCurves& out);
    bool simulate_filters(const std::array<FilterRec, filter_tab_count>& filters,
                          SimulationCurves& out);

    FreqrespLoader& lib_;
    SimulationCurves curves_;
    std::array<FilterRec, filter_tab_count> filters_{};
    LoopGains gains_;
};

}  // namespace tavro
