/*
 * Implements the UnitText conversions. raw_to_display, raw_to_real and display_to_raw first handle
 * the formats that have no formula, then pick a UnitText line by the unit. They refuse, where
 * required, formulas that use reference values not yet known, then replace N and the reference
 * tokens with decimal text from formula_number_text and evaluate the string with calc_expression,
 * with division by zero failing. parse_unit_line, unit_list and row_unit split lines into unit and
 * formula for choosing a unit.
 */
#include "dictionary/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/gbk_codec.h"
#include "platform/number_rules.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {

bool is_decimal_format(const QString& unit) {
    return unit == u"DEC" || unit == u"INC" || unit == u"inc";
}

// True when the formula uses a reference value whose flag is still clear.
bool needs_unknown_reference(const QString& formula, const RefValues& refs) {
    for (RefToken t : all_ref_tokens)
        if (!refs.is_known(t) && formula.contains(QLatin1String(ref_token_text(t)))) return true;
    return false;
}

// N first, then the tokens in the program's fixed order, known or not.
Calc<double> evaluate(QString formula, const QString& n_text, const RefValues& refs) {
    // Every 'N' in the formula becomes the value's text: with raw 1024, "N*1875/512" becomes
    // "1024*1875/512".
    formula.replace(u'N', n_text);
    static constexpr RefToken order[] = {RefToken::ref_65100310, RefToken::ref_64100320,
                                         RefToken::ref_30400710, RefToken::ref_60F61310,
                                         RefToken::ref_60F61110};
    // Tokens are replaced whether known or not; callers that must refuse unknown values test
    // needs_unknown_reference before calling.
    for (RefToken t : order)
        formula.replace(QLatin1String(ref_token_text(t)), formula_number_text(refs.get(t)));
    return calc_expression(formula.toStdString(), DivideByZero::fails);
}

// display_to_raw's line: the first that holds "[" + unit; its formula follows the line's first
// "]" when that stands after the first character, else it is empty. nullopt: no such line.
std::optional<QString> entry_formula(const QString& unit, const QString& unit_text) {
    // A plain substring test for "[" + unit, so the first line whose bracket begins with those
    // characters is taken.
    const QString head = u'[' + unit;
    for (const QString& line : unit_text.split(u'\n')) {
        if (!line.contains(head)) continue;
        const auto close = line.indexOf(u']');
        // close > 0 excludes a ']' in first place; a line with no ']' gives -1 and so an empty
        // formula as well.
        return close > 0 ? line.mid(close + 1) : QString();
    }
    return std::nullopt;
}

// The low 32 bits of a whole raw value; false when it is no finite number.
bool raw_pattern(double raw, std::uint32_t& out) {
    // The value is rounded with round_half_even first; anything not strictly between -9e18 and
    // 9e18 fails. The cast through int64 then uint64 keeps the two's-complement low bits, so -1
    // gives 0xFFFFFFFF.
    const double r = round_half_even(raw);
    if (!(r > -9.0e18 && r < 9.0e18)) return false;
    out = static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(r)));
    return true;
}

}  // namespace

// Takes 15 significant digits from %.14e, drops trailing zeros, then places the decimal point from
// the exponent. 0.00125 prints as 1.25000000000000e-03: digits "125", exponent -3, int_digits -2,
// giving "0.00125". 1234.5 gives "1234.5", and 1.5e20 gives "15" followed by 19 zeros.
QString formula_number_text(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    const int int_digits = exp10 + 1;
    if (int_digits <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-int_digits), '0') + digits;
    } else if (int_digits >= static_cast<int>(digits.size())) {
        out += digits + std::string(static_cast<std::size_t>(int_digits) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(int_digits)) + "." +
               digits.substr(static_cast<std::size_t>(int_digits));
    }
    return QString::fromStdString(out);
}

// Without a ']' the line reads as DEC with N*1. The unit is the bracket text after its first
// blank, otherwise everything after the first character: "[DEC rpm]N*2" gives "rpm", "[HEX]" gives
// "HEX". An empty formula becomes N*1.
UnitLine parse_unit_line(const QString& line) {
    const auto close = line.indexOf(u']');
    if (close < 0)
        return {pad(QStringLiteral("DEC"), unit_line_unit_width),
                pad(QStringLiteral("N*1"), unit_line_formula_width)};
    const QString bracket = line.left(close);
    const auto blank = bracket.indexOf(u' ');
    const QString unit = blank >= 0 ? bracket.mid(blank + 1) : bracket.mid(1);
    QString formula = line.mid(close + 1);
    if (formula.isEmpty()) formula = QStringLiteral("N*1");
    return {pad(unit, unit_line_unit_width), pad(formula, unit_line_formula_width)};
}

QStringList unit_list(const QString& unit_text) {
    QStringList units;
    // An empty UnitText still splits into one empty line, which parse_unit_line reads as DEC.
    for (const QString& line : unit_text.split(u'\n')) {
        const QString u = strip_blanks(parse_unit_line(line).unit);
        if (!units.contains(u)) units.append(u);
    }
    return units;
}

// Only the first line counts; cutting at the first blank removes the padding and anything after a
// blank inside the unit. "[DEC rpm]N*1" gives "rpm".
QString row_unit(const QString& unit_text) {
    const QString unit = parse_unit_line(unit_text.section(u'\n', 0, 0)).unit;
    const auto blank = unit.indexOf(u' ');
    return blank < 0 ? unit : unit.left(blank);
}

Calc<QString> raw_to_display(double raw, const QString& unit, const QString& unit_text,
                             std::uint8_t type_code, const RefValues& refs) {
    // The size is the last decimal digit of the type code; for HEX and ASCII, sizes other than 1,
    // 2 and 4 give empty text with no error.
    const int size = type_code % 10;
    if (is_decimal_format(unit)) {
        if (!std::isfinite(raw)) return {QString(), CalcError::not_a_number};
        return {QString::fromStdString(format_pattern(raw, "0"))};
    }
    if (unit == u"HEX" || unit == u"ASCII") {
        if (size != 1 && size != 2 && size != 4) return {QString()};
        double v = raw;
        // A 4-byte value at or above 2^31 is moved into the signed range before rounding, with its
        // low 32 bits unchanged: 4294967295 becomes -1, whose pattern is still 0xFFFFFFFF.
        if (size == 4 && v >= 2147483648.0) v -= 4294967296.0;
        std::uint32_t bits = 0;
        if (!raw_pattern(v, bits)) return {QString(), CalcError::not_a_number};
        if (unit == u"HEX") {
            // Zeros are prefixed and only the last size*2 characters kept, which pads short values
            // and also drops bits above the size: for size 1, bits 0x1234 keep only the two digits
            // of 34.
            const std::string hex =
                std::string(static_cast<std::size_t>(size == 1 ? 1 : size * 2), '0') +
                hex_text(bits);
            return {QString::fromStdString(
                hex.substr(hex.size() - static_cast<std::size_t>(size * 2)))};
        }
        QString text;
        // Bytes are taken least significant first, and each is decoded from GBK on its own.
        for (int i = 0; i < size; ++i) {
            const char byte = static_cast<char>((bits >> (8 * i)) & 0xFF);
            text += gbk_decode(QByteArray(1, byte));
        }
        return {text};
    }
    // Display lines are found by " unit]" or "[unit]", so "[DEC rpm]" matches rpm; the formula is
    // everything after the last occurrence of "unit]" in that line.
    const QString tail = unit + u']';
    for (const QString& line : unit_text.split(u'\n')) {
        if (!line.contains(u' ' + tail) && !line.contains(u'[' + tail)) continue;
        const QString formula = line.mid(line.lastIndexOf(tail) + tail.size());
        if (needs_unknown_reference(formula, refs)) return {not_convertible_text};
        const Calc<double> r = evaluate(formula, formula_number_text(raw), refs);
        if (r.error == CalcError::division_by_zero) return {not_convertible_text, r.error};
        if (!r.ok()) return {QString(), r.error};
        return {QString::fromStdString(format_pattern(r.value, "0.00"))};
    }
    // No line matches the unit: empty text and no error.
    return {QString()};
}

Calc<double> raw_to_real(double raw, const QString& unit, const QString& unit_text,
                         const RefValues& refs) {
    // DEC, INC, inc and HEX give the rounded raw value itself. ASCII has no early return, so it
    // gives 0 unless some line contains "ASCII]".
    if (is_decimal_format(unit) || unit == u"HEX") return {round_half_even(raw)};
    const QString tail = unit + u']';
    for (const QString& line : unit_text.split(u'\n')) {
        // Matches "unit]" anywhere, and the first line containing it wins.
        if (!line.contains(tail)) continue;
        return evaluate(line.mid(line.lastIndexOf(tail) + tail.size()), formula_number_text(raw),
                        refs);
    }
    return {0.0};
}

double hex_to_value(const QString& text) {
    double acc = 0;
    // Clamping at 0 turns any non-hex character into a 0 digit in its place: "1G" reads as 16.
    for (QChar c : text) acc = acc * 16 + std::max(0, hex_digit_value(c.unicode()));
    return acc;
}

Calc<double> display_to_raw(const QString& text, const QString& unit, const QString& unit_text,
                            const RefValues& refs) {
    const QString t = text.isEmpty() ? QStringLiteral("0") : text;
    // Empty text reads as "0". More than 10 characters, or more than 11 with a leading '-',
    // returns display_too_long_value with no error.
    if (t.size() > (t.startsWith(u'-') ? 11 : 10)) return {display_too_long_value};
    if (unit == u"HEX") return {hex_to_value(t)};
    if (unit == u"ASCII") {
        // The GBK bytes are read as a little-endian number: "AB" gives 0x41 + 0x42*256 = 16961.
        const QByteArray bytes = gbk_encode(t);
        double sum = 0;
        double weight = 1;
        for (char b : bytes) {
            sum += static_cast<unsigned char>(b) * weight;
            weight *= 256;
        }
        return {sum};
    }
    const std::string typed = t.toStdString();
    // The typed text never enters the formula itself: it must be one number, and only its value,
    // rewritten by formula_number_text, is substituted for N.
    if (!is_single_number(typed)) return {0.0, CalcError::not_a_number};
    const double number = val(typed);
    if (is_decimal_format(unit)) return {number};
    const std::optional<QString> formula = entry_formula(unit, unit_text);
    // A unit with no entry line converts to 0 with no error.
    if (!formula) return {0.0};
    if (needs_unknown_reference(*formula, refs)) return {0.0, CalcError::unknown_reference};
    return evaluate(*formula, formula_number_text(number), refs);
}

std::vector<RefToken> entry_zero_references(const QString& unit, const QString& unit_text,
                                            const RefValues& refs) {
    std::vector<RefToken> zero;
    const std::optional<QString> formula = entry_formula(unit, unit_text);
    if (!formula) return zero;
    // Lists every token that appears in the formula and whose value is exactly 0, whether its
    // known flag is set or not.
    for (RefToken t : all_ref_tokens)
        if (refs.get(t) == 0 && formula->contains(QLatin1String(ref_token_text(t))))
            zero.push_back(t);
    return zero;
}

}  // namespace tavro
