/*
 * Keeps the Homing2 window's logic apart from its widgets. The constructor binds the nine controls
 * to polled entries; the composer and the typed method box yield method numbers, whose picture and
 * description are read from the HomingPics folder under the program folder. Parameter text passes
 * through each entry's unit formula to a raw value, which is range-checked against the entry's
 * byte width and then written. Every refusal goes through msg_box under the notice title. The two
 * lists record their picked index with note_pick before any write, so load must reset those picks.
 */
#include "setup/homing_page.h"

#include <QStringDecoder>
#include <array>

#include "dictionary/units.h"
#include "pages/page_editing.h"
#include "platform/gbk_codec.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"

namespace tavro {
namespace {

// Data type codes in the entry table, by width: the 4-byte entries use type_i32, the 2-byte
// current uses type_i16 and the 1-byte entries use type_i8.
constexpr std::uint8_t type_i8 = 11;
constexpr std::uint8_t type_i16 = 12;
constexpr std::uint8_t type_i32 = 14;

const QString dec_line = QStringLiteral("[DEC]N*1");

struct ParamUnits {
    const char* unit;
    const char* display;  // display line
    const char* entry;    // entry line
};

// Entries 0 to 6; the combo boxes (7, 8) show list indices.
const std::array<ParamUnits, 7> param_units = {{
    {"DEC", "[DEC]N*1", ""},
    {"DEC", "[DEC]N*1", nullptr},
    {"rpm", "[DEC rpm]N*1875/512/[64100320]", "[rpm DEC]N/1875*512*[64100320]"},
    {"rpm", "[DEC rpm]N*1875/512/[64100320]", "[rpm DEC]N/1875*512*[64100320]"},
    {"DEC", "[DEC]N*1", nullptr},
    {"rps/s", "[DEC rps/s]N*1000*4000/65536/[64100320]", "[rps/s DEC]N/1000/4000*65536*[64100320]"},
    {"Ap", "[DEC Ap]N/2048*[65100310]/10", "[Ap DEC]N*2048/[65100310]*10"},
}};

// Write widths in entry order. Entry 1 has 0 because it is display-only; only the current (entry
// 6) is 2 bytes wide.
constexpr std::array<int, HomingPage::entries> entry_bytes = {4, 0, 4, 4, 1, 4, 2, 1, 1};

QString not_known_text() {
    return lang_text(QString::fromUtf8("驱动器参考值尚未读取，无法换算!"),
                     QStringLiteral("The drive's reference values are not read yet; the value "
                                    "cannot be converted."));
}

// Both bounds are printed without decimals.
QString out_of_range_text(double low, double high) {
    return lang_text(QString::fromUtf8("数值超出范围：换算后须在 %1 至 %2 之间!"),
                     QStringLiteral("Value out of range: after conversion it must lie from %1 "
                                    "to %2."))
        .arg(low, 0, 'f', 0)
        .arg(high, 0, 'f', 0);
}

// Far above any method picture or description; a larger file is no help file.
constexpr qint64 largest_help_file_bytes = 16 * 1024 * 1024;

// A description file in UTF-8, or in GBK as older installations keep them.
std::optional<QString> read_description(const QString& path) {
    const ProgramFile f = read_program_file(path, largest_help_file_bytes);
    if (!f.ok()) return std::nullopt;
    // The whole file is decoded again as GBK as soon as any byte is invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(f.data);
    if (utf8.hasError()) text = gbk_decode(f.data);
    return text;
}

}  // namespace

HomingPage::HomingPage(PageWriter& writer, const Controls& c)
    : PolledPage(QStringLiteral("Homing2"), QString::fromUtf8("原点定义/Homing Definition"),
                 QString::fromLatin1(key_file_name), writer, true) {
    // Builds an entry's unit from the unit name and display formula of param_units.
    auto unit = [](int ix) {
        return OdUnit{QString::fromLatin1(param_units[ix].unit),
                      QString::fromLatin1(param_units[ix].display)};
    };
    const OdUnit none;
    od_table() = {
        {&c.offset, type_i32, unit(0), -1},         {&c.actual_method, type_i8, unit(1), -1},
        {&c.back_speed, type_i32, unit(2), -1},     {&c.speed, type_i32, unit(3), -1},
        {&c.power_on_homing, type_i8, unit(4), -1}, {&c.acceleration, type_i32, unit(5), -1},
        {&c.current, type_i16, unit(6), -1},        {&c.offset_method, type_i8, none, 0},
        {&c.blind_zone, type_i8, none, 0},
    };
}

bool HomingPage::load() {
    // The picks are reset before load_keys, matching the window, which selects item 0 of the
    // offset method list without writing.
    note_pick(7, 0);
    note_pick(8, 0);
    choice = HomingChoice{};
    return load_keys();
}

// Valid even when the choice is incomplete and gives 0; the box then shows "0" and the description
// box shows only the heading.
MethodEntry HomingPage::method_chosen() const {
    const int m = homing_method(choice);
    return {true, QString::number(m), show_method_help(m), false};
}

HomingHelp HomingPage::show_method_help(int m) const {
    HomingHelp help;
    const QString folder = program_folder() + u'/' + homing_pics_folder + u'/';
    const QString picture = homing_picture_name(m, cur_lang);
    if (!picture.isEmpty()) {
        const ProgramFile f = read_program_file(folder + picture, largest_help_file_bytes);
        // A missing or unreadable picture leaves shown false, so neither the picture nor the
        // description changes.
        if (!f.ok()) return help;
        help.picture = folder + picture;
        help.picture_data = f.data;
    }
    help.shown = true;
    const QString heading = description_heading() + QStringLiteral("\r\n");
    if (m == 0) {
        help.description = heading;
        return help;
    }
    const QString name = homing_description_name(m, cur_lang);
    // Invalid numbers reach this line with shown true and an empty picture, which clears the
    // picture but keeps the description.
    if (name.isEmpty()) return help;
    // An unreadable description leaves the description box as it was.
    if (const auto text = read_description(folder + name)) help.description = heading + *text;
    return help;
}

std::optional<int> HomingPage::typed_method(const QString& text) const {
    const std::optional<std::int16_t> m = to_int16(val(text.toStdString()));
    // Text that gives no 16-bit value is treated as wrong input by both callers.
    if (!m) return std::nullopt;
    return *m;
}

MethodEntry HomingPage::method_typed(const QString& text) const {
    const std::optional<int> m = typed_method(text);
    if (!m || !valid_homing_method(*m)) {
        msg_box(wrong_input_text(), notice_title());
        // The method box is reset to "0" after the message.
        return {false, QStringLiteral("0"), {}, false};
    }
    return {true, text, show_method_help(*m), false};
}

MethodEntry HomingPage::write_down(const QString& text) {
    // Checked as Enter checks it: an invalid method never reaches the drive.
    const std::optional<int> m = typed_method(text);
    if (!m || !valid_homing_method(*m)) {
        msg_box(wrong_input_text(), notice_title());
        return {false, QStringLiteral("0"), {}, false};
    }
    // Every valid method lies from -21 to 35, so it fits the single signed byte written here.
    return {true, text, {}, write_object(method_object, 1, *m)};
}

ParamEntry HomingPage::param_enter(int ix, const QString& text) {
    // Entries 1 and 4 and indices outside 0 to 6 have no text box to convert, so nothing is
    // reported.
    if (ix < 0 || ix > 6 || ix == 1 || ix == 4) return ParamEntry::not_sent;
    const ParamUnits& u = param_units[static_cast<std::size_t>(ix)];
    const Calc<double> raw =
        display_to_raw(text, QString::fromLatin1(u.unit), QString::fromLatin1(u.entry));
    // The checks run in this order: unknown reference values, then a zero reference, which lists
    // the zero references in the message, then any other conversion fault.
    if (raw.error == CalcError::unknown_reference) {
        msg_box(not_known_text(), notice_title());
        return ParamEntry::refused;
    }
    if (raw.error == CalcError::division_by_zero) {
        msg_box(zero_reference_text(entry_zero_references(QString::fromLatin1(u.unit),
                                                          QString::fromLatin1(u.entry))),
                notice_title());
        return ParamEntry::refused;
    }
    if (!raw.ok()) {
        msg_box(wrong_input_text(), notice_title());
        return ParamEntry::refused;
    }
    const int bytes = entry_bytes[static_cast<std::size_t>(ix)];
    // The current object holds 16 bits: a value that does not fit is refused, never cut.
    const bool fits =
        bytes == 2 ? to_int16(raw.value).has_value() : to_int32(raw.value).has_value();
    if (!fits) {
        msg_box(bytes == 2 ? out_of_range_text(-32768, 32767)
                           : out_of_range_text(-2147483648.0, 2147483647.0),
                notice_title());
        return ParamEntry::refused;
    }
    // A failed write reports nothing, and the box keeps its text.
    return write_entry(ix, bytes, raw.value) ? ParamEntry::written : ParamEntry::not_sent;
}

bool HomingPage::power_on_homing_toggled(bool checked) {
    return write_entry(4, 1, checked ? 1 : 0);
}

bool HomingPage::offset_method_chosen(int index) {
    if (index < 0) return false;
    note_pick(7, index);
    // Item 0 writes 0 and any other item writes 1.
    return write_entry(7, 1, index == 0 ? 0 : 1);
}

bool HomingPage::blind_zone_chosen(int index) {
    if (index < 0) return false;
    note_pick(8, index);
    // The pick is recorded even for an index above 2, though nothing is written.
    if (index > 2) return false;
    return write_entry(8, 1, index);
}

bool HomingPage::method_key_accepted(QChar key) {
    // The position of "-" is not checked; the number's parse on Enter decides.
    return key == u'\b' || key == u'-' || (key >= u'0' && key <= u'9');
}

bool HomingPage::param_key_accepted(QChar key, const QString& text) {
    // A second "." is refused, whatever the other keys in the box.
    if (key == u'.') return !text.contains(u'.');
    return method_key_accepted(key);
}

QStringList HomingPage::offset_method_items() {
    if (cur_lang == 0)
        return {QString::fromUtf8("0:运行到 原点-偏移"), QString::fromUtf8("1:运行到触发位置")};
    return {QStringLiteral("0:Run to Home -Offset"), QStringLiteral("1:Run to Trig position")};
}

QStringList HomingPage::blind_zone_items() {
    return {QStringLiteral("0:0 Rev"), QStringLiteral("1:0.25 Rev"), QStringLiteral("2:0.5 Rev")};
}

QString HomingPage::description_heading() {
    return lang_text(QString::fromUtf8("描述:"), QStringLiteral("Description:"));
}

QString HomingPage::unit_label(int ix) {
    // Empty for the display-only entry 1, the tick entry 4 and the list entries 7 and 8.
    if (ix < 0 || ix > 6 || ix == 1 || ix == 4) return {};
    return QString::fromLatin1(param_units[static_cast<std::size_t>(ix)].unit);
}

QString HomingPage::wrong_input_text() {
    return lang_text(QString::fromUtf8("错误的输入!"), QStringLiteral("Wrong Input"));
}

QString HomingPage::notice_title() {
    return spaced_notice_title();
}

int HomingPage::write_bytes(int ix) {
    // Any index outside the nine entries gives 0.
    return ix >= 0 && ix < entries ? entry_bytes[static_cast<std::size_t>(ix)] : 0;
}

}  // namespace tavro
