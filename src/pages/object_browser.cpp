/*
 * Serves the dictionary browser without its window: the list reads each record from the
 * Dictionary, search walks the rows in a circle from the last hit, and showing a row fills the
 * one-row value grid that page polling reads. A double-click goes through pick, which by
 * show_reason either inserts the object into the page named by popup_page or sends a 0x2300
 * mapping write through the PageWriter. Only row_changed uses the DriveLink, to drop a text upload
 * of the object no longer shown.
 */
#include "pages/object_browser.h"

#include <algorithm>

#include "dictionary/dictionary.h"
#include "link/drive_link.h"
#include "pages/object_picker.h"
#include "pages/page_editing.h"
#include "pages/page_row.h"
#include "pages/popup_page.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {

// The oscilloscope's mapping objects: 8/16-bit objects of CH1..CH4, the 32-bit pairs, the trigger.
constexpr std::int32_t mapping_index = 0x2300;
// Channel n maps 8- and 16-bit objects to sub n + 1; 32-bit objects of CH1 and CH2 share sub 0x05,
// those of CH3 and CH4 sub 0x06.
constexpr std::uint8_t narrow_sub[] = {0x01, 0x02, 0x03, 0x04};
constexpr std::uint8_t wide_sub[] = {0x05, 0x05, 0x06, 0x06};
constexpr std::uint8_t trigger_sub = 0x0C;
// Size code of the mapping write's ObjectAddress.
constexpr std::uint8_t transfer_size = 4;

int bit_length(const QString& type) {
    const QString t = strip_blanks(type);
    if (t == u"uint32" || t == u"int32") return 32;
    if (t == u"uint16" || t == u"int16") return 16;
    return 8;  // 8-bit types, String and anything else
}

// The row's number without its "*", and whether it had one.
int row_number(const QString& cell, bool& read_once) {
    read_once = cell.contains(u'*');
    QString digits;
    for (QChar c : cell.trimmed()) {
        // Digits are kept up to the first other character, a leading minus allowed: "12*" gives
        // 12, and "*" or an empty cell gives 0.
        if (!c.isDigit() && !(digits.isEmpty() && c == u'-')) break;
        digits += c;
    }
    return digits.toInt();
}

bool holds_key(const PageGrid& grid, std::int32_t key) {
    for (int r = 0; r < grid.Rows(); ++r)
        if (row_key(grid, r) == key) return true;
    return false;
}

}  // namespace

ObjectBrowser::ObjectBrowser(const Dictionary& dict, DriveLink& link, PageWriter& writer,
                             std::function<ParamPage*(std::uint8_t)> page_of)
    : value_page(QStringLiteral("ObjectDictionay"), QString(), QStringLiteral("Object Dictionary")),
      dict_(dict),
      link_(link),
      writer_(writer),
      page_of_(std::move(page_of)) {
    value_page.fixed_rows = true;
    PageGrid& g = value_page.grid(0);
    // Only Value and Unit show, titled in English in both languages.
    for (int c = 0; c < page_cols; ++c) g.set_TextMatrix(0, c, QString());
    g.set_TextMatrix(0, col_value, QStringLiteral("Value"));
    g.set_TextMatrix(0, col_unit, QStringLiteral("Unit"));
}

int ObjectBrowser::Rows() const {
    return dict_.od_count() + 1;
}

QString ObjectBrowser::TextMatrix(int row, int col) const {
    // Row 0 always shows the English titles; a column past the nine titles or a row outside the
    // list reads empty.
    if (row <= 0 || row >= Rows()) return row == 0 ? list_titles(1).value(col) : QString();
    return dict_.browser_text(row - 1, col);
}

QStringList ObjectBrowser::list_titles(std::uint8_t lang) {
    const bool cn = lang == 0;
    // Only the first two titles change with the language.
    return {cn ? QStringLiteral("索引1") : QStringLiteral("Index"),
            cn ? QStringLiteral("索引2") : QStringLiteral("Sub."),
            QStringLiteral("变量名"),
            QStringLiteral("Name"),
            QStringLiteral("属性"),
            QStringLiteral("数据类型"),
            QStringLiteral("注释"),
            QStringLiteral("Comment"),
            QStringLiteral("公式")};
}

std::optional<int> ObjectBrowser::search(const QString& text) {
    const int rows = Rows();
    if (rows < 2) return std::nullopt;  // only the title row: nothing to find
    // A search_row outside the list, as after search_text_changed, restarts at row 1.
    if (search_row <= 0 || search_row >= rows) search_row = 1;
    const int start = search_row;
    const QString wanted = text.toLower();
    do {
        // The row advances before it is tested, so the last hit is tested last: with four records
        // and a hit at row 3 the order is 4, 1, 2, 3.
        if (++search_row >= rows) search_row = 1;
        // Index and Sub run together without a blank, and both sides are lower-cased, so the match
        // ignores case.
        const QString row_text =
            (TextMatrix(search_row, od_col_index) + TextMatrix(search_row, od_col_sub) + u' ' +
             TextMatrix(search_row, od_col_name_cn) + u' ' + TextMatrix(search_row, od_col_name_en))
                .toLower();
        if (row_text.contains(wanted)) return search_row;
    } while (search_row != start);
    return std::nullopt;
}

ObjectInfo ObjectBrowser::info(int row, std::uint8_t lang) const {
    ObjectInfo i;
    i.index = TextMatrix(row, od_col_index);
    i.sub = TextMatrix(row, od_col_sub);
    i.name = TextMatrix(row, lang == 0 ? od_col_name_cn : od_col_name_en);
    i.type_word = TextMatrix(row, od_col_type);
    i.access = TextMatrix(row, od_col_access);
    i.help = lang == 0 ? QStringLiteral("帮助:") + i.name + QStringLiteral("\r\n") +
                             TextMatrix(row, od_col_desc_cn)
                       : QStringLiteral("Help Information of:") + i.name + QStringLiteral("\r\n") +
                             TextMatrix(row, od_col_desc_en);
    return i;
}

std::int32_t ObjectBrowser::row_object(int row) const {
    return read_hex_key(TextMatrix(row, od_col_index) + TextMatrix(row, od_col_sub));
}

void ObjectBrowser::show_value_row(int row, std::uint8_t lang) {
    if (row <= 0 || row >= Rows()) return;
    const std::int32_t key = row_object(row);
    PageGrid& g = value_page.grid(0);
    // An object already shown keeps its row, and with it the value that polling keeps updating.
    if (holds_key(g, key)) return;
    const OdEntry e = dict_.get_od_entry(key);
    // The old row 1 goes before the new one takes its place, so the one-row grid stays one row.
    if (g.Rows() > 1) g.RemoveItem(1);
    g.insert_row(1, make_page_row(e, key, 0, lang),
                 access_read_only(e.access) ? readonly_back_color : default_back_color);
}

void ObjectBrowser::row_changed(int row, std::uint8_t lang) {
    if (row == shown_row) return;
    const PageGrid& g = value_page.grid(0);
    // Read before show_value_row replaces row 1; it is 0 when the grid had no data row, and then
    // nothing is dropped.
    const std::int32_t previous = g.Rows() > 1 ? row_key(g, 1) : 0;
    show_value_row(row, lang);
    // An upload begun for the previous object would otherwise end in the new object's cell.
    if (previous != 0 && link_.upload_running() && link_.str_read_od == previous &&
        (g.Rows() < 2 || row_key(g, 1) != previous))
        link_.reset_upload();
    shown_row = row;
}

std::optional<MappingWrite> ObjectBrowser::mapping_write(std::uint8_t reason, std::int32_t key,
                                                         const QString& type) {
    std::uint8_t sub = 0;
    const int bits = bit_length(type);
    // ch counts channels from 0 and must stay below 4 to index the sub tables.
    if (reason >= tavro::show_reason::scope_ch1 && reason < tavro::show_reason::scope_trigger) {
        const int ch = reason - tavro::show_reason::scope_ch1;
        sub = bits == 32 ? wide_sub[ch] : narrow_sub[ch];
    } else if (reason == tavro::show_reason::scope_trigger) {
        sub = trigger_sub;
    } else {
        return std::nullopt;
    }
    // Formed unsigned: an index of 0x8000 and above fills the top bit of the 32.
    const std::uint32_t value =
        (static_cast<std::uint32_t>(key) << 8) | static_cast<std::uint32_t>(bits);
    // With sub 0x06 the address is 0x23000604; key 0x200100 of a 32-bit type gives the value
    // 0x20010020.
    const std::int32_t address = (mapping_index << 8 | sub) << 8 | transfer_size;
    return MappingWrite{address, value};
}

ObjectBrowser::Pick ObjectBrowser::insert_into_page(std::int32_t key, std::uint8_t lang) {
    // The browser's own value page is never a target, and a fixed-row or tabbed page is refused.
    ParamPage* page = popup_page.form == value_page.meindex ? nullptr : page_of_(popup_page.form);
    if (!page || page->fixed_rows || page->tabbed()) return Pick::refused;
    PageGrid& g = *page->grid_in_view();
    if (holds_key(g, key)) return Pick::already_listed;
    // A popup row past the grid is held to the last row: row 7 in a five-row grid gives r = 4, and
    // the object lands at row 5, the end.
    const int r = std::clamp<int>(popup_page.row, 0, g.Rows() - 1);
    const OdEntry e = dict_.get_od_entry(key);
    const bool read_only = access_read_only(e.access);
    // The rows below move down one, each keeping its "*".
    for (int row = r + 1; row < g.Rows(); ++row) {
        bool once = false;
        const int n = row_number(g.TextMatrix(row, col_n), once);
        g.set_TextMatrix(row, col_n, QString::number(n + 1) + (once ? QStringLiteral("*") : ""));
    }
    // The new row takes number r, one below its grid row, like every other row.
    g.insert_row(r + 1, make_page_row(e, key, r, lang),
                 read_only ? readonly_back_color : default_back_color);
    if (read_only) g.set_current(r + 1, g.Col());
    if (page->fit_height) page->fit_height();
    return Pick::inserted;
}

ObjectBrowser::Pick ObjectBrowser::pick(int row, std::uint8_t lang) {
    if (row <= 0 || row >= Rows()) return Pick::refused;
    const std::int32_t key = row_object(row);
    if (show_reason == tavro::show_reason::insert_row) return insert_into_page(key, lang);
    const auto mapping = mapping_write(show_reason, key, dict_.get_od_entry(key).type_name);
    // Any other show_reason only browses, and nothing goes to the drive.
    if (!mapping) return Pick::browsed;
    // The value goes out as its bit pattern (sendata2 takes signed 32 bits).
    const auto data = static_cast<double>(static_cast<std::int32_t>(mapping->value));
    // A write that the writer does not send gives not_sent.
    return writer_.write(mapping->address, data) ? Pick::mapped : Pick::not_sent;
}

}  // namespace tavro
