/*
 * Builds the visible ErrorHistory table from the 64 polled Value cells of the hidden grid. It
 * reads each of the eight records' times, orders the records newest first, and formats each field
 * by its own pattern. Cells that are not single numbers pass through as they are, except the
 * operation mode.
 */
#include "setup/fault_history.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pages/page_grid.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {

// Field numbers within a record, where cell(k, f) reads index 8k + f - 1.
constexpr int field_time = 7;  // fields are numbered from 1
constexpr int field_mode = 6;

// Formats a number cell by pattern; any other text stays as it is.
QString formatted(const QString& cell, const char* pattern) {
    const std::string text = cell.toStdString();
    if (!is_single_number(text)) return cell;
    return QString::fromStdString(format_pattern(val(text), pattern));
}

// The operation mode is a signed byte the drive reports unsigned.
QString mode_text(const QString& cell) {
    // Adding 0.0 turns a rounded -0 into 0. The range 128..255 maps onto -128..-1, so 250 shows as
    // -6, while 127 and values above 255 are left as they are.
    double v = round_half_even(val(cell.toStdString())) + 0.0;  // no "-0"
    if (v > 127 && v <= 255) v -= 256;
    return QString::fromStdString(decimal_text(v));
}

}  // namespace

const QStringList& history_headings() {
    static const QStringList h{
        "N",          "Code",    "DC V", "RPM", "Ap", QString::fromUtf8("℃"), "OperationMode",
        "PWM States", "Time Min"};
    return h;
}

const std::array<double, 9>& history_width_factors() {
    static const std::array<double, 9> f{0.3, 0.7, 0.7, 0.7, 0.9, 0.5, 1.9, 1.4, 1.65};
    return f;
}

// Starts from 0..7 and sorts stably by time, descending. Times {1, 5, 5, 0, ...} give 1, 2, 0,
// ..., since equal times keep the lower record first.
std::array<int, history_records> history_order(const std::array<float, history_records>& times) {
    std::array<int, history_records> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return times[a] > times[b]; });
    return order;
}

// An infinite or NaN value counts as time 0 and sorts with the oldest records.
float history_time(const QString& value_cell) {
    const double v = val(value_cell.toStdString());
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

HistoryValues history_values(const PageGrid& hidden_grid) {
    HistoryValues v;
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        v[i] = hidden_grid.TextMatrix(i + 1, col_value);
    return v;
}

HistoryTable history_table(const HistoryValues& values) {
    // f is 1-based: field 1 of record 2 is values[16].
    auto cell = [&](int k, int f) -> const QString& { return values[8 * k + f - 1]; };
    std::array<float, history_records> times{};
    for (int k = 0; k < history_records; ++k) times[k] = history_time(cell(k, field_time));
    const auto order = history_order(times);
    HistoryTable t;
    for (int r = 0; r < history_records; ++r) {
        const int k = order[r];
        // Fields 7 and 8 are swapped here so that the PWM state sits under "PWM States" and the
        // time lands last, under "Time Min". The code and PWM cells are copied unformatted, the
        // current gets one decimal and the time two.
        t[r] = {cell(k, 1),
                formatted(cell(k, 2), "0"),
                formatted(cell(k, 3), "0"),
                formatted(cell(k, 4), "0.0"),
                formatted(cell(k, 5), "0"),
                mode_text(cell(k, field_mode)),
                cell(k, 8),
                formatted(cell(k, field_time), "0.00")};
    }
    return t;
}

}  // namespace tavro
