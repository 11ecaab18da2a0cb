// Randomised inputs: the evaluator and the database loader never crash, hang or give a value
// that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "dict_fixture.h"
#include "dictionary/calc_expression.h"
#include "dictionary/dictionary.h"
#include "dictionary/units.h"

namespace tavro {
namespace {

TEST(Fuzz, CalcExpressionOnRandomFormulas) {
    // A fixed seed gives the same 20000 formulas on every run.
    std::mt19937 rng(20240601);
    // The pieces reach the edges of the evaluator: 170 and 171 around the factorial limit, 1E308
    // for overflow, the 0xFF marker byte, and commas, blanks, tabs and newlines.
    const std::string pieces[] = {"0",   "1",   "2",    "9",   ".",     "5",   "170", "171",
                                  "+",   "-",   "*",    "/",   "^",     "!",   "(",   ")",
                                  "(",   ")",   "E",    "D",   " ",     "&H",  "&O",  "sin",
                                  "cos", "tan", "abs",  "atn", "int",   "fix", "sgn", "sqr",
                                  "lg",  "ln",  "\xFF", "N",   "1E308", ",",   "\t",  "\n"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = length(rng);
        for (int k = 0; k < n; ++k) {
            // Every seventh piece is a random byte instead of a listed piece.
            if (k % 7 == 6)
                text += static_cast<char>(byte(rng));
            else
                text += pieces[pick(rng)];
        }
        const Calc<double> r = calc_expression(text);
        // Whatever the input, the value must be finite, and a failure must give exactly 0.
        ASSERT_TRUE(std::isfinite(r.value)) << text;
        if (!r.ok()) {
            ASSERT_EQ(r.value, 0) << text;
        }
    }
}

TEST(Fuzz, ConversionsOnRandomUnitTexts) {
    std::mt19937 rng(7);
    const char* lines[] = {"[DEC rpm]N*1875/512/[64100320]",
                           "[rpm DEC]N/1875*512*[64100320]",
                           "]",
                           "[",
                           "[DEC Ap]N/2048*[65100310]/10",
                           "[x]",
                           "[DEC x](N",
                           "N!",
                           "[ASCII]",
                           "[DEC ]]]"};
    const char* units[] = {"rpm", "Ap", "x", "", "DEC", "HEX", "ASCII", "]", "["};
    const char* typed[] = {"", "1", "-5", "1E3", "abc", "99999999999", "7FFFFFFF", "中文"};
    RefValues refs;
    // References to 64100320 in the unit texts resolve to 10000.
    refs.store(RefToken::ref_64100320, 10000);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // Joins one to four lines, each ending in a newline.
        for (int k = static_cast<int>(rng() % 4); k >= 0; --k)
            text += QString::fromUtf8(lines[rng() % std::size(lines)]) + "\n";
        const QString unit = units[rng() % std::size(units)];
        // A random signed 32-bit raw value, as a double.
        const double raw = static_cast<double>(static_cast<std::int32_t>(rng()));
        // Whatever the unit text, a conversion gives a number or says it cannot: never a NaN
        // or an infinity, on the display either.
        const Calc<QString> shown =
            raw_to_display(raw, unit, text, static_cast<std::uint8_t>(rng() % 16), refs);
        // The shown text must hold no NaN or infinity in any spelling.
        ASSERT_FALSE(shown.value.contains("nan", Qt::CaseInsensitive) ||
                     shown.value.contains("inf", Qt::CaseInsensitive))
            << text.toStdString() << " | " << shown.value.toStdString();
        const Calc<double> real = raw_to_real(raw, unit, text, refs);
        ASSERT_TRUE(std::isfinite(real.value)) << text.toStdString();
        const Calc<double> typed_raw =
            display_to_raw(QString::fromUtf8(typed[rng() % std::size(typed)]), unit, text, refs);
        ASSERT_TRUE(std::isfinite(typed_raw.value)) << text.toStdString();
    }
}

TEST(Fuzz, LoaderOnTruncatedAndRandomBytes) {
    std::vector<OdSourceObject> objs;
    for (int i = 0; i < 6; ++i)
        objs.push_back(testing::make_object(0x2000, static_cast<std::uint8_t>(i), "Unsigned16",
                                            "Object " + std::to_string(i)));
    const QByteArray db = testing::database_bytes(objs);
    std::mt19937 rng(99);
    for (int i = 0; i < 200; ++i) {
        // A prefix of the database from empty to whole.
        QByteArray data = db.left(static_cast<qsizetype>(rng() % (db.size() + 1)));
        // Up to 63 random bytes are overwritten, and none when the prefix is empty.
        for (int k = static_cast<int>(rng() % 64); k > 0 && !data.isEmpty(); --k)
            data[static_cast<qsizetype>(rng() % data.size())] = static_cast<char>(rng());
        // Every fourth round the data is replaced by random bytes, shorter than three records.
        if (i % 4 == 0) {
            data.resize(static_cast<qsizetype>(rng() % (3 * od_record_size)));
            for (char& c : data) c = static_cast<char>(rng());
        }
        Dictionary dict;
        dict.load_bytes(data);
        // load_bytes refuses nothing: the count is the number of whole records, and a partial tail
        // is dropped.
        ASSERT_EQ(dict.od_count(), data.size() / od_record_size);
        // Every record has its list row, each column decoded as the browser reads it.
        for (int r = 0; r < dict.od_count(); ++r)
            for (int col = 0; col < 9; ++col) ASSERT_NO_THROW((void)dict.browser_text(r, col)) << r;
        for (int k = 0; k < 10; ++k) {
            // Keys 0x200000 to 0x200007: subindexes 0 to 5 exist when their records survive, while
            // 6 and 7 never do.
            const OdEntry e = dict.get_od_entry(static_cast<std::int32_t>(0x200000 + rng() % 8));
            // Any entry that is found has a 768-character value list, and any key that is not
            // found gives key 0.
            ASSERT_TRUE(e.key == 0 || e.en_value_list.size() == 768);
        }
    }
}

}  // namespace
}  // namespace tavro
