#pragma once
// One record of the dictionary database (tavro.dat / Servo.dat): 8554 bytes of fixed-width text
// fields, NUL-padded, Chinese in GBK. The database generator writes records with
// encode_od_record; the program keeps the file's records unchanged in od_table.
#include <QByteArray>
#include <QString>
#include <array>
#include <string>

#include "dictionary/od_source.h"

namespace tavro {

inline constexpr int od_record_size = 8554;

struct OdField {
    int offset;
    int width;
};

namespace od_field {
inline constexpr OdField index{0, 4};
inline constexpr OdField subindex{4, 2};
inline constexpr OdField cn_name{6, 64};
inline constexpr OdField en_name{70, 64};
inline constexpr OdField type_word{134, 16};
inline constexpr OdField access{150, 8};
inline constexpr OdField cn_desc{158, 4096};
inline constexpr OdField en_desc{4254, 4096};
inline constexpr OdField unit_text{8350, 200};
inline constexpr OdField modbus{8550, 4};
}  // namespace od_field

// A record read in place from the loaded database's bytes: no copy of the 8554 bytes. Valid while
// those bytes live.
class OdRecordView {
  public:
    explicit OdRecordView(const char* data) : data_(data) {}

    // The field's full fixed-width bytes, trailing NULs included.
    QByteArray field(OdField f) const { return QByteArray(data_ + f.offset, f.width); }
    // The field decoded from GBK, full width (NULs included).
    QString field_text(OdField f) const;

    const char* data() const { return data_; }

  private:
    const char* data_;
};

class OdRecord {
  public:
    OdRecord() { bytes_.fill('\0'); }  // the empty record: every field NUL

    // Takes od_record_size bytes from `data`.
    static OdRecord from_bytes(const char* data);

    // The field's full fixed-width bytes, trailing NULs included.
    QByteArray field(OdField f) const { return QByteArray(bytes_.data() + f.offset, f.width); }
    // The field decoded from GBK, full width (NULs included).
    QString field_text(OdField f) const;
    // Writes `bytes` into the field, NUL-padded; false when they do not fit.
    bool set_field(OdField f, const QByteArray& bytes);

    const char* data() const { return bytes_.data(); }

  private:
    std::array<char, od_record_size> bytes_;
};

// Builds the record of one source object. False with `error` naming the source line when a field
// does not fit its width in GBK, or holds a character GBK cannot represent.
bool encode_od_record(const OdSourceObject& obj, OdRecord& out, std::string& error);

// Writes the records of `objects` in order to `path` (replacing it). False with `error` on the
// first object that does not fit or when the file cannot be written; no partial file is left.
bool write_od_database(const std::vector<OdSourceObject>& objects, const std::string& path,
                       std::string& error);

}  // namespace tavro
