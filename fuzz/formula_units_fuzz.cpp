// The formula evaluator and the unit conversions over arbitrary texts: a unit text, a unit and a
// typed value split from the input at NUL bytes, converted both ways with known reference values.
#include <QList>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dictionary/calc_expression.h"
#include "link/ref_values.h"
#include "dictionary/units.h"
#include "fuzz_support.h"

using namespace tavro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::input_bytes(data, size);
    const Calc<double> whole = calc_expression(std::string_view(bytes.constData(), bytes.size()));
    if (!std::isfinite(whole.value)) {
        std::fprintf(stderr, "calc_expression gave a value that is not a number\n");
        std::abort();
    }

    const QList<QByteArray> parts = bytes.split('\0');
    const QString unit_text = QString::fromUtf8(parts.value(0));
    const QString unit = QString::fromUtf8(parts.value(1));
    const QString typed = QString::fromUtf8(parts.value(2));
    RefValues refs;
    refs.store(RefToken::ref_64100320, 10000);
    refs.store(RefToken::ref_65100310, 3000);
    (void)parse_unit_line(unit_text);
    (void)unit_list(unit_text);
    (void)row_unit(unit_text);
    const Calc<double> raw = display_to_raw(typed, unit, unit_text, refs);
    const std::uint8_t type_code = parts.size() > 3 && !parts[3].isEmpty() ? static_cast<std::uint8_t>(parts[3][0]) : 0;
    (void)raw_to_display(raw.value, unit, unit_text, type_code, refs);
    (void)raw_to_real(raw.value, unit, unit_text, refs);
    (void)hex_to_value(typed);
    return 0;
}
