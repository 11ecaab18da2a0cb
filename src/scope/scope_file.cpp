/*
 * Writes and reads the .scope text. scope_file_text builds the two header lines, four channel
 * lines and one line per sample, joined by CR LF. parse_scope_file normalises line ends, drops
 * trailing blank lines and checks each header and sample line in order. It stops at the first bad
 * line, giving its 1-based number and reason through refuse, so a partly read file is never
 * returned.
 */
#include "scope/scope_file.h"

#include <QStringList>

#include "platform/number_rules.h"
#include "scope/scope_channel.h"

namespace tavro {
namespace {
// Period and count, reference values and four channel lines come before the samples.
constexpr int header_lines = 6;

QString dec(double v) {
    return QString::fromStdString(decimal_text(v));
}

// One whole number in the signed 32-bit range, halves rounded to even.
std::optional<std::int32_t> whole(const QString& field) {
    const std::string s = field.trimmed().toStdString();
    if (!is_single_number(s)) return std::nullopt;
    return to_int32(val(s));
}

std::optional<ScopeFile> refuse(QString* error, int line, const QString& why) {
    // error may be null; either way nothing is returned, so each check can end with `return
    // refuse(...)`.
    if (error) *error = QStringLiteral("line %1: %2").arg(line).arg(why);
    return std::nullopt;
}
}  // namespace

QByteArray scope_file_text(const ScopeFile& f) {
    QStringList lines;
    lines << f.period_text + "," + f.count_text;
    QStringList refs;
    for (std::int32_t r : f.refs) refs << dec(r);
    lines << refs.join(',');
    for (const ScopeFileChannel& c : f.channels)
        lines << (c.on ? c.name : scope_file_null) + "," + dec(c.key);
    for (const auto& s : f.samples)
        lines << dec(s[0]) + "," + dec(s[1]) + "," + dec(s[2]) + "," + dec(s[3]);
    // Every line, the last included, ends in CR LF.
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

std::optional<ScopeFile> parse_scope_file(const QByteArray& bytes, QString* error) {
    QString text = QString::fromUtf8(bytes);
    // CR LF and lone LF both end lines, and dropping trailing blanks keeps a final line end from
    // counting as an empty sample line.
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    if (lines.size() < header_lines) return refuse(error, lines.size() + 1, "missing line");

    ScopeFile f;
    const QStringList l1 = lines[0].split(',');
    if (l1.size() != 2) return refuse(error, 1, "two fields expected");
    for (const QString& field : l1) {
        const auto v = whole(field);
        // Both fields must be whole numbers in 0..65535; the trimmed texts are what is kept.
        if (!v || *v < 0 || *v > 65535) return refuse(error, 1, "period and count are 0..65535");
    }
    f.period_text = l1[0].trimmed();
    f.count_text = l1[1].trimmed();

    const QStringList l2 = lines[1].split(',');
    if (l2.size() != 5) return refuse(error, 2, "five reference values expected");
    for (int i = 0; i < 5; ++i) {
        const auto v = whole(l2[i]);
        if (!v) return refuse(error, 2, "a reference value is no whole number");
        f.refs[static_cast<std::size_t>(i)] = *v;
    }

    for (int ch = 0; ch < 4; ++ch) {
        const QStringList l = lines[2 + ch].split(',');
        ScopeFileChannel& c = f.channels[static_cast<std::size_t>(ch)];
        // A channel is off only when its first field is NULL. An off channel may have a missing or
        // invalid key, which then stays 0.
        c.on = l[0] != scope_file_null;
        c.name = l[0];
        if (l.size() < 2) {
            if (c.on) return refuse(error, 3 + ch, "object key expected");
            continue;
        }
        const auto key = whole(l[1]);
        if (!key || *key < 0) {
            if (c.on) return refuse(error, 3 + ch, "object key expected");
            continue;
        }
        c.key = *key;
        // A channel that is on needs a key above 0.
        if (c.on && c.key == 0) return refuse(error, 3 + ch, "object key expected");
    }

    // The number of sample lines is taken as it stands and is not compared with the count field.
    const int sample_lines = static_cast<int>(lines.size()) - header_lines;
    if (sample_lines > scope_max_samples)
        return refuse(error, header_lines + scope_max_samples + 1, "more than 8192 samples");
    f.samples.reserve(static_cast<std::size_t>(sample_lines));
    for (int n = 0; n < sample_lines; ++n) {
        const QStringList l = lines[header_lines + n].split(',');
        // Fields after the fourth are ignored.
        if (l.size() < 4) return refuse(error, header_lines + n + 1, "four values expected");
        std::array<std::int32_t, 4> s{};
        for (int ch = 0; ch < 4; ++ch) {
            const auto v = whole(l[ch]);
            if (!v) return refuse(error, header_lines + n + 1, "a value is no whole number");
            s[static_cast<std::size_t>(ch)] = *v;
        }
        f.samples.push_back(s);
    }
    return f;
}

}  // namespace tavro
