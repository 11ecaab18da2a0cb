/*
 * Builds the cells of a page-grid row from a dictionary entry and reads a row's key, type codes,
 * address and unit back from its cells. The row's own texts are the only state: make_page_row
 * writes the Type, Index and hidden name columns that size_code_of, row_key, row_address and
 * apply_language_to_grid later read.
 */
#include "pages/page_row.h"

#include "dictionary/units.h"
#include "link/sdo_frame.h"
#include "pages/page_grid.h"
#include "platform/number_rules.h"
#include "platform/text_helpers.h"

namespace tavro {

QString trim_right(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0))) --n;
    return s.left(n);
}

std::int32_t read_hex_key(QStringView text) {
    std::uint32_t v = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n') continue;
        const int d = hex_digit_value(u);
        // A comma or other separator ends the key, so "1A2B,x" reads as 0x1A2B; each further digit
        // shifts the oldest one out of the 32 bits.
        if (d < 0) break;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
}

std::uint8_t size_code_of(const QString& type) {
    if (type == u"uint8" || type == u"int8") return 1;
    if (type == u"uint16" || type == u"int16") return 2;
    if (type == u"uint32" || type == u"int32") return 4;
    if (type == u"String") return 6;
    return 0;
}

std::uint8_t type_code_of(const QString& type) {
    if (type == u"uint8") return type_u8;
    if (type == u"int8") return type_i8;
    if (type == u"uint16") return type_u16;
    if (type == u"int16") return type_i16;
    if (type == u"uint32") return type_u32;
    if (type == u"int32") return type_i32;
    if (type == u"String") return type_text;
    return 0;
}

bool is_integer_type(const QString& type) {
    const std::uint8_t s = size_code_of(type);
    return s == 1 || s == 2 || s == 4;
}

bool access_read_only(const QString& access) {
    // An empty access text counts as read-only and as read once.
    return !access.contains(u'W');
}

bool access_read_once(const QString& access) {
    return !access.contains(u'H') && !access.contains(u'L');
}

bool entry_unknown(const OdEntry& e) {
    return e.access.isEmpty() && e.en_name.isEmpty() && e.cn_name.isEmpty() &&
           e.type_name.isEmpty() && e.unit_text.isEmpty();
}

QStringList make_page_row(const OdEntry& e, std::int32_t key, int number, std::uint8_t lang) {
    QStringList c;
    c.reserve(page_cols);
    // The "*" marks a read-once row; page polling skips such a row once its Value cell holds text,
    // unless the page must refresh.
    c << QString::number(number) + (access_read_once(e.access) ? QStringLiteral("*") : QString());
    // Written unsigned, so a key with its top bit set still shows as eight hex digits, which
    // read_hex_key reads back to the same key.
    c << QString::number(static_cast<std::uint32_t>(key), 16).toUpper();
    c << strip_blanks(e.type_name);
    const QString cn = pad(e.cn_name, od_entry_name_width);
    const QString en = pad(e.en_name, od_entry_name_width);
    c << (lang == 0 ? cn : en);
    // The Value cell starts empty; page polling fills it from the drive's answer.
    c << QString();
    c << row_unit(e.unit_text);
    c << pad(e.unit_text, od_entry_unit_text_width);
    // Both names are kept in their hidden columns so that apply_language_to_grid can switch the
    // shown name without the dictionary.
    c << cn << en;
    c << trim_tail(e.en_value_list) << trim_tail(e.cn_value_list);
    return c;
}

void append_page_row(PageGrid& grid, const OdEntry& e, std::int32_t key, std::uint8_t lang) {
    // Rows() counts the title row, so the first data row gets number 0.
    const QStringList cells = make_page_row(e, key, grid.Rows() - 1, lang);
    grid.AddItem(cells, access_read_only(e.access) ? readonly_back_color : default_back_color);
}

std::int32_t row_key(const PageGrid& grid, int row) {
    return read_hex_key(grid.TextMatrix(row, col_index));
}

std::optional<std::int32_t> row_address(const PageGrid& grid, int row) {
    const std::uint8_t size = size_code_of(grid.TextMatrix(row, col_type));
    if (size == 0) return std::nullopt;
    return object_address(row_key(grid, row), size);
}

QString row_unit_text(const PageGrid& grid, int row) {
    return trim_right(grid.TextMatrix(row, col_unit_text));
}

void apply_language_to_grid(PageGrid& grid, std::uint8_t lang) {
    for (int r = 1; r < grid.Rows(); ++r)
        grid.set_TextMatrix(r, col_name, grid.TextMatrix(r, lang == 0 ? col_name_cn : col_name_en));
}

}  // namespace tavro
