#pragma once
// The sweep file (.bode): CR LF text lines
//   1          start_f;end_f;step_f;kvp_f;mag_current;Motorcode_f;imax_f;kvi_f;movebit_f;
//   2          "length " and the point count N
//   3..2N+2    the current pairs, each point as two mixed lines
//   2N+3       "##########"
//   2N+4..4N+3 the speed values, each mixed with its pair partner
// A pair (x, y) is stored as M(x, y) and M(y, x) with M(x, y) = 2x + y, so the pair follows
// exactly from its two lines: x = (2 M(x, y) - M(y, x)) / 3.
//
// Pure functions; reading checks the whole text before anything is returned.
#include <QByteArray>
#include <QString>
#include <optional>

#include "tuner/sweep_data.h"

namespace tavro {

// A file holds at most 500 points: the speed values of 501 would not fit.
inline constexpr int bode_max_points = 500;

// The file's text for `data`.
QByteArray write_bode(const SweepData& data);

// The sweep data of a file's text, or nullopt when anything about it is wrong: line 1 not nine
// values each followed by ";", a value that does not fit, a step of 0 or less, an excitation
// current of 0 or less, a scale shift outside 0..255, a point count below 1 or above 500, a second
// line that does not name that count, a pair that does not fit its type, a missing separator line
// or a file that ends early. The analysis may still refuse the data (FirstAnalyse).
std::optional<SweepData> read_bode(const QByteArray& text);

}  // namespace tavro
