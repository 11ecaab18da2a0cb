/*
 * Turns parsed source objects into fixed-width database records and writes them out.
 * encode_od_record fills a zeroed OdRecord field by field through set_field, checking that each
 * text survives a GBK round trip and fits its width. write_od_database concatenates the records of
 * all objects in order and passes the whole buffer to save_file in one call, so the first object
 * that fails stops the run before anything is written.
 */
#include "dictionary/od_record.h"

#include <cstdio>
#include <cstring>

#include "platform/gbk_codec.h"
#include "platform/save_file.h"

namespace tavro {

// Copies exactly od_record_size bytes, so the caller must supply at least that many readable bytes
// at `data`.
OdRecord OdRecord::from_bytes(const char* data) {
    OdRecord r;
    std::memcpy(r.bytes_.data(), data, od_record_size);
    return r;
}

QString OdRecord::field_text(OdField f) const {
    return gbk_decode(field(f));
}

QString OdRecordView::field_text(OdField f) const {
    return gbk_decode(field(f));
}

// Oversize bytes are refused before the record is touched, so a failed call leaves the field as it
// was. The full width is cleared first so a shorter value never keeps the tail of an older one:
// writing "AB" over "ABCD" in a 4-byte field leaves "AB" and two NULs.
bool OdRecord::set_field(OdField f, const QByteArray& bytes) {
    if (bytes.size() > f.width) return false;
    std::memset(bytes_.data() + f.offset, 0, static_cast<std::size_t>(f.width));
    std::memcpy(bytes_.data() + f.offset, bytes.constData(),
                static_cast<std::size_t>(bytes.size()));
    return true;
}

bool encode_od_record(const OdSourceObject& obj, OdRecord& out, std::string& error) {
    // Starting from the all-NUL record makes every byte that is not written below, including the
    // padding of each field, NUL.
    out = OdRecord();
    const std::string where = "line " + std::to_string(obj.source_line) + ": ";
    char key[8];
    // Index and subindex become upper-case hex text zero-padded to the field widths: index 0x6040
    // and subindex 0 give "6040" and "00". A uint16 never needs more than four digits and a uint8
    // never more than two, so these two set_field calls always fit.
    std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(obj.index));
    out.set_field(od_field::index, QByteArray(key));
    std::snprintf(key, sizeof key, "%02X", static_cast<unsigned>(obj.subindex));
    out.set_field(od_field::subindex, QByteArray(key));

    struct Item {
        const char* what;
        const std::string* text;
        OdField field;
    };
    const Item items[] = {
        {"name_cn", &obj.name_cn, od_field::cn_name},  {"name_en", &obj.name_en, od_field::en_name},
        {"type", &obj.type_word, od_field::type_word}, {"access", &obj.access, od_field::access},
        {"desc_cn", &obj.desc_cn, od_field::cn_desc},  {"desc_en", &obj.desc_en, od_field::en_desc},
        {"unit", &obj.unit_text, od_field::unit_text}, {"modbus", &obj.modbus, od_field::modbus},
    };
    for (const Item& it : items) {
        const QString text = QString::fromStdString(*it.text);
        const QByteArray bytes = gbk_encode(text);
        // Comparing the decoded bytes with the original text catches characters the encoder
        // replaced, which the width check alone would let through.
        if (gbk_decode(bytes) != text) {
            error = where + it.what + " holds a character that GBK cannot represent";
            return false;
        }
        if (!out.set_field(it.field, bytes)) {
            error = where + it.what + " takes " + std::to_string(bytes.size()) +
                    " bytes in GBK, the field holds " + std::to_string(it.field.width);
            return false;
        }
    }
    return true;
}

bool write_od_database(const std::vector<OdSourceObject>& objects, const std::string& path,
                       std::string& error) {
    QByteArray all;
    // Every record is exactly od_record_size bytes, so the file is the object count times 8554
    // bytes.
    all.reserve(static_cast<qsizetype>(objects.size()) * od_record_size);
    for (const OdSourceObject& o : objects) {
        OdRecord r;
        if (!encode_od_record(o, r, error)) return false;
        all.append(r.data(), od_record_size);
    }
    // Reached only when every object encoded, so the file is never saved with only some of the
    // records.
    const SaveResult saved = save_file(QString::fromStdString(path), all);
    if (!saved) {
        error = path + ": cannot be written: " + saved.error.toStdString();
        return false;
    }
    return true;
}

}  // namespace tavro
