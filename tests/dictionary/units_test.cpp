#include "dictionary/units.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace {

const QString rpm_text = "[DEC rpm]N*1875/512/[64100320]\n[rpm DEC]N/1875*512*[64100320]\n[DEC]N*1";

RefValues all_known() {
    RefValues r;
    r.store(RefToken::ref_64100320, 10000);
    r.store(RefToken::ref_65100310, 300);
    r.store(RefToken::ref_30400710, 420);
    r.store(RefToken::ref_60F61310, 16000);
    r.store(RefToken::ref_60F61110, 800);
    return r;
}

TEST(ParseUnitLine, Table) {
    const struct {
        const char* line;
        const char* unit;
        const char* formula;
    } table[] = {
        {"", "DEC", "N*1"},
        {"no bracket", "DEC", "N*1"},
        {"[rpm]", "rpm", "N*1"},
        {"]abc", "", "abc"},
        {"[DEC rpm]N*1875/512/[64100320]", "rpm", "N*1875/512/[64100320]"},
        {"[DEC]N*1", "DEC", "N*1"},
        {"[rpm DEC]N/1875*512*[64100320]", "DEC", "N/1875*512*[64100320]"},
        {"[DEC r p m]N", "r p m", "N"},
    };
    for (const auto& t : table) {
        const UnitLine u = parse_unit_line(QString::fromUtf8(t.line));
        EXPECT_EQ(u.unit, QString(t.unit).leftJustified(20, u' ')) << t.line;
        EXPECT_EQ(u.formula, QString(t.formula).leftJustified(64, u' ')) << t.line;
    }
    const UnitLine long_one = parse_unit_line("[" + QString(30, 'u') + "]" + QString(70, 'f'));
    EXPECT_EQ(long_one.unit, QString(20, 'u'));
    EXPECT_EQ(long_one.formula, QString(64, 'f'));
}

TEST(UnitList, EachUnitOnceInLineOrderAndTheRowDefault) {
    EXPECT_EQ(unit_list("[DEC rpm]N\n[DEC r/s]N/60\n[DEC rpm]N*1\n[rpm DEC]N"),
              QStringList({"rpm", "r/s", "DEC"}));
    EXPECT_EQ(unit_list(""), QStringList({"DEC"}));
    EXPECT_EQ(row_unit(rpm_text), "rpm");
    EXPECT_EQ(row_unit("[DEC r p m]N"), "r");
    EXPECT_EQ(row_unit("[DEC " + QString(20, 'u') + "]N"), QString(20, 'u'));
    EXPECT_EQ(row_unit(""), "DEC");
}

TEST(RawToDisplay, FormatUnits) {
    const struct {
        double raw;
        const char* unit;
        std::uint8_t type;
        const char* shown;
    } table[] = {
        {255, "HEX", 1, "FF"},
        {4096, "HEX", 2, "1000"},
        {-2, "HEX", 12, "FFFE"},
        {3000000000.0, "HEX", 4, "B2D05E00"},
        {-1, "HEX", 11, "FF"},
        {-1, "HEX", 14, "FFFFFFFF"},
        {5, "HEX", 6, ""},
        {16961, "ASCII", 2, "AB"},
        {65, "ASCII", 11, "A"},
        {1145258561, "ASCII", 4, "ABCD"},
        {5, "ASCII", 6, ""},
        {-5, "DEC", 12, "-5"},
        {3000000000.0, "INC", 4, "3000000000"},
        {7, "inc", 1, "7"},
        {7, "Dec", 1, ""},  // not a format unit, and no line names it
    };
    RefValues refs;
    for (const auto& t : table) {
        const auto r = raw_to_display(t.raw, t.unit, "", t.type, refs);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, QString::fromUtf8(t.shown)) << t.raw << " " << t.unit;
    }
    // Bytes of the 32-bit pattern, each decoded alone: 0xFF is no GBK character.
    EXPECT_EQ(raw_to_display(4294967295.0, "ASCII", "", 4, refs).value, QString(4, QChar(0xFFFD)));
    EXPECT_EQ(raw_to_display(0, "ASCII", "", 1, refs).value, QString(QChar(0)));
}

TEST(RawToDisplay, FormulaUnits) {
    RefValues refs = all_known();
    EXPECT_EQ(raw_to_display(3000, "rpm", rpm_text, 14, refs).value, "1.10");
    EXPECT_EQ(raw_to_display(-3000, "rpm", rpm_text, 14, refs).value, "-1.10");
    refs.store(RefToken::ref_64100320, 0);  // known, but 0: the formula divides by zero
    EXPECT_EQ(raw_to_display(3000, "rpm", rpm_text, 14, refs).value, "?????");
    // The line needs a blank or "[" before the unit: "pm" finds nothing here.
    EXPECT_EQ(raw_to_display(3000, "pm", rpm_text, 14, refs).value, "");
    EXPECT_EQ(raw_to_display(5, "x", "[DEC x]N/3", 14, refs).value, "1.67");
    EXPECT_EQ(raw_to_display(1, "x", "[DEC x]N*1.005", 14, refs).value, "1.01");
    // The formula follows the last "unit]" of the line.
    EXPECT_EQ(raw_to_display(4, "y", "[DEC y]N*2 y]N*3", 14, refs).value, "12.00");
}

// A value whose formula needs a reference value not read yet cannot be shown, whichever token.
TEST(RawToDisplay, UnknownReferenceShowsQuestionMarks) {
    for (RefToken t : all_ref_tokens) {
        RefValues refs = all_known();
        refs.known[static_cast<int>(t)] = false;
        const QString token = ref_token_text(t);
        const QString text = "[DEC u]N*2/" + token + "\n[u DEC]N/2*" + token;
        EXPECT_EQ(raw_to_display(10, "u", text, 14, refs).value, "?????") << token.toStdString();
        const auto typed = display_to_raw("5", "u", text, refs);
        EXPECT_EQ(typed.error, CalcError::unknown_reference) << token.toStdString();
        // Plotting makes no such test: a capture file brings its own values.
        EXPECT_TRUE(raw_to_real(10, "u", text, refs).ok());
        // Other tokens do not stop the conversion.
        EXPECT_EQ(raw_to_display(10, "u", "[DEC u]N*2", 14, refs).value, "20.00");
    }
}

// A reference value that is 0 and that a formula divides by leaves the value not convertible,
// like one not read yet: shown "?????", refused when typed, never taken as 0.
TEST(Conversions, DividingByAReferenceOfZeroIsNotConvertible) {
    for (RefToken t : all_ref_tokens) {
        RefValues refs = all_known();
        refs.store(t, 0);
        const QString token = ref_token_text(t);
        const QString text = "[DEC u]N*2/" + token + "\n[u DEC]N/2/" + token;
        EXPECT_EQ(raw_to_display(10, "u", text, 14, refs).value, "?????") << token.toStdString();
        EXPECT_EQ(display_to_raw("5", "u", text, refs).error, CalcError::division_by_zero)
            << token.toStdString();
        EXPECT_EQ(raw_to_real(10, "u", text, refs).error, CalcError::division_by_zero)
            << token.toStdString();
        EXPECT_EQ(entry_zero_references("u", text, refs), std::vector<RefToken>{t})
            << token.toStdString();
        // A formula that only multiplies by it converts: 0 is then the true value.
        EXPECT_EQ(raw_to_display(10, "u", "[DEC u]N*" + token, 14, refs).value, "0.00");
        EXPECT_EQ(display_to_raw("5", "u", "[u DEC]N*" + token, refs).value, 0);
    }
    // Max Current: 5 Ap with a rated current of 0 is no raw value at all.
    const QString current = "[DEC Ap]N/2048*[65100310]/10\n[Ap DEC]N*2048/[65100310]*10";
    RefValues refs = all_known();
    ASSERT_EQ(display_to_raw("5", "Ap", current, refs).value, 5 * 2048 / 300.0 * 10);
    refs.store(RefToken::ref_65100310, 0);
    EXPECT_EQ(display_to_raw("5", "Ap", current, refs).error, CalcError::division_by_zero);
    EXPECT_EQ(raw_to_display(1000, "Ap", current, 12, refs).value, "0.00");
    EXPECT_EQ(entry_zero_references("Ap", current, refs),
              std::vector<RefToken>{RefToken::ref_65100310});
    // Two references of 0 are both named, in the program's order; one that is not 0 is not.
    refs.store(RefToken::ref_64100320, 0);
    const QString both = "[v DEC]N/[65100310]/[64100320]*[30400710]";
    EXPECT_EQ(entry_zero_references("v", both, refs),
              (std::vector<RefToken>{RefToken::ref_64100320, RefToken::ref_65100310}));
    // A formula that divides by a written 0 names no reference.
    EXPECT_EQ(display_to_raw("5", "w", "[w DEC]N/0", refs).error, CalcError::division_by_zero);
    EXPECT_TRUE(entry_zero_references("w", "[w DEC]N/0", refs).empty());
}

TEST(RawToDisplay, EachTokenTakesItsValue) {
    const RefValues refs = all_known();
    const struct {
        const char* token;
        const char* shown;
    } table[] = {{"[64100320]", "10000.00"},
                 {"[65100310]", "300.00"},
                 {"[30400710]", "420.00"},
                 {"[60F61310]", "16000.00"},
                 {"[60F61110]", "800.00"}};
    for (const auto& t : table)
        EXPECT_EQ(raw_to_display(1, "v", QString("[DEC v]N*") + t.token, 14, refs).value, t.shown);
}

TEST(RawToReal, FormatsAndFormulas) {
    const RefValues refs = all_known();
    EXPECT_EQ(raw_to_real(-7, "DEC", "", refs).value, -7);
    EXPECT_EQ(raw_to_real(255, "HEX", "", refs).value, 255);
    EXPECT_NEAR(raw_to_real(3000, "rpm", rpm_text, refs).value, 3000 * 1875.0 / 512 / 10000, 1e-12);
    // The looser search: "pm" finds the line with "rpm]".
    EXPECT_NEAR(raw_to_real(3000, "pm", rpm_text, refs).value, 1.0986328125, 1e-12);
    EXPECT_EQ(raw_to_real(3000, "none", rpm_text, refs).value, 0);
    // A negative value after an operator becomes a term of its own.
    EXPECT_EQ(raw_to_real(-5, "x", "[DEC x]2*N", refs).value, -3);
    EXPECT_EQ(raw_to_real(0.00001, "x", "[DEC x]N*1", refs).value, 0.00001);
}

TEST(DisplayToRaw, Table) {
    const RefValues refs = all_known();
    const struct {
        const char* text;
        const char* unit;
        double raw;
    } table[] = {
        {"", "DEC", 0},
        {"12345678901", "DEC", 4294967296.0},
        {"-1234567890", "DEC", -1234567890},
        {"-12345678901", "DEC", 4294967296.0},
        {"1.5", "DEC", 1.5},
        {" 42 ", "inc", 42},
        {"7FFFFFFF", "HEX", 2147483647},
        {"80000000", "HEX", 2147483648.0},
        {"AB", "ASCII", 16961},
        {"", "ASCII", 48},
        {"-100", "rpm", -100 / 1875.0 * 512 * 10000},
        {"100", "none", 0},
    };
    for (const auto& t : table) {
        const auto r = display_to_raw(QString::fromUtf8(t.text), t.unit, rpm_text, refs);
        ASSERT_TRUE(r.ok()) << t.text << " " << t.unit;
        EXPECT_NEAR(r.value, t.raw, 1e-6) << t.text << " " << t.unit;
    }
    EXPECT_DOUBLE_EQ(display_to_raw("100", "rpm", rpm_text, refs).value,
                     100 / 1875.0 * 512 * 10000);  // 273066.66..., unrounded
    // "]" as the first character of the matching line: an empty formula.
    EXPECT_EQ(display_to_raw("5", "u", "][u", refs).value, 0);
}

// Typed text is one number or nothing: it is never spliced into a formula.
TEST(DisplayToRaw, RefusesTextThatIsNotOneNumber) {
    const RefValues refs = all_known();
    for (const char* text : {"10-", "1-2", "-", ".", "1e", "5)*(0", "2*3"}) {
        EXPECT_EQ(display_to_raw(text, "rpm", rpm_text, refs).error, CalcError::not_a_number)
            << text;
        EXPECT_EQ(display_to_raw(text, "DEC", rpm_text, refs).error, CalcError::not_a_number)
            << text;
    }
    EXPECT_TRUE(display_to_raw("1E3", "rpm", rpm_text, refs).ok());
}

TEST(HexToValue, Table) {
    EXPECT_EQ(hex_to_value("FFFFFFFF"), 4294967295.0);
    EXPECT_EQ(hex_to_value("1G"), 16);
    EXPECT_EQ(hex_to_value("ff"), 255);
    EXPECT_EQ(hex_to_value(""), 0);
}

TEST(FormulaNumberText, PlainDecimalWithoutExponent) {
    EXPECT_EQ(formula_number_text(0), "0");
    EXPECT_EQ(formula_number_text(-3.5), "-3.5");
    EXPECT_EQ(formula_number_text(0.00001), "0.00001");
    EXPECT_EQ(formula_number_text(1e20), "100000000000000000000");
    EXPECT_EQ(formula_number_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(formula_number_text(123456789012345678.0), "123456789012346000");
    EXPECT_EQ(formula_number_text(-2147483648.0), "-2147483648");
}

TEST(RefValuesStore, KeepsValuesThatDoNotFit) {
    RefValues r;
    EXPECT_TRUE(r.store(RefToken::ref_65100310, 40000));  // 16-bit object held in 32 bits
    EXPECT_EQ(r.get(RefToken::ref_65100310), 40000);
    EXPECT_FALSE(r.store(RefToken::ref_64100320, 2147483648.0));
    EXPECT_FALSE(r.is_known(RefToken::ref_64100320));
    EXPECT_TRUE(r.store(RefToken::ref_64100320, 5, false));
    EXPECT_FALSE(r.is_known(RefToken::ref_64100320));
    EXPECT_TRUE(r.is_known(RefToken::ref_65100310));
    r.clear_known();
    EXPECT_FALSE(r.is_known(RefToken::ref_65100310));
    EXPECT_EQ(r.get(RefToken::ref_65100310), 40000);
}

}  // namespace
}  // namespace tavro
