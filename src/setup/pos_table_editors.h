#pragma once
// The in-place editors of the position table: the segment editor over the segment grid (columns
// 3 to 9), the bit-field editor over the bit-field row (fields 0 to 9), the pair editor over the
// acc/dec grid (columns 1 and 2).
// Each filters the keys typed into it and, on Enter, checks its text against the column's range
// and stores it. Only the model's texts change; nothing is sent to the drive.
//
// Ranges (v the editor's number; "whole" means a single whole number, stored in its plain form,
// so "1.0" is stored as "1"):
//   segment  Pos inc, Speed rpm      a single number, -2147483648 <= v < 2147483648, as typed
//            Delay ms, Loops         whole, 0..65535
//            Acc idx, Dec idx        whole, 0..7
//            CTL Reg                 one to four hexadecimal digits, stored upper-case
//   bit row  next index 0..31, single bits 0..1, MODE and start condition 0..2, whole
//   acc/dec  a single number, -2147483648 <= v < 2147483648, as typed
// A refused text empties the editor, which stays open; the bit-field editor also shows
// "Wrong Setting!" ("输入错误!").
#include <QChar>
#include <QString>

namespace tavro {

class PosTable;

enum class PosEditor { segment, bit_field, pair };

// Whether a typed key reaches the editor; `text` is the editor's text before the key.
bool editor_key_accepted(PosEditor editor, int column, QChar key, const QString& text);

struct EditCheck {
    bool accepted = false;
    QString stored;  // the cell text to store when accepted
};
EditCheck check_edit(PosEditor editor, int column, const QString& text);

enum class PosEditResult {
    refused,    // editor text := "", the editor stays open (message for the bit-field editor)
    unchanged,  // accepted, the cell already held that text
    changed,    // accepted and stored: the read and write status texts are emptied
};
// Enter in an editor over `column` (a field number for the bit-field editor). The segment editor
// edits the selected segment, the acc/dec editor row `pair_row` of its grid. A segment's CTL Reg
// refreshes the bit-field row and a bit field recomposes the CTL Reg, whether or not the text
// changed.
PosEditResult store_edit(PosTable& table, PosEditor editor, int column, const QString& text,
                         int pair_row = 0);

// The bit-field editor's refusal.
QString wrong_setting_text();
QString wrong_setting_title();

}  // namespace tavro
