#pragma once
// The object-dictionary database: every record of tavro.dat (or Servo.dat) in file order, the
// lookup of an object by its ObjectKey, and the rows the dictionary browser and the ModBus list
// show. Loaded once at start-up (open_dat), never written, never reloaded. Qt Core only;
// user-interface thread.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dictionary/od_entry.h"
#include "dictionary/od_record.h"

namespace tavro {

inline const QString partner_database_name = QStringLiteral("Servo.dat");
inline const QString standard_database_name = QStringLiteral("tavro.dat");
inline const QString database_missing_text =
    QStringLiteral("File Missing,Program is about to quit");
// od_count is a signed 16-bit count: a file beyond 32767 records (and a partial one) is no
// database, and is refused like a missing one rather than read into memory.
inline constexpr qint64 max_database_bytes = (32767LL + 1) * od_record_size;

// The dictionary browser's list columns (Dictionary::browser_text).
enum BrowserCol : int {
    od_col_index = 0,  // four hexadecimal characters
    od_col_sub = 1,    // two
    od_col_name_cn = 2,
    od_col_name_en = 3,
    od_col_access = 4,
    od_col_type = 5,  // the database's type word ("Unsigned16", "Visible String" ...)
    od_col_desc_cn = 6,
    od_col_desc_en = 7,
    od_col_unit_text = 8,
};
inline constexpr int browser_cols = 9;

class Dictionary {
  public:
    // Takes every whole record of `data`; a trailing part shorter than a record is ignored.
    // At most 32767 records (od_count is a signed 16-bit count). The records are read in place
    // from a shared copy of `data` (no deep copy), so `data` must own its bytes (not
    // QByteArray::fromRawData).
    void load_bytes(const QByteArray& data);

    // od_count + 1 elements: the file's records, then one empty record.
    const std::vector<OdRecordView>& od_table() const { return od_table_; }
    std::int16_t od_count() const { return od_count_; }

    // The first record whose index and subindex read as hexadecimal equal `key`; the all-empty
    // entry (key 0) when none does. Found through an index built at load, not a scan.
    OdEntry get_od_entry(std::int32_t key) const;

    // Dictionary browser list, one row per record: index, subindex, CN name, EN name, access,
    // type word, CN description, EN description, UnitText. Column `col` of row `i` (empty beyond
    // the columns), decoded when first asked for, not at load, and alone: the browser decodes
    // only what it shows, and a search or a measure of the names decodes no descriptions.
    const QString& browser_text(int i, int col) const;
    // ModBus list, one row per record whose ModBus field does not start with "N": ModBus field,
    // index, subindex, CN name, EN name, access, type word. Decoded at the first call.
    const std::vector<QStringList>& modbus_rows() const;

  private:
    QByteArray bytes_;  // the database's bytes; od_table_ points into them
    std::vector<OdRecordView> od_table_{empty_record()};
    // ObjectKey -> position in od_table of the first record carrying it.
    std::unordered_map<std::int32_t, std::size_t> first_record_;
    std::int16_t od_count_ = 0;
    // Decoded on demand (user-interface thread): a browser row is empty until first asked for,
    // then each of its texts is null until decoded.
    mutable std::vector<QStringList> browser_rows_;
    mutable bool modbus_built_ = false;
    mutable std::vector<QStringList> modbus_rows_;

    static OdRecordView empty_record();
};

// The program's dictionary.
Dictionary& od_dictionary();

// Start-up: loads "Servo.dat" of `folder` when it exists, else "tavro.dat". With neither, shows
// "File Missing,Program is about to quit" titled "Notice" and returns false; with one that is no
// regular file, beyond max_database_bytes or cannot be read, names it and says why in the current
// language, and returns false. A database that holds no record, is not a whole number of records,
// or has a record whose index or subindex is not hexadecimal text or whose type word is no text is
// refused the same way, the message naming the file and the record; nothing is loaded. The caller
// then ends the program.
bool open_dat(Dictionary& dict, const QString& folder);
bool open_dat();  // od_dictionary() from the program folder

}  // namespace tavro
