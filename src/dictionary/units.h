#pragma once
// Conversions between the drive's raw numbers and the units of an object's UnitText. Lines of a
// UnitText are separated by line feeds, each "[" bracket text "]" formula: display lines name a
// format first and the unit second ("[DEC rpm]N*1875/512/[64100320]"), entry lines the unit first
// ("[rpm DEC]N/1875*512*[64100320]"). "DEC", "INC", "inc", "HEX" and "ASCII" are formats without
// a formula. A formula uses N for the value and the five reference tokens of ref_values.h.
//
// A conversion that needs a reference value not read yet is not convertible: the display shows
// "?????" and display_to_raw refuses (CalcError::unknown_reference). So is one whose formula
// divides by zero, as by a reference value the drive reports as 0 (CalcError::division_by_zero;
// the display shows "?????"). Typed text must be one well-formed number (CalcError::not_a_number
// otherwise); only that number enters a formula. Other evaluator failures pass through unchanged.
// UI-free, stateless, user-interface thread.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "dictionary/calc_expression.h"
#include "dictionary/od_entry.h"
#include "link/ref_values.h"

namespace tavro {

// Shown for a value that cannot be converted (and for an abort answer).
inline const QString not_convertible_text = QStringLiteral("?????");

// Value above every 32-bit range: what display_to_raw gives for typed text that is too long.
inline constexpr double display_too_long_value = 4294967296.0;

UnitLine parse_unit_line(const QString& line);

// The units a UnitText offers, in line order, blanks removed, each once.
QStringList unit_list(const QString& unit_text);
// The default unit of a row: the unit of the first line, cut before its first blank.
QString row_unit(const QString& unit_text);

Calc<QString> raw_to_display(double raw, const QString& unit, const QString& unit_text,
                             std::uint8_t type_code, const RefValues& refs = ref_values());
// For plotting: no known-flag test (a capture file brings its own reference values).
Calc<double> raw_to_real(double raw, const QString& unit, const QString& unit_text,
                         const RefValues& refs = ref_values());
Calc<double> display_to_raw(const QString& text, const QString& unit, const QString& unit_text,
                            const RefValues& refs = ref_values());

// The reference values that display_to_raw's formula for `unit` uses and that are 0, in the order
// of all_ref_tokens: what an editor names when that formula divided by zero.
std::vector<RefToken> entry_zero_references(const QString& unit, const QString& unit_text,
                                            const RefValues& refs = ref_values());

// Unsigned hexadecimal reading; a character that is no hex digit counts as 0 in its place.
double hex_to_value(const QString& text);

// A number as substituted into a formula: plain decimal, no exponent, up to 15 significant
// digits, "-" for negatives.
QString formula_number_text(double v);

}  // namespace tavro
