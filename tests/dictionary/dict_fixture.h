#pragma once
// Small database fixtures, written with the same record writer the generator uses.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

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

inline bool write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(bytes) == bytes.size();
}

}  // namespace tavro::testing
