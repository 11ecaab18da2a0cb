/*
 * Turns value files (.cdi) and read lists (.cdo) into ConfigRow lists and writes read lists back
 * as value files. Both readers share the line splitting and named_row. named_row fills in the
 * dictionary names and marks rows whose address does not parse as Illegal and red. A malformed
 * line refuses the whole file: rows are cleared and its 1-based number is kept in bad_line.
 */
#include "setup/config_list_file.h"

#include <QList>

#include "link/bulk_rows.h"

namespace tavro {
namespace {

// The lines of a file, CR LF or LF; empty lines at the end dropped. A file that ends in a line
// ending has no further (empty) line.
QList<QByteArray> file_lines(const QByteArray& content) {
    // "a\r\nb\r\n" splits to "a\r", "b\r" and ""; the CRs are chopped and the trailing empty line
    // is dropped, leaving a and b.
    QList<QByteArray> lines = content.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

ConfigRow named_row(const QString& address, const NamesOf& names) {
    ConfigRow row;
    row.index = address;
    const auto a = parse_address_text(address);
    // The names come from the first six digits even when the bit length is unknown.
    bool ok = false;
    // "ABCDEF20" gives the key 0xABCDEF; non-hex text leaves ok false and no names are looked up.
    const std::int32_t key = address.left(6).toInt(&ok, 16);
    if (names && ok && address.size() >= 6) {
        const ObjectNames n = names(a ? a->key : key);
        row.name_cn = n.cn;
        row.name_en = n.en;
    }
    if (!a) {
        row.result = result_illegal;
        row.red = true;
    }
    return row;
}

}  // namespace

ConfigListLoad read_cdi(const QByteArray& content, const NamesOf& names) {
    ConfigListLoad load;
    const QList<QByteArray> lines = file_lines(content);
    for (int i = 0; i < lines.size(); ++i) {
        // An empty line inside the file splits to one field and so refuses the file.
        const QStringList fields = QString::fromLocal8Bit(lines[i]).split(',');
        if (fields.size() < 3) {
            load.rows.clear();
            load.bad_line = i + 1;
            return load;
        }
        ConfigRow row = named_row(fields[0], names);
        row.value = fields[1];
        // This overwrites an Illegal mark from named_row, so any result other than "True" reads
        // Invalid.
        if (fields[2] != u"True") {
            row.result = result_invalid;
            row.red = true;
        } else if (row.result.isEmpty()) {
            const auto a = parse_address_text(row.index);
            if (!BulkConfigList::source_value(row.value, a->size_code)) {
                row.result = result_illegal;
                row.red = true;
            }
        }
        load.rows.push_back(std::move(row));
    }
    return load;
}

ConfigListLoad read_cdo(const QByteArray& content, const NamesOf& names) {
    ConfigListLoad load;
    const QList<QByteArray> lines = file_lines(content);
    for (int i = 0; i < lines.size(); ++i) {
        // The whole line is taken when it has no comma; an empty line or a leading comma refuses
        // the file.
        const QString address = QString::fromLocal8Bit(lines[i]).section(',', 0, 0);
        if (address.isEmpty()) {
            load.rows.clear();
            load.bad_line = i + 1;
            return load;
        }
        load.rows.push_back(named_row(address, names));
    }
    return load;
}

QByteArray write_cdi(const std::vector<ConfigRow>& rows) {
    QByteArray out;
    for (const ConfigRow& r : rows)
        out += (r.index + ',' + r.value + ',' + r.result).toLocal8Bit() + "\r\n";
    return out;
}

}  // namespace tavro
