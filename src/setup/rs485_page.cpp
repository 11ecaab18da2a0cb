/*
 * Maps the RS485 window's three entries (baud rate, stop bits, protocol) to fixed value tables,
 * each giving the object, its byte count and the item texts with their drive values. The static
 * items, object_of, bytes_of and value_of serve the combo boxes and the writes. entry_chosen
 * records the user's pick and writes the item's value, and show_value maps a polled value back to
 * an item index and selects it. Entry indexes follow the order of the od_table set up in the
 * constructor.
 */
#include "setup/rs485_page.h"

#include <optional>

#include "platform/language.h"

namespace tavro {
namespace {

// One value table per entry: the object written, its width in bytes, up to four items, and count,
// the number of items actually used.
struct Rs485Table {
    std::int32_t key;
    int bytes;
    std::array<Rs485Item, 4> items;
    int count;
};

// Each baud-rate value is 10368000 divided by the item's baud rate.
constexpr std::array<Rs485Table, Rs485Page::entries> tables = {{
    {0x2FE200, 2, {{{"9600", 1080}, {"19200", 540}, {"38400", 270}, {"115200", 90}}}, 4},
    {0x65100E, 2, {{{"1", 8}, {"2", 9}, {}, {}}}, 2},
    {0x65100C, 1, {{{"MODBUS", 0}, {"Tavro RS232", 1}, {}, {}}}, 2},
}};

// Type codes given to the od_table entries: 16-bit for baud rate and stop bits, 8-bit for
// protocol.
constexpr std::uint8_t type_i8 = 11;
constexpr std::uint8_t type_i16 = 12;

}  // namespace

Rs485Page::Rs485Page(PageWriter& writer, PolledControl& baud_rate, PolledControl& stop_bits,
                     PolledControl& protocol)
    : PolledPage(QStringLiteral("RS485"), QString::fromUtf8("RS485配置/RS485 Set"),
                 QString::fromLatin1(key_file_name), writer, false) {
    const OdUnit dec{QStringLiteral("DEC"), QStringLiteral("[DEC]N*1")};
    od_table() = {{&baud_rate, type_i16, dec, -1},
                  {&stop_bits, type_i16, dec, -1},
                  {&protocol, type_i8, dec, -1}};
}

void Rs485Page::unload() {
    // Selecting -1 leaves every box without a shown item.
    for (int ix = 0; ix < entries; ++ix) select(ix, -1);
}

QStringList Rs485Page::items(int ix) {
    QStringList out;
    // An entry outside 0..entries-1 gives an empty list; only count items are listed, so stop bits
    // gives two.
    if (ix < 0 || ix >= entries) return out;
    const Rs485Table& t = tables[static_cast<std::size_t>(ix)];
    for (int i = 0; i < t.count; ++i) out << QString::fromLatin1(t.items[i].text);
    return out;
}

QString Rs485Page::caption() {
    return lang_text(QString::fromUtf8("RS485配置"), QStringLiteral("RS485 Set"));
}

QString Rs485Page::row_label(int row) {
    static const char* const zh[] = {"波特率", "数据位", "奇偶校验", "停止位", "协议"};
    static const char* const en[] = {"Baud Rate", "Data Bit", "Parity Check", "Stop Bit",
                                     "Protocal"};
    // Rows 1 to 5 include the fixed data-bit and parity rows; any other row gives an empty string.
    if (row < 1 || row > 5) return {};
    return lang_text(QString::fromUtf8(zh[row - 1]), QString::fromLatin1(en[row - 1]));
}

std::int32_t Rs485Page::object_of(int ix) {
    // 0 for an entry outside the tables.
    return ix >= 0 && ix < entries ? tables[static_cast<std::size_t>(ix)].key : 0;
}

int Rs485Page::bytes_of(int ix) {
    return ix >= 0 && ix < entries ? tables[static_cast<std::size_t>(ix)].bytes : 0;
}

std::optional<std::int32_t> Rs485Page::value_of(int ix, int index) {
    if (ix < 0 || ix >= entries) return std::nullopt;
    const Rs485Table& t = tables[static_cast<std::size_t>(ix)];
    if (index < 0 || index >= t.count) return std::nullopt;
    return t.items[static_cast<std::size_t>(index)].value;
}

bool Rs485Page::entry_chosen(int ix, int index) {
    if (ix < 0 || ix >= entries) return false;
    // The pick is noted before the write, so last_pick follows even when the index has no value or
    // the write fails. E.g. baud index 3 writes 90 as 2 bytes to the object of entry 0.
    note_pick(ix, index);
    // The writes go to the fixed objects, whatever the key file lists.
    const std::optional<std::int32_t> v = value_of(ix, index);
    return v && write_object(object_of(ix), bytes_of(ix), *v);
}

void Rs485Page::show_value(std::int32_t DATA, int ix) {
    const PolledEntry& e = entry(ix);
    if (!e.control) return;
    // A box whose shown item is not the last pick is left to the user.
    if (e.control->list_index() != e.last_pick) return;
    const Rs485Table& t = tables[static_cast<std::size_t>(ix)];
    // The first item holding DATA is selected; a value in no item leaves the box unchanged.
    for (int i = 0; i < t.count; ++i)
        if (t.items[static_cast<std::size_t>(i)].value == DATA) {
            select(ix, i);
            return;
        }
}

}  // namespace tavro
