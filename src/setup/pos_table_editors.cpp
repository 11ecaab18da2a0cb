/*
 * Decides, per editor and column, which keys reach an editor and whether its text is accepted,
 * together with the text to store. store_edit runs that check, writes the accepted text into the
 * PosTable and triggers the follow-up the column needs: a bit-field refresh, a CTL Reg rebuild or
 * the table's change callback. The file import reuses check_edit, so these rules are also the
 * rules for .pft fields.
 */
#include "setup/pos_table_editors.h"

#include <cmath>

#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "setup/pos_table.h"

namespace tavro {
namespace {
constexpr double int32_low = -2147483648.0;
constexpr double int32_end = 2147483648.0;

struct WholeRange {
    int low;
    int high;
};

// Field ranges of the bit-field row.
constexpr WholeRange field_range(int field) {
    // Fields 8 and 9 are two bits wide but accept only 0 to 2; the value 3, which has no name, is
    // refused.
    return field == 0 ? WholeRange{0, 31} : field <= 7 ? WholeRange{0, 1} : WholeRange{0, 2};
}

EditCheck number_in_int32(const QString& text) {
    const std::string s = text.toStdString();
    if (!is_single_number(s)) return {};
    const double v = val(s);
    // The range is written as a negated test so that NaN, which fails every comparison, is refused
    // too.
    if (!(v >= int32_low && v < int32_end)) return {};
    return {true, text};
}

EditCheck whole_in(const QString& text, WholeRange range) {
    const std::string s = text.toStdString();
    if (!is_single_number(s)) return {};
    const double v = val(s);
    if (v != std::floor(v) || v < range.low || v > range.high) return {};
    // The stored text is the plain integer, so "7.0" becomes "7"; only number_in_int32 stores the
    // text as typed.
    return {true, QString::number(static_cast<int>(v))};
}
}  // namespace

bool editor_key_accepted(PosEditor editor, int column, QChar key, const QString& text) {
    const bool ctl = editor == PosEditor::segment && column == PosTable::col_ctl;
    const char16_t k = key.unicode();
    // Key 8 is backspace; it and the digits pass in every editor.
    if (k == 8 || (k >= '0' && k <= '9')) return true;
    if ((k >= 'A' && k <= 'F') || (k >= 'a' && k <= 'f')) return ctl;
    if (ctl) return false;
    // A minus sign passes at any position; a misplaced one is caught by check_edit on Enter.
    if (k == '-') return true;
    if (k == '.') return !text.contains(QLatin1Char('.'));
    return false;
}

EditCheck check_edit(PosEditor editor, int column, const QString& text) {
    switch (editor) {
        case PosEditor::segment:
            switch (column) {
                case PosTable::col_pos:
                case PosTable::col_speed:
                    return number_in_int32(text);
                case PosTable::col_delay:
                case PosTable::col_loops:
                    return whole_in(text, {0, 65535});
                case PosTable::col_acc:
                case PosTable::col_dec:
                    return whole_in(text, {0, 7});
                case PosTable::col_ctl:
                    if (const auto reg = parse_ctl_reg(text)) return {true, ctl_reg_text(*reg)};
                    return {};
                default:
                    return {};
            }
        case PosEditor::bit_field:
            // Here the column is the field number, 0 to 9.
            if (column < 0 || column >= ctl_field_count) return {};
            return whole_in(text, field_range(column));
        case PosEditor::pair:
            if (column != PosTable::pair_acc && column != PosTable::pair_dec) return {};
            return number_in_int32(text);
    }
    return {};
}

PosEditResult store_edit(PosTable& table, PosEditor editor, int column, const QString& text,
                         int pair_row) {
    const EditCheck check = check_edit(editor, column, text);
    if (!check.accepted) return PosEditResult::refused;
    bool changed = false;
    const int row = table.selected_row();
    switch (editor) {
        case PosEditor::segment:
            // changed is decided before the store, and the store happens even when the text is the
            // same.
            changed = table.seg(row, column) != check.stored;
            table.set_seg(row, column, check.stored);
            // A CTL Reg edit refreshes the selected segment so that the bit-field row follows the
            // new word; other columns only call the change callback, and only when one is set.
            if (column == PosTable::col_ctl)
                table.refresh_selected();
            else if (table.changed)
                table.changed();
            break;
        case PosEditor::bit_field:
            changed = table.field(column) != check.stored;
            table.set_field(column, check.stored);
            // Recomposes the selected segment's CTL Reg from the fields after every accepted field
            // edit.
            table.build_ctl_reg();
            break;
        case PosEditor::pair:
            // Row 0 and rows past the grid are refused, though only after the text has passed its
            // check.
            if (pair_row < 1 || pair_row >= PosTable::pair_rows) return PosEditResult::refused;
            changed = table.pair(pair_row, column) != check.stored;
            table.set_pair(pair_row, column, check.stored);
            if (table.changed) table.changed();
            break;
    }
    return changed ? PosEditResult::changed : PosEditResult::unchanged;
}

QString wrong_setting_text() {
    return lang_text(QString::fromUtf8("输入错误!"), "Wrong Setting!");
}

QString wrong_setting_title() {
    return spaced_notice_title();
}

}  // namespace tavro
