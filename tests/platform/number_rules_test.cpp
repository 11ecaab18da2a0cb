/*
 * Checks the helpers that read numbers from text, round doubles and write numbers as text. val and
 * is_single_number turn user or file text into numbers. round_half_even and to_int32/to_int16 turn
 * a double into an integer and check its range. format_pattern, decimal_text and hex_text produce
 * shown text. Each test walks a table of inputs and names the failing one in its message.
 */
#include "platform/number_rules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavro;

// Blanks, tabs and line ends are skipped anywhere, so "  12 34 " reads 1234. Reading stops at the
// first other character. "&H" text is hexadecimal read as 16 or 32 bits: "&HFFFF" is -1 but
// "&H10000" is 65536. Too many hex digits read 0.
TEST(NumberRules, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"123", 123},
        {"  12 34 ", 1234},
        {"\t-1.5e2x", -150},
        {"1D3", 1000},
        {"2.5.1", 2.5},
        {"abc", 0},
        {"", 0},
        {"1e", 1},
        {"1e+", 1},
        {"-", 0},
        {".5", 0.5},
        {"+7", 7},
        {"1,5", 1},
        {"3\n4", 34},
        {"&HFFFF", -1},
        {"&H7FFF", 32767},
        {"&h10", 16},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&H", 0},
        {"&H123456789", 0},
        {"&HFF zz", 255},
        {"1e999", INFINITY},
        {"-0", 0},
        {"12abc", 12},
        {"1E-2", 0.01},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.expected) << c.text;
}

TEST(NumberRules, SingleNumberAcceptsOnlyOneWellFormedNumber) {
    for (const char* ok : {"10", " -1.5 ", "1e3", "&HFF", "0.25\r\n"})
        EXPECT_TRUE(is_single_number(ok)) << ok;
    for (const char* bad : {"10-", "1-2", "", "abc", "1e3x", "1 + 2", "--1"})
        EXPECT_FALSE(is_single_number(bad)) << bad;
}

// Only exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Other values round
// to the nearest integer.
TEST(NumberRules, RoundsHalvesToEven) {
    struct Case {
        double in, out;
    } cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4},   {0.5, 0},
                 {1.5, 2}, {2.4999, 2}, {2.6, 3},   {-0.4, -0.0}, {1e300, 1e300}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(round_half_even(c.in), c.out) << c.in;
}

// The range is checked after rounding: 2147483647.4 rounds into range, but 2147483647.5 rounds to
// 2^31 and fails.
TEST(NumberRules, Int32ConversionChecksTheRange) {
    EXPECT_EQ(to_int32(2147483647.0), 2147483647);
    EXPECT_EQ(to_int32(-2147483648.0), INT32_MIN);
    EXPECT_EQ(to_int32(2147483647.4), 2147483647);
    EXPECT_FALSE(to_int32(2147483647.5));  // rounds to 2^31
    EXPECT_FALSE(to_int32(-2147483649.0));
    EXPECT_FALSE(to_int32(NAN));
    EXPECT_FALSE(to_int32(INFINITY));
    EXPECT_EQ(to_int16(-32768.0), -32768);
    EXPECT_FALSE(to_int16(32768.0));
}

// Halves round away from zero on the decimal digits, so 1.005 shows 1.01. A "#" place drops its
// zero, as 0.5 with "#.##" gives ".5". "0E+00" keeps one digit, so 9.6 becomes 1E+01.
TEST(NumberRules, FormatsByPattern) {
    struct Case {
        double v;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {1.1, "0.00", "1.10"},
        {1.005, "0.00", "1.01"},
        {-1.005, "0.00", "-1.01"},
        {0, "0.00", "0.00"},
        {-0.001, "0.00", "0.00"},
        {0.004, "0.00", "0.00"},
        {0.005, "0.00", "0.01"},
        {999.995, "0.00", "1000.00"},
        {1234567.891, "0.00", "1234567.89"},
        {2.5, "0", "3"},
        {0.5, "#.##", ".5"},
        {1.25, "0.0#", "1.25"},
        {1.2, "0.0#", "1.2"},
        {3, "0.0#############", "3.0"},
        {1.2345, "0.000", "1.235"},
        {0.0123, "0E+00", "1E-02"},
        {12345, "0E+00", "1E+04"},
        {9.6, "0E+00", "1E+01"},
        {0, "0E+00", "0E+00"},
        {-250, "0E+00", "-3E+02"},
        {1e20, "0.00", "100000000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_pattern(c.v, c.pattern), c.expected) << c.v << " " << c.pattern;
}

// The tiny binary error of 0.1 + 0.2 is not shown. A value as large as 1e20 switches to exponent
// form. hex_text pads with zeros to the width it is given.
TEST(NumberRules, DecimalTextIsShortest) {
    EXPECT_EQ(decimal_text(187.5), "187.5");
    EXPECT_EQ(decimal_text(3), "3");
    EXPECT_EQ(decimal_text(-0.25), "-0.25");
    EXPECT_EQ(decimal_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(decimal_text(1e20), "1E+20");
    EXPECT_EQ(hex_text(0x1A, 4), "001A");
    EXPECT_EQ(hex_text(0xFFFFFFFF), "FFFFFFFF");
}
