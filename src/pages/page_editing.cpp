/*
 * Turns grid cells into editor plans and user input into drive writes. plan_cell_editor chooses
 * the editor from the row's type, back colour and ValueList columns, and records a CellBinding of
 * row, column and Index text. Each commit (commit_text_edit, pick_value_item, commit_list_text)
 * checks the following, in order: the binding still matches the grid, the row is editable, and the
 * port is open. It then converts the input to a raw number and writes it, and only after
 * PageWriter::write succeeds does it update the Value cell through set_value, which keeps that raw
 * number. pick_unit changes only the Unit cell and reshows the value from the kept raw number.
 * Typed keys and pasted text pass the same character filter.
 */
#include "pages/page_editing.h"

#include <array>
#include <cmath>

#include "dictionary/units.h"
#include "link/drive_link.h"
#include "link/sdo_frame.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "pages/page_window_size.h"
#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {

// Row 0 is the title row and is never editable. The read-only back colour marks an unwritable
// object, and only rows whose Type passes is_integer_type qualify, so String rows and rows with an
// empty Type are refused.
bool value_editable(const PageGrid& grid, int row) {
    return row > 0 && row < grid.Rows() &&
           grid.CellBackColor(row, col_value) != readonly_back_color &&
           is_integer_type(grid.TextMatrix(row, col_type));
}

// NaN and infinities fail the isfinite test. Both bounds are inclusive: 2147483647.0 passes and
// 2147483648.0 does not. A fraction inside the range, such as 12.5, also passes.
bool in_int32(double v) {
    return std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0;
}

// A non-integer Type gives nullopt, which the commits report as refused_row. Otherwise the address
// is built from the row's key and the size code of its type.
std::optional<std::int32_t> write_address(const PageGrid& grid, int row) {
    const QString type = grid.TextMatrix(row, col_type);
    if (!is_integer_type(type)) return std::nullopt;
    return object_address(row_key(grid, row), size_code_of(type));
}

}  // namespace

// `port_is_open` may be empty; closed() then asks the link itself.
PageWriter::PageWriter(DriveLink& link, std::function<bool()> port_is_open)
    : link_(link), port_is_open_(std::move(port_is_open)) {}

bool PageWriter::closed() const {
    // When a callback was given, it alone decides and the link's own port state is not consulted.
    return port_is_open_ ? !port_is_open_() : !link_.port_open();
}

bool PageWriter::write(std::int32_t address, double value) {
    // This repeats the port check, so a caller that skipped closed() still sends nothing.
    if (closed()) return false;
    return link_.sendata2(address, value, 0);
}

EditorPlan plan_cell_editor(const PageGrid& grid, int row, int col, std::uint8_t lang) {
    EditorPlan plan;
    // The default plan has kind none and an invalid binding (row 0), so the title row and rows
    // past the end open nothing. Any other row gets a binding even when its kind stays none.
    if (row <= 0 || row >= grid.Rows()) return plan;
    plan.binding = {row, col, grid.TextMatrix(row, col_index)};
    const QString cell = grid.TextMatrix(row, col);
    if (col == col_value) {
        if (!value_editable(grid, row)) return plan;
        // The test looks for a '1' character anywhere in the English ValueList text.
        if (!grid.TextMatrix(row, col_list_en).contains(u'1')) {
            plan.kind = CellEditor::text_box;
            plan.text = cell;
            return plan;
        }
        plan.kind = CellEditor::value_list;
        // lang 0 takes the Chinese list; any other value takes the English one.
        const QString list = grid.TextMatrix(row, lang == 0 ? col_list_cn : col_list_en);
        // The part before the first '|' is dropped. For example, "X|0:Off|1:On" gives the items
        // "0:Off" and "1:On".
        plan.items = list.split(u'|').mid(1);
        // The loop never breaks, so the last matching item wins. The ':' must follow the cell
        // text, so a cell "1" matches "1:On" but not "10:Fast". An empty cell leaves current at
        // -1.
        if (!cell.isEmpty())
            for (int i = 0; i < plan.items.size(); ++i)
                if (plan.items[i].startsWith(cell + u':')) plan.current = i;
        return plan;
    }
    if (col == col_unit) {
        // The unit list opens on every data row, including read-only and String rows.
        plan.kind = CellEditor::unit_list;
        plan.items = unit_list(row_unit_text(grid, row));
        // indexOf gives -1 when the cell's text is not among the units, so nothing is preselected.
        plan.current = static_cast<int>(plan.items.indexOf(cell));
        return plan;
    }
    return plan;
}

bool binding_current(const PageGrid& grid, const CellBinding& b) {
    // Only the Index text is compared. If rows move and the bound row number then holds a row of
    // the same object, the binding still counts as current.
    return b.valid() && b.row < grid.Rows() && grid.TextMatrix(b.row, col_index) == b.index_text;
}

bool editor_accepts_key(QChar key, const QString& unit, const QString& text) {
    const char16_t k = key.unicode();
    // '.' is tested before the unit, so one dot is allowed under every unit, HEX and ASCII
    // included.
    if (k == u'.') return !text.contains(u'.');
    // Backspace, Ctrl+C, Ctrl+V and '-' pass under every unit, with no limit on how many.
    if (k == 8 || k == 3 || k == 22 || k == u'-') return true;
    const bool digit = k >= u'0' && k <= u'9';
    // Only ASCII letters and digits count, so other characters are refused under every unit.
    const bool letter = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z');
    if (!digit && !letter) return false;
    if (unit == u"ASCII") return true;
    if (unit == u"HEX") return digit || (k >= u'A' && k <= u'F') || (k >= u'a' && k <= u'f');
    return digit;
}

QString filter_editor_text(const QString& text, const QString& unit) {
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 32 && editor_accepts_key(c, unit, out)) out += c;
    return out;
}

EditResult commit_text_edit(PageGrid& grid, const CellBinding& b, const QString& text,
                            PageWriter& writer) {
    // A stale binding is reported before a closed port, so refused_row wins when both hold.
    if (!binding_current(grid, b) || b.col != col_value || !value_editable(grid, b.row))
        return EditResult::refused_row;
    if (writer.closed()) return EditResult::refused_closed;
    const Calc<double> raw =
        display_to_raw(text, grid.TextMatrix(b.row, col_unit), row_unit_text(grid, b.row));
    // Division by zero is tested before the general failure so that the caller can name the zero
    // reference values.
    if (raw.error == CalcError::division_by_zero) return EditResult::refused_zero_reference;
    if (!raw.ok() || !in_int32(raw.value)) return EditResult::refused_value;
    const auto address = write_address(grid, b.row);
    if (!address) return EditResult::refused_row;
    if (!writer.write(*address, raw.value)) return EditResult::refused_closed;
    // The typed text is stored, not a reformatted number, together with the raw value that was
    // sent.
    grid.set_value(b.row, text, raw.value);
    return EditResult::written;
}

// When the list is empty, the message blames the formula itself.
QString zero_reference_text(const std::vector<RefToken>& zero) {
    if (zero.empty())
        return lang_text(QString::fromUtf8("单位公式除以零，无法换算!"),
                         QStringLiteral("The unit formula divides by zero: the value cannot be "
                                        "converted."));
    QStringList keys;
    for (RefToken t : zero) {
        const auto key = static_cast<std::uint32_t>(ref_token_key(t));
        // The key is split into the bits above the low byte (four hex digits) and the low byte
        // (two hex digits). For example, 0x123401 gives "1234:01".
        keys << QString::fromStdString(hex_text(key >> 8, 4) + ":" + hex_text(key & 0xFF, 2));
    }
    const QString list = keys.join(QStringLiteral(", "));
    // The Chinese wording is the same for one value or several; only the English wording changes
    // to the plural.
    if (zero.size() == 1)
        return lang_text(QString::fromUtf8("驱动器参考值 %1 为 0，无法换算!"),
                         QStringLiteral("The drive's reference value %1 is 0: the value cannot "
                                        "be converted."))
            .arg(list);
    return lang_text(QString::fromUtf8("驱动器参考值 %1 为 0，无法换算!"),
                     QStringLiteral("The drive's reference values %1 are 0: the value cannot be "
                                    "converted."))
        .arg(list);
}

std::vector<RefToken> row_zero_references(const PageGrid& grid, const CellBinding& b) {
    // A stale binding gives an empty list, so zero_reference_text then reports the formula.
    if (!binding_current(grid, b)) return {};
    return entry_zero_references(grid.TextMatrix(b.row, col_unit), row_unit_text(grid, b.row));
}

std::optional<double> value_item_value(const QString& item, const QString& unit) {
    const QString part = item.section(u':', 0, 0);
    if (part.trimmed().isEmpty()) return std::nullopt;
    // Parsing stops at the first non-hex character, and a leading space gives no digit at all,
    // hence nullopt. Going past 32 bits returns nullopt at once, whatever the number of digits.
    if (unit == u"HEX") {
        std::uint64_t v = 0;
        bool any = false;
        for (QChar c : part) {
            const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
            if (d < 0) break;
            any = true;
            v = v * 16 + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        if (!any) return std::nullopt;
        // Up to FFFF the value is read as signed 16-bit: "FFFF" gives -1 and "8000" gives -32768.
        // Above that it is read as signed 32-bit: "10000" gives 65536 and "FFFFFFFF" gives -1.
        if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(v));
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    }
    const double v = val(part.toStdString());
    // The range is tested on the value rounded half to even, but the unrounded value is what gets
    // returned and written.
    if (!std::isfinite(v) || round_half_even(v) < -2147483648.0 ||
        round_half_even(v) > 2147483647.0)
        return std::nullopt;
    return v;
}

EditResult pick_value_item(PageGrid& grid, const CellBinding& b, const QString& item,
                           PageWriter& writer) {
    // The checks come in the same order as in commit_text_edit.
    if (!binding_current(grid, b) || b.col != col_value || !value_editable(grid, b.row))
        return EditResult::refused_row;
    if (writer.closed()) return EditResult::refused_closed;
    const auto value = value_item_value(item, grid.TextMatrix(b.row, col_unit));
    if (!value) return EditResult::refused_value;
    const auto address = write_address(grid, b.row);
    if (!address) return EditResult::refused_row;
    if (!writer.write(*address, *value)) return EditResult::refused_closed;
    // An empty Value cell stays empty even after a successful write.
    if (!grid.TextMatrix(b.row, col_value).isEmpty()) grid.set_value(b.row, item, *value);
    return EditResult::written;
}

EditResult commit_list_text(PageGrid& grid, const CellBinding& b, const QString& text,
                            const QStringList& items, PageWriter& writer) {
    // Empty text is tested before the binding, so it never gives refused_row.
    if (text.isEmpty()) return EditResult::nothing_chosen;
    if (items.contains(text)) return pick_value_item(grid, b, text, writer);
    // Typing after an item's text leaves a mixture that means no value the user saw.
    if (filter_editor_text(text, grid.TextMatrix(b.row, col_unit)) != text)
        return EditResult::refused_value;
    return commit_text_edit(grid, b, text, writer);
}

void pick_unit(PageGrid& grid, const CellBinding& b, const QString& unit) {
    if (!binding_current(grid, b) || b.col != col_unit) return;
    // Writing the Unit column leaves the stored raw number in place.
    grid.set_TextMatrix(b.row, col_unit, unit);
    // A row read once per refresh would otherwise show the old unit's number until the next
    // refresh, and an Enter would convert that number with the new unit.
    const std::optional<double> raw = grid.raw_value(b.row);
    if (!raw) return;
    const Calc<QString> shown = raw_to_display(*raw, unit, row_unit_text(grid, b.row),
                                               type_code_of(grid.TextMatrix(b.row, col_type)));
    // set_value rewrites the text, which drops the raw number, and then stores it again. A value
    // that cannot be converted still keeps its raw number, so a later change of unit can show it.
    grid.set_value(b.row, shown.ok() ? shown.value : not_convertible_text, *raw);
}

std::array<int, 6> page_column_widths(int width) {
    std::array<int, 6> w{};
    // Only as many entries as page_column_shares holds are filled; any others stay 0. For a width
    // of 1000, a share of 5 gives 250 and a share of 7 gives 350.
    for (std::size_t i = 0; i < page_column_shares.size(); ++i)
        w[i] = static_cast<int>(round_half_even(width * page_column_shares[i] / 20.0));
    return w;
}

}  // namespace tavro
