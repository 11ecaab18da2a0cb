#pragma once
// The formula evaluator of the unit texts: parentheses, terms split at every "+" and "-", the
// operators "*", "/" and "^" strictly from left to right, a postfix "!", the functions sin, cos,
// tan, abs, atn, int, fix, sgn, sqr, lg and ln applied to a parenthesised group, and plain
// numbers. An error while valuing the very first factor is a failure the caller sees; any later
// error (division by zero, overflow, a domain error) makes the whole result 0, except that a
// caller may ask for a division by zero to fail instead. Stateless, never throws, bounded in time
// for every input.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro {

enum class CalcError : std::uint8_t {
    none,
    too_long,           // text longer than calc_max_length
    unmatched_close,    // a ")" with no "(" before it while groups remain
    unmatched_open,     // a "(" without its ")"
    first_factor,       // the first factor could not be valued (overflow, factorial, bad group)
    unknown_reference,  // conversions: the formula needs a reference value not read yet
    not_a_number,       // conversions: typed text is not one well-formed number
    division_by_zero,   // asked for with DivideByZero::fails
};

// What a division by zero after the first factor gives. The unit conversions ask for a failure:
// a value divided by a reference of 0 is no value, and a 0 in its place would reach the drive.
enum class DivideByZero : std::uint8_t { gives_zero, fails };

// A result or the reason there is none.
template <class T>
struct Calc {
    T value{};
    CalcError error = CalcError::none;
    bool ok() const { return error == CalcError::none; }
};

inline constexpr std::size_t calc_max_length = 32767;

Calc<double> calc_expression(std::string_view text,
                             DivideByZero rule = DivideByZero::gives_zero);

}  // namespace tavro
