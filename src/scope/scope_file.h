#pragma once
// The .scope file: comma-separated text lines ended by CR LF. Line 1 the sample period and count
// (the boxes' texts), line 2 the five reference values, lines 3 to 6 CH1..CH4 ("NULL" or the
// object's English name without blanks, then the ObjectKey in decimal), then one line per sample
// with the four channels' raw values.
//
// A file is parsed and checked whole before anything uses it; parse_scope_file gives either the
// whole file or the reason it was refused. UI-free, stateless.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

inline const QString scope_file_filter = QStringLiteral("scope (*.scope)|*.scope");
inline const QString scope_file_null = QStringLiteral("NULL");

struct ScopeFileChannel {
    bool on = false;
    QString name;          // written only; a reader takes the key
    std::int32_t key = 0;  // the channel's unit_key, also for a channel that is off
};

struct ScopeFile {
    QString period_text;
    QString count_text;
    std::array<std::int32_t, 5> refs{};
    std::array<ScopeFileChannel, 4> channels;
    std::vector<std::array<std::int32_t, 4>> samples;
};

QByteArray scope_file_text(const ScopeFile& file);

// The whole file, or nothing with `error` telling why (line numbers count from 1).
std::optional<ScopeFile> parse_scope_file(const QByteArray& bytes, QString* error);

}  // namespace tavro
