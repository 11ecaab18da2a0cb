#pragma once
// The six filter tabs of the tuner without widgets: the captions and enabled states of a tab's four
// fields by filter kind, the conversion of a tab's texts into a FilterRec, and the check of all six
// tabs before a simulation. Pure functions; user-interface thread.
#include <QString>
#include <array>
#include <cstdint>

#include "freqresp/filter_rec.h"

namespace tavro {

inline constexpr int filter_tab_count = 6;

// One field of a tab: its label's caption (the same in both languages; empty clears the label) and
// whether its text box takes input.
struct FilterField {
    const char* caption;
    bool enabled;
};

// set_filter_fields: the four fields of a tab whose type list shows `kind` (1 to 6); any other kind
// gives four empty, disabled fields.
std::array<FilterField, 4> set_filter_fields(std::uint8_t kind);

// A tab as typed: its type list's position (kind - 1), its Apply box and the texts of fields 1
// to 4.
struct FilterTabTexts {
    int list_index = 0;
    bool apply = false;
    std::array<QString, 4> fields;
};

// Pole (we) and zero (wf) of a lead-lag filter of order 1 or 2 with a high-frequency gain of leadg
// dB, symmetric about the phase centre leadf Hz. False when they cannot be computed (a phase centre
// of 0, a value beyond single precision).
bool dealwith_leadlag(float leadg, float leadf, std::uint8_t order, float& we, float& wf);

// Fills the parameters of `record`, whose kind is set, from the four field values. False for a
// value the kind refuses (damping, order or sample period of 0 or less, a notch frequency of 0, a
// lead-lag phase centre of 0) or a parameter beyond single precision. Parameters the kind does not
// use keep their values.
bool make_filter_record(FilterRec& record, float x1, float x2, float x3, float x4);

// collect_filters: every tab into its record (kind 0 when not applied). Returns the number of the
// last bad tab (1 to 6), or 0 when every applied tab is good.
int collect_filters(const std::array<FilterTabTexts, filter_tab_count>& tabs,
                    std::array<FilterRec, filter_tab_count>& filters);

}  // namespace tavro
