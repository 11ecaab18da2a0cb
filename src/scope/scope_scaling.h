#pragma once
// The arithmetic of the oscilloscope's display, free of any state: unpacking a capture by the
// channels' types, the automatic scale, the scale steps of the arrow buttons, the time-grid
// caption and the time labels under the plot. UI-free, stateless.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "scope/scope_channel.h"

namespace tavro {

// Reads one captured value of `size` bytes (1, 2, 4) at `p`, least significant byte first:
// 8- and 16-bit signed types are sign-extended, unsigned ones taken as they are, and 32-bit
// values of either type become signed 32-bit numbers.
std::int32_t scope_read_value(const std::uint8_t* p, const QString& type_name);

// Unpacks `count` capture bytes into the samples of the enabled channels CH1..CH4 in turn
// (Movingdata); with `store` false only the counts are made (Import mode keeps the file's
// samples). A channel whose type has no size ends the walk. Returns the values per channel.
std::array<int, scope_channel_count> unpack_capture(const std::uint8_t* raw, int count,
                                                    std::array<ScopeChannel, 5>& channels,
                                                    bool store);

struct AutoScale {
    double value = 1;  // per division
    QString text;      // as the scale box shows it, e.g. "5.0E+01", "1.0E1", "2.0E-03"
};
// The value per division for a span of values (never 0; a span of 0 counts as 1): at least a
// sixth of the span, one significant digit.
AutoScale auto_scale(double span);

// One step of a scale text "a.bEe" up or down, by tenths with Small Scale. Nothing (the box keeps
// its text) for a text without "E" or a step to 0.0; a step below the mantissa 0 goes on at the
// next lower exponent instead of turning negative.
std::optional<QString> scale_step(const QString& text, bool up, bool small_scale);

// A number shown against a value per division (value labels, offsets, cursor levels): written
// down to a hundredth of the decade of the scale's leading digit (5.0E+01 tenths, 1.0E+00
// hundredths, 5.0E-02 ten-thousandths), which is finer than a pixel of the plot and no finer than
// the scale can tell. A scale that is no positive number counts as 1.
enum class ScaleDigits {
    trimmed,       // trailing zeros dropped, no point for a whole number
    at_least_one,  // trailing zeros dropped down to one decimal
    fixed,         // every decimal written, so a moving read-out keeps its width
};
int scale_decimals(double scale);
QString scale_number_text(double v, double scale, ScaleDigits style);

// "Zoom Depth:d;Time Grid:gridSuffix" in the current language; `ticks` the sample period.
QString zoom_caption(int depth, int first, int last, double ticks);
// Before any time grid: "Zoom Depth:0".
QString zoom_caption_idle();

// The four time labels at 2, 4, 6, 8 divisions and their one unit ("(us)", "(ms)", "(s)"),
// chosen from the largest label so all four read alike.
struct TimeLabels {
    std::array<QString, 4> text;
    QString unit;
};
TimeLabels time_labels(int first, int last, double ticks);

}  // namespace tavro
