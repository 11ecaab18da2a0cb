#pragma once
// The configuration lists of the backup and restore window as files.
//
// Value file (.cdi): one row per line, "address,value,result" (address text: index, subindex and
// bit length "08", "10" or "20" as eight hex digits; value: decimal, negative, or "0x"/"0X"
// hexadecimal; result "True" for a value read successfully). Only rows whose result is exactly
// "True" are written back: any other result marks the row "Invalid"; a "True" row whose address
// or value cannot be sent (unknown bit length, not a number, outside the object's width) is
// marked "Illegal". Both are shown red and never sent.
//
// Read list (.cdo): the text before the first comma of each line is an address; a value file
// serves as a read list. A row with a bad address is marked "Illegal" and never requested.
//
// A file is checked whole before anything of it is used: a line with fewer than three fields (a
// value file), or an empty line before the last row, refuses the file and names the line. Empty
// lines at the end are ignored; lines end in CR LF or LF. Files are written with CR LF.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "setup/bulk_config_list.h"

namespace tavro {

inline constexpr qint64 max_config_list_bytes = 4 * 1024 * 1024;

// The Chinese and English names of an object (empty when the dictionary lacks it).
struct ObjectNames {
    QString cn, en;
};
using NamesOf = std::function<ObjectNames(std::int32_t key)>;

struct ConfigListLoad {
    std::vector<ConfigRow> rows;
    int bad_line = 0;  // 1-based line that refused the file; 0 when it was read
    bool ok() const { return bad_line == 0; }
};

ConfigListLoad read_cdi(const QByteArray& content, const NamesOf& names);
ConfigListLoad read_cdo(const QByteArray& content, const NamesOf& names);
// The read list as a value file: "Index,Driver Value,Result" CR LF per row, cells verbatim.
QByteArray write_cdi(const std::vector<ConfigRow>& rows);

// Result texts of rows that are not transferred.
inline const QString result_invalid = QStringLiteral("Invalid");
inline const QString result_illegal = QStringLiteral("Illegal");

}  // namespace tavro
