#include "dictionary/calc_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavro {
namespace {

struct Case {
    const char* text;
    double value;
};

TEST(CalcExpression, Values) {
    const Case table[] = {
        {"", 0},
        {"12.5", 12.5},
        {"12,5", 12},
        {"(1+2)*(3+4)", 21},
        {"((2+3)*2)", 10},
        {"()", 0},
        {"sin()", 0},
        {"abs(0-5)", 5},
        {"abs(-5)", 5},
        {"sgn(0-3)", -1},
        {"sgn(0)", 0},
        {"int(0-2.5)", -3},
        {"fix(0-2.5)", -2},
        {"sqr(16)", 4},
        {"-sqr(16)", -4},
        {"cos(0)+tan(0)", 1},
        {"atn(1)*4", 3.14159265358979},
        {"lg(100)", 2},
        {"ln(1)", 0},
        // signs always split terms, operators run left to right
        {"3*-2", 1},
        {"2^-1", 1},
        {"1E-5", -4},
        {"1E+5", 6},
        {"1E5", 100000},
        {"1D2", 100},
        {"1E", 1},
        {"2^3^2", 64},
        {"2*3^2", 36},
        {"8/2/2", 2},
        {"5--3", 2},
        {"5-+3", 8},
        {"-2^2", 4},
        {"2*-5", -3},
        // a final operator does nothing, two in a row enclose a zero
        {"3*", 3},
        {"2/4^", 0.5},
        {"3**2", 0},
        // stray closing parentheses stay and end a number
        {"2)+3", 5},
        {"(3)+2)", 5},
        // factorials
        {"4!", 24},
        {"(4)!", 4},
        {"2.5!", 2},
        {"3.5!", 24},
        {"0!", 1},
        {"0.4!", 1},
        {"-3!", -6},
        {"!", 1},
        // errors after the first factor give 0
        {"1+171!", 0},
        {"7/0", 0},
        {"0/0", 0},
        {"lg(0)", 0},
        {"ln(0-1)", 0},
        {"sqr(0-1)", 0},
        {"(0-8)^(1/3)", 0},
        {"0^(0-1)", 0},
        {"1E300*1E300", 0},
        // blanks are skipped inside numbers, but a name or marker must come first
        {"2 * 3 + 4", 10},
        {"2 * (3+4)", 0},
        {"2*(3+4)", 14},
        {"sin (0)+1", 1},
        {"SIN(0)", 0},
        {"sqrt(4)", 0},
        {" (1)", 0},
        // hexadecimal and octal numbers
        {"&H10", 16},
        {"&HFFFF", -1},
        {"&O17", 15},
        // a reference to a group that does not exist, after the first factor
        {"(2)3", 0},
    };
    for (const Case& c : table) {
        const Calc<double> r = calc_expression(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_NEAR(r.value, c.value, 1e-9) << c.text;
    }
    const Calc<double> big = calc_expression("170!");
    ASSERT_TRUE(big.ok());
    EXPECT_NEAR(big.value / 7.257415615307994e306, 1.0, 1e-12);
}

TEST(CalcExpression, Failures) {
    const struct {
        std::string text;
        CalcError error;
    } table[] = {
        {"171!", CalcError::first_factor},
        {"40000!", CalcError::first_factor},
        {"1E999", CalcError::first_factor},
        {"1E999+1", CalcError::first_factor},
        {"(2", CalcError::unmatched_open},
        {"((2)", CalcError::unmatched_open},
        {"2)+(3)", CalcError::unmatched_close},
        {")(", CalcError::unmatched_close},
        {"(1))(2)", CalcError::unmatched_close},
        {"\xFF"
         "5",
         CalcError::first_factor},  // a marker in the input names no group
        {std::string(32768, '1'), CalcError::too_long},
    };
    for (const auto& t : table) {
        const Calc<double> r = calc_expression(t.text);
        EXPECT_EQ(r.error, t.error) << t.text.substr(0, 20);
        EXPECT_EQ(r.value, 0);
    }
    EXPECT_EQ(calc_expression(std::string(32766, ' ') + "1").value, 1);  // the longest text
}

// The unit conversions ask for a division by zero to fail instead of giving 0: a 0 would be
// written to the drive as if it were the typed value. Every other late error keeps its 0.
TEST(CalcExpression, DivisionByZeroFailsOnlyWhenAskedTo) {
    const Case divides_by_zero[] = {
        {"7/0", 0}, {"0/0", 0}, {"5*2048/0*10", 0}, {"1+2/(3-3)", 0}, {"abs(1/0)", 0},
        {"(4/0)+1", 0}, {"2^3/0.0", 0},
    };
    for (const Case& c : divides_by_zero) {
        EXPECT_EQ(calc_expression(c.text).error, CalcError::none) << c.text;
        const Calc<double> r = calc_expression(c.text, DivideByZero::fails);
        EXPECT_EQ(r.error, CalcError::division_by_zero) << c.text;
        EXPECT_EQ(r.value, 0) << c.text;
    }
    const Case other_late_errors[] = {
        {"1+171!", 0}, {"lg(0)", 0}, {"sqr(0-1)", 0}, {"1E300*1E300", 0}, {"(0-8)^(1/3)", 0},
        {"0^(0-1)", 0},
    };
    for (const Case& c : other_late_errors) {
        const Calc<double> r = calc_expression(c.text, DivideByZero::fails);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
    // Dividing by a non-zero value is untouched, and so are failures of the first factor.
    EXPECT_EQ(calc_expression("5*2048/300*10", DivideByZero::fails).value, 5 * 2048 / 300.0 * 10);
    EXPECT_EQ(calc_expression("171!/0", DivideByZero::fails).error, CalcError::first_factor);
}

TEST(CalcExpression, DeepNestingAndLongInputStayBounded) {
    std::string deep = std::string(16000, '(') + "7" + std::string(16000, ')');
    Calc<double> r = calc_expression(deep);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 7);

    deep = std::string(16382, '(') + std::string(16382, ')') + "+1";
    r = calc_expression(deep);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 1);

    std::string sum;
    while (sum.size() < 32760) sum += "1+";
    sum += "1";
    r = calc_expression(sum);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, 16381);

    EXPECT_EQ(calc_expression(std::string(32767, '(')).error, CalcError::unmatched_open);
    EXPECT_EQ(calc_expression(std::string(32767, ')')).error, CalcError::none);
}

}  // namespace
}  // namespace tavro
