#pragma once
// How this program reads numbers from text and writes them back. Every window, file reader and
// formula goes through these, so the rules are the same everywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro {

// Leading-number reading: blanks, tabs and line feeds are skipped wherever they stand; the longest
// leading number is taken ("." is always the decimal point, exponent with E or D and an optional
// sign). "&H" starts a hexadecimal number in two's complement: up to four digits read as a signed
// 16-bit value, five to eight digits as a signed 32-bit value. No number in front gives 0.
double val(std::string_view text);

// Length in bytes of the leading number that val() would read (blanks it skipped included), or 0
// when the text does not start with a number. Used where a text must be exactly one number.
std::size_t leading_number_length(std::string_view text);

// True when the whole text (surrounding blanks allowed) is one well-formed decimal number.
bool is_single_number(std::string_view text);

// Value of one hexadecimal digit (either case), -1 for any other character.
int hex_digit_value(char32_t c);

// Nearest whole number, halves to the even neighbour.
double round_half_even(double v);

// Rounds halves to even and checks the signed 32-bit range; nullopt when outside or not a number.
std::optional<std::int32_t> to_int32(double v);
// Same for the signed 16-bit range.
std::optional<std::int16_t> to_int16(double v);

// Shortest decimal form: up to 15 significant digits, no trailing zeros, no point for a whole
// number, "-" for negatives, no thousands separators; exponent form only for very large or small
// values (as "1E+20").
std::string decimal_text(double v);

// Writes v by a number pattern: "0" a digit always written, "#" a digit written only where needed,
// "." the decimal point, "E+00"/"E-00" an exponent of at least two digits. The value is taken at
// its 15 significant digits and halves round away from zero, so 1.005 with "0.00" gives "1.01".
std::string format_pattern(double v, std::string_view pattern);

// Upper-case hexadecimal digits of a 32-bit pattern, zero-padded to at least `digits`.
std::string hex_text(std::uint32_t v, int digits = 0);

}  // namespace tavro
