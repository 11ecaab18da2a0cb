/*
 * Turns sweep data into .bode text and back. write_bode emits the settings line, the length line,
 * the mixed current pairs, the separator and the mixed speed values. read_bode walks the same
 * lines with LineReader and checks every value with fits. It returns nullopt at the first fault,
 * so no partial data ever leaves it.
 */
#include "tuner/bode_file.h"

#include <QList>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/number_rules.h"

namespace tavro {
namespace {

const char* const separator_line = "##########";
const char* const length_word = "length ";
constexpr int max_scale_shift = 255;
// Far above any file of 500 points; a bigger one is not a sweep file.
constexpr qsizetype max_file_bytes = 1 << 20;

// The mixing and its inverse.
std::int64_t mix(std::int64_t x, std::int64_t y) {
    // Kept in 64 bits: for a 32-bit speed value 2x + y can reach about 6.4e9, which is beyond
    // int32 but still exact as a double when read back.
    return 2 * x + y;
}
double unmix(double first, double second) {
    // For first = M(x, y) and second = M(y, x), 2 first - second is 3x. For example, im 5 and re
    // -2 are written as 8 and 1, and (16 - 1) / 3 = 5, (2 - 8) / 3 = -2.
    return round_half_even((2 * first - second) / 3);
}

void add_line(QByteArray& out, const std::string& line) {
    out.append(line.data(), static_cast<qsizetype>(line.size()));
    out.append("\r\n");
}

// Shortest text that reads back as the same single-precision value.
std::string single_text(float v) {
    char b[32];
    auto [end, ec] = std::to_chars(b, b + sizeof b, v);
    return ec == std::errc() ? std::string(b, end) : std::string("0");
}

std::optional<double> fits(double v, double low, double high) {
    v = round_half_even(v);
    // The negated test also rejects NaN, which fails every comparison.
    if (!(v >= low && v <= high)) return std::nullopt;
    return v;
}

class LineReader {
  public:
    explicit LineReader(const QByteArray& text) {
        // One CR is dropped at each line's end, so CR LF and bare LF files read alike; an empty
        // text still gives one empty line.
        for (const QByteArray& l : text.split('\n'))
            lines_.push_back(l.endsWith('\r') ? l.chopped(1).toStdString() : l.toStdString());
        // A final line break does not start another line.
        if (!lines_.empty() && lines_.back().empty() && text.endsWith('\n')) lines_.pop_back();
    }
    // Each line is handed out once, in order, then null; the pointer lives as long as the reader.
    const std::string* next() { return at_ < lines_.size() ? &lines_[at_++] : nullptr; }

  private:
    std::vector<std::string> lines_;
    std::size_t at_ = 0;
};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        // Empty parts are kept: "1;2;" gives three parts, the last empty, and an empty string
        // gives one.
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

bool read_settings(const std::string& line, SweepData& d) {
    const std::vector<std::string> parts = split(line, ';');
    // Nine values each followed by ";" split into ten parts; only the first nine are read.
    if (parts.size() != 10) return false;
    double v[9];
    for (int i = 0; i < 9; ++i) v[i] = val(parts[i]);
    const auto i16 = [](double x) { return fits(x, -32768, 32767); };
    const auto start = i16(v[0]), end = i16(v[1]), step = i16(v[2]), mag = i16(v[4]);
    const auto imax = i16(v[6]), shift = i16(v[8]);
    const auto motor = fits(v[5], -2147483648.0, 2147483647.0);
    if (!start || !end || !step || !mag || !imax || !shift || !motor) return false;
    // The two gains are stored as float, so they must be finite and within single precision.
    if (!std::isfinite(v[3]) || std::fabs(v[3]) > 3.4e38 || !std::isfinite(v[7]) ||
        std::fabs(v[7]) > 3.4e38)
        return false;
    if (*step <= 0 || *mag <= 0 || *shift < 0 || *shift > max_scale_shift) return false;
    d.start_f = static_cast<std::int16_t>(*start);
    d.end_f = static_cast<std::int16_t>(*end);
    d.step_f = static_cast<std::int16_t>(*step);
    d.kvp_f = static_cast<float>(v[3]);
    d.mag_current = static_cast<std::int16_t>(*mag);
    d.Motorcode_f = static_cast<std::int32_t>(*motor);
    d.imax_f = static_cast<std::int16_t>(*imax);
    d.kvi_f = static_cast<float>(v[7]);
    d.movebit_f = static_cast<std::int16_t>(*shift);
    return true;
}

}  // namespace

QByteArray write_bode(const SweepData& d) {
    QByteArray out;
    std::string settings;
    for (const std::string& part :
         {std::to_string(d.start_f), std::to_string(d.end_f), std::to_string(d.step_f),
          single_text(d.kvp_f), std::to_string(d.mag_current), std::to_string(d.Motorcode_f),
          std::to_string(d.imax_f), single_text(d.kvi_f), std::to_string(d.movebit_f)})
        settings += part + ";";
    add_line(out, settings);
    add_line(out, length_word + std::to_string(d.tuner_points));
    // Committed data always fit the arrays; the bounds only keep the loops safe.
    const int points = std::min<int>(d.tuner_points, tuner_current_entries);
    for (int k = 0; k < points; ++k) {
        add_line(out, std::to_string(mix(d.tuner_cur_im[k], d.tuner_cur_re[k])));
        add_line(out, std::to_string(mix(d.tuner_cur_re[k], d.tuner_cur_im[k])));
    }
    add_line(out, separator_line);
    // Capping at one below the array's size keeps i ^ 1 inside the array even when the count is
    // cut to an odd number.
    const int values = std::min<int>(2 * d.tuner_points, tuner_speed_entries - 1);
    for (int i = 0; i < values; ++i)
        add_line(out, std::to_string(mix(d.tuner_speed[i ^ 1], d.tuner_speed[i])));
    return out;
}

std::optional<SweepData> read_bode(const QByteArray& text) {
    if (text.size() > max_file_bytes) return std::nullopt;
    LineReader lines(text);
    SweepData d;
    const std::string* line = lines.next();
    if (!line || !read_settings(*line, d)) return std::nullopt;

    const int n = sweep_point_count(d.start_f, d.end_f, d.step_f);
    if (n < 1 || n > bode_max_points) return std::nullopt;
    // The point count comes from the settings, not from the length line, which only has to agree
    // with it.
    d.tuner_points = static_cast<std::int16_t>(n);
    line = lines.next();
    if (!line) return std::nullopt;
    const std::vector<std::string> words = split(*line, ' ');
    if (words.size() != 2 || val(words[1]) != n) return std::nullopt;

    for (int k = 0; k < n; ++k) {
        const std::string* first = lines.next();
        const std::string* second = first ? lines.next() : nullptr;
        if (!second) return std::nullopt;
        const double a = val(*first), b = val(*second);
        const auto im = fits(unmix(a, b), -32768, 32767);
        const auto re = fits(unmix(b, a), -32768, 32767);
        if (!im || !re) return std::nullopt;
        d.tuner_cur_im[k] = static_cast<std::int16_t>(*im);
        d.tuner_cur_re[k] = static_cast<std::int16_t>(*re);
    }
    line = lines.next();
    if (!line || *line != separator_line) return std::nullopt;

    // All 2N values are read before any is decoded, because value i needs its partner i ^ 1, which
    // may come after it.
    std::vector<double> mixed;
    for (int i = 0; i < 2 * n; ++i) {
        line = lines.next();
        if (!line) return std::nullopt;
        mixed.push_back(val(*line));
    }
    for (int i = 0; i < 2 * n; ++i) {
        const auto v = fits(unmix(mixed[i ^ 1], mixed[i]), -2147483648.0, 2147483647.0);
        if (!v) return std::nullopt;
        d.tuner_speed[i] = static_cast<std::int32_t>(*v);
    }
    return d;
}

}  // namespace tavro
