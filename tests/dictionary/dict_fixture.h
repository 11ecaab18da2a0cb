#pragma once
// Small database fixtures, written with the same record writer the generator uses.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/od_record.h"
#include "dictionary/od_source.h"

namespace tavro::testing {

inline OdSourceObject make_object(std::uint16_t index, std::uint8_t sub, std::string type,
                                  std::string name_en, std::string access = "RW",
                                  std::string modbus = "0001") {
    OdSourceObject o;
    o.index = index;
    o.subindex = sub;
    o.type_word = std::move(type);
    o.name_en = std::move(name_en);
    o.name_cn = "对象";
    o.access = std::move(access);
    o.modbus = std::move(modbus);
    return o;
}

inline QByteArray record_bytes(const OdSourceObject& o) {
    OdRecord r;
    std::string error;
    if (!encode_od_record(o, r, error)) return {};
    return QByteArray(r.data(), od_record_size);
}

inline QByteArray database_bytes(const std::vector<OdSourceObject>& objects) {
    QByteArray all;
    for (const auto& o : objects) all += record_bytes(o);
    return all;
}

// Row `i` of the dictionary browser's list as the browser reads it, column by column, up to the
// first column that reads empty: a decoded text never is, every column beyond the row's is.
inline QStringList browser_list_row(const Dictionary& dict, int i) {
    QStringList row;
    for (int col = 0; col < 64; ++col) {
        const QString& text = dict.browser_text(i, col);
        if (text.isEmpty()) break;
        row << text;
    }
    return row;
}

inline bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(bytes) == bytes.size();
}

}  // namespace tavro::testing
