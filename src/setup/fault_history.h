#pragma once
// The ErrorHistory window's visible table without its widgets. The page engine polls the 64
// history objects of ErrorHistory.ini into the hidden grid's Value column (record k in rows
// 8k+1..8k+8: code, DC bus voltage, speed, current, temperature, operation mode, time in
// minutes, PWM state); every 500 ms the window sorts the eight records by time, newest first, and
// copies them formatted into its visible 9 x 9 grid.
//
// Pure functions; any thread.
#include <QString>
#include <QStringList>
#include <array>

namespace tavro {

class PageGrid;

inline constexpr int history_records = 8;
inline constexpr int history_fields = 8;
inline constexpr int history_timer_ms = 500;

// Headings of row 0, columns 0..8, the same in both languages.
const QStringList& history_headings();
// Width factors of columns 0..8: column c is the grid's width times its factor / 9.
const std::array<double, 9>& history_width_factors();

// Record numbers from newest to oldest: a stable sort by time, descending, so equal times keep
// the lower record first and every record takes exactly one place.
std::array<int, history_records> history_order(const std::array<float, history_records>& times);

// The leading number of a Value cell as a single-precision time (0 when there is none).
float history_time(const QString& value_cell);

// Visible rows 1..8, columns 1..8, from the 64 Value cells (index 8k + f - 1 for field f of
// record k). A cell that is not a number ("?????", empty) is shown as it stands.
using HistoryValues = std::array<QString, history_records * history_fields>;
// The Value cells of the hidden grid's rows 1..64; rows a short key file left out read empty.
HistoryValues history_values(const PageGrid& hidden_grid);

using HistoryTable = std::array<std::array<QString, history_fields>, history_records>;
HistoryTable history_table(const HistoryValues& values);

}  // namespace tavro
