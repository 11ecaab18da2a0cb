#pragma once
// The parameter-row view of one dictionary object (get_od_entry) and the unit line a window
// picks for it. Text fields are padded with blanks to their width when set; a field that is not
// set is empty.
#include <QString>
#include <cstdint>

namespace tavro {

inline constexpr int unit_line_unit_width = 20;
inline constexpr int unit_line_formula_width = 64;

// One UnitText line split into its unit and its formula (parse_unit_line).
struct UnitLine {
    QString unit;     // 20 characters
    QString formula;  // 64 characters
};

inline constexpr int od_entry_type_width = 6;
inline constexpr int od_entry_name_width = 64;
inline constexpr int od_entry_unit_text_width = 256;
inline constexpr int od_entry_access_width = 8;
inline constexpr int od_entry_value_list_width = 768;

struct OdEntry {
    std::int32_t key = 0;
    QString type_name;  // "uint8", "int8", "uint16", "int16", "uint32", "int32", "String"; empty
                        // for any other type word
    QString cn_name, en_name;
    QString unit_text;
    UnitLine unit_line;  // left empty; the users of the entry put their chosen unit here
    QString access;
    std::uint8_t unit_line_number = 0;
    // From the first "|" of the description to the end of its field (NULs included), or blanks
    // when the description has no "|".
    QString en_value_list, cn_value_list;
};

}  // namespace tavro
