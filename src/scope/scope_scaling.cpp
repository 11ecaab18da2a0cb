/*
 * Turns raw scope data and scale settings into the numbers and texts the display shows, keeping no
 * state between calls. A capture is a byte stream holding one value for each enabled channel in
 * turn, and each value is decoded by that channel's object type. Scales are texts of the form
 * "a.bEe": auto_scale picks a 1-2-5 value from a span of values, and scale_step moves such a text
 * by one unit or one tenth. The captions and time labels are worked out from the sample range and
 * the sample period, in ticks of 62.5 us spread over ten divisions.
 */
#include "scope/scope_scaling.h"

#include <algorithm>
#include <cmath>

#include "platform/text_helpers.h"
#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
constexpr double tick_us = 62.5;
constexpr int divisions = 10;

QString dec(double v) {
    return QString::fromStdString(decimal_text(v));
}
}  // namespace

// Any type name other than the four 8- and 16-bit ones reads four bytes. Bytes FF FF read as -1
// for "int16" and as 65535 for "uint16".
std::int32_t scope_read_value(const std::uint8_t* p, const QString& type_name) {
    const QString t = type_name.trimmed();
    if (t == "int8") return static_cast<std::int8_t>(p[0]);
    if (t == "uint8") return p[0];
    const std::uint16_t w = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    if (t == "int16") return static_cast<std::int16_t>(w);
    if (t == "uint16") return w;
    const std::uint32_t d = p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
                            static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(d);
}

// The walk starts at the lowest enabled channel, takes its size in bytes, then moves to the next
// enabled channel, wrapping after the last. With CH1 of 2 bytes and CH3 of 4, the bytes go 2, 4,
// 2, 4 and so on. It stops at the first channel whose size is 0, whose value would run past count,
// or whose samples are full. With no channel enabled, every count is 0.
std::array<int, scope_channel_count> unpack_capture(const std::uint8_t* raw, int count,
                                                    std::array<ScopeChannel, 5>& channels,
                                                    bool store) {
    std::array<int, scope_channel_count> decoded{};
    // Each channel's size and type name, looked up once rather than per value.
    std::array<int, scope_channel_count> size{};
    std::array<QString, scope_channel_count> type;
    int c = -1;
    for (int i = 0; i < scope_channel_count; ++i) {
        const ScopeChannel& ch = channels[static_cast<std::size_t>(i)];
        if (!ch.enabled) continue;
        if (c < 0) c = i;
        size[static_cast<std::size_t>(i)] = ch.value_size();
        if (const OdEntry* e = ch.shown_entry()) type[static_cast<std::size_t>(i)] = e->type_name;
    }
    if (c < 0) return decoded;
    count = std::min(count, scope_buffer_bytes);
    int at = 0;
    while (at < count) {
        const auto k = static_cast<std::size_t>(c);
        if (size[k] == 0 || at + size[k] > count) break;
        const int n = decoded[k];
        if (n >= scope_max_samples) break;
        if (store)
            channels[k].samples[static_cast<std::size_t>(n)] = scope_read_value(raw + at, type[k]);
        ++decoded[k];
        at += size[k];
        // This loop always ends, because channel c itself is enabled. Only indices below
        // scope_channel_count are visited.
        do c = (c + 1) % scope_channel_count;
        while (!channels[static_cast<std::size_t>(c)].enabled);
    }
    return decoded;
}

AutoScale auto_scale(double span) {
    if (!(span > 0)) span = 1;
    const double s = span / 6;
    const std::string f = format_pattern(s, "0E+00");  // e.g. "3E+01"
    const auto epos = f.find('E');
    int m = std::stoi(f.substr(0, epos));
    QString e = QString::fromStdString(f.substr(epos + 1));
    // The one-digit mantissa can fall below the sixth. For a span of 200, the sixth is 33.3 and
    // gives "3E+01"; since 33.3 > 30, the mantissa rises to 5, giving a scale of 50 shown as
    // "5.0E+01". A mantissa of 1 goes to 2, one of 2 to 4 goes to 5, and one of 5 to 9 becomes 1
    // in the next decade.
    if (s > m * std::pow(10.0, e.toInt())) {
        if (m == 1) {
            m = 2;
        } else if (m >= 2 && m <= 4) {
            m = 5;
        } else {
            m = 1;
            // After this carry the exponent is written as a plain number, so the text reads like
            // "1.0E1".
            e = dec(e.toInt() + 1);
        }
    }
    AutoScale a;
    a.value = m * std::pow(10.0, e.toInt());
    a.text = QString::number(m) + ".0E" + e;
    return a;
}

// a, b and e are the digit before the point, the digit after it, and the exponent; b is 0 when
// there is no point. Steps carry and borrow between them like digits: a small step up from
// "1.9E+00" gives "2.0E+00", and a small step down from "1.0E+00" gives "0.9E+00".
std::optional<QString> scale_step(const QString& text, bool up, bool small_scale) {
    const int epos = text.indexOf('E');
    if (text.isEmpty() || epos < 0) return std::nullopt;
    const QString mant = text.left(epos);
    const int dot = mant.indexOf('.');
    int a = static_cast<int>(val((dot < 0 ? mant : mant.left(dot)).toStdString()));
    int b = dot < 0 ? 0 : static_cast<int>(val(mant.mid(dot + 1).toStdString()));
    int e = static_cast<int>(val(text.mid(epos + 1).toStdString()));
    auto step_a_up = [&] {
        if (++a == 10) {
            a = 1;
            ++e;
        }
    };
    if (up) {
        if (small_scale) {
            if (++b == 10) {
                b = 0;
                step_a_up();
            }
        } else {
            step_a_up();
        }
    } else if (small_scale) {
        if (--b < 0) {
            b = 9;
            if (--a < 0) {
                a = 9;
                --e;
            }
        }
    } else if (a == 0) {
        // 0.b: written as b.0 one exponent lower, then one step down from there.
        a = b - 1;
        b = 0;
        --e;
        // From "0.1E+00" a would be 0 here, so the step continues to 9.0E-02.
        if (a <= 0) {
            a = 9;
            --e;
        }
    } else if (--a == 0) {
        a = 9;
        --e;
    }
    // Only a small step down reaches this, for example from "0.1E+00".
    if (a == 0 && b == 0) return std::nullopt;
    // The exponent as "+00" or "-00": its sign and at least two digits.
    const QString et = (e >= 0 ? "+" : "-") + QString::number(std::abs(e)).rightJustified(2, '0');
    return QString::number(a) + "." + QString::number(b) + "E" + et;
}

// Samples 0 to 500 at 1 tick give a grid of 500 × 62.5 / 10 = 3125 uS.
QString zoom_caption(int depth, int first, int last, double ticks) {
    return lang_text(QString::fromUtf8("缩放等级:"), "Zoom Depth:") + QString::number(depth) +
           lang_text(QString::fromUtf8(";时间栅格:"), ";Time Grid:") +
           dec(double(last - first) * ticks * tick_us / divisions) + "uS";
}

// 5.0E+01 is in decade 1 and gets 2 − 1 = 1 decimal; 5.0E-02 gets 4; scales of 1000 and up get
// none.
int scale_decimals(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // A scale such as 1.0E-2 is its decade exactly, whatever the last bit of the logarithm says.
    const int decade = static_cast<int>(std::floor(std::log10(scale) + 1e-9));
    // Past 15 decimals a double has no digits left to show.
    return std::clamp(2 - decade, 0, 15);
}

// With 2 decimals the patterns are "0.00", "0.##" and "0.0#". at_least_one keeps one decimal even
// when the scale asks for none.
QString scale_number_text(double v, double scale, ScaleDigits style) {
    const int d = scale_decimals(scale);
    std::string p = "0";
    if (style == ScaleDigits::fixed && d > 0) p += "." + std::string(static_cast<std::size_t>(d), '0');
    if (style == ScaleDigits::trimmed && d > 0) p += "." + std::string(static_cast<std::size_t>(d), '#');
    if (style == ScaleDigits::at_least_one)
        p += ".0" + std::string(static_cast<std::size_t>(std::max(0, d - 1)), '#');
    return QString::fromStdString(format_pattern(v, p));
}

QString zoom_caption_idle() {
    return lang_text(QString::fromUtf8("缩放等级:"), "Zoom Depth:") + "0";
}

TimeLabels time_labels(int first, int last, double ticks) {
    std::array<double, 4> ms{};
    for (int i = 0; i < 4; ++i)
        ms[static_cast<std::size_t>(i)] =
            (2 * i + 2) * double(last - first) * ticks * tick_us / 10000;
    // One unit for all four, decided by the largest: 12.5 ms never reads "12500 (ms)".
    const double top = ms[3];
    double factor = 1;
    TimeLabels t;
    // Samples 0 to 500 at 1 tick give labels of 6.25, 12.5, 18.75 and 25 ms. The top label, 25, is
    // whole in ms but not in seconds, so the unit is ms. An empty range gives 0, which passes both
    // tests and reads in seconds.
    if (top != std::floor(top)) {
        factor = 1000;
        t.unit = "(us)";
    } else if (top / 1000 != std::floor(top / 1000)) {
        t.unit = "(ms)";
    } else {
        factor = 0.001;
        t.unit = "(s)";
    }
    for (int i = 0; i < 4; ++i)
        t.text[static_cast<std::size_t>(i)] = dec(ms[static_cast<std::size_t>(i)] * factor);
    return t;
}

}  // namespace tavro
