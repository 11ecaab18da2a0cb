/*
 * Writes and reads the .pft text of a PosTable. pft_text joins each segment row and each acc/dec
 * row with commas. parse_pft splits a file into validated Segment and Pair records plus the
 * numbers of refused lines, without touching the table; apply_pft then stores the records.
 * import_pft chains reading, parsing and applying, and reports failures by message. Fields are
 * checked with check_edit, so what import accepts is what the cell editors would store.
 */
#include "setup/pos_table_file.h"

#include <QStringList>

#include "link/bulk_transfer.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"
#include "platform/save_file.h"
#include "setup/pos_table.h"
#include "setup/pos_table_editors.h"

namespace tavro {
namespace {
// A .pft holds 41 short lines; anything far larger is not one.
constexpr qint64 largest_pft_bytes = 1024 * 1024;
// Field counts of a segment line and of a pair line; a line with any other count is refused.
constexpr int segment_fields = 9;
constexpr int pair_fields = 3;
const QByteArray line_end = "\r\n";

// A whole number within [low, high], as the index fields and Rest hold them.
bool whole_field(const QString& text, int low, int high, QString& out, int* value = nullptr) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    out = QString::number(v);
    if (value) *value = v;
    return true;
}

bool field_ok(PosEditor editor, int column, const QString& text, QString& out) {
    const EditCheck c = check_edit(editor, column, text);
    if (!c.accepted) return false;
    out = c.stored;
    return true;
}

bool parse_segment(const QStringList& f, PftContent::Segment& s) {
    QString idx;
    int i = 0;
    // The file index counts from 0 and the grid row is one more, so index 0 fills row 1; idx is
    // only a scratch output.
    if (!whole_field(f[0], 0, PosTable::segment_count - 1, idx, &i)) return false;
    s.row = i + 1;
    // The && chain stops at the first bad field, so a refused segment line leaves s partly filled,
    // and s is then dropped.
    return field_ok(PosEditor::segment, PosTable::col_pos, f[1], s.pos) &&
           field_ok(PosEditor::segment, PosTable::col_speed, f[2], s.speed) &&
           field_ok(PosEditor::segment, PosTable::col_delay, f[3], s.delay) &&
           field_ok(PosEditor::segment, PosTable::col_acc, f[4], s.acc) &&
           field_ok(PosEditor::segment, PosTable::col_dec, f[5], s.dec) &&
           field_ok(PosEditor::segment, PosTable::col_ctl, f[6], s.ctl) &&
           field_ok(PosEditor::segment, PosTable::col_loops, f[7], s.loops) &&
           whole_field(f[8], 0, 65535, s.rest);
}

bool parse_pair(const QStringList& f, PftContent::Pair& p) {
    QString idx;
    int i = 0;
    if (!whole_field(f[0], 0, PosTable::pair_count - 1, idx, &i)) return false;
    p.row = i + 1;
    return field_ok(PosEditor::pair, PosTable::pair_acc, f[1], p.acc) &&
           field_ok(PosEditor::pair, PosTable::pair_dec, f[2], p.dec);
}

}  // namespace

QByteArray pft_text(const PosTable& t) {
    static constexpr int stored_cols[] = {
        PosTable::col_idx,   PosTable::col_pos,   PosTable::col_speed,
        PosTable::col_delay, PosTable::col_acc,   PosTable::col_dec,
        PosTable::col_ctl,   PosTable::col_loops, PosTable::col_rest};
    QByteArray out;
    // Row 0 is skipped; each later segment row is written in the order of stored_cols, with the
    // index column first.
    for (int r = 1; r < PosTable::seg_rows; ++r) {
        QStringList fields;
        for (int c : stored_cols) fields << t.seg(r, c);
        out += fields.join(QLatin1Char(',')).toUtf8() + line_end;
    }
    // The empty line separates the segment part from the pair part; parse_pft switches parts on
    // it.
    out += line_end;
    for (int r = 1; r < PosTable::pair_rows; ++r) {
        QStringList fields;
        // Every column of the acc/dec grid is written; column 0 is the pair number, which
        // parse_pair reads back as the index.
        for (int c = 0; c < PosTable::pair_cols; ++c) fields << t.pair(r, c);
        out += fields.join(QLatin1Char(',')).toUtf8() + line_end;
    }
    return out;
}

PftContent parse_pft(const QByteArray& bytes) {
    PftContent content;
    QList<QByteArray> lines = bytes.split('\n');
    // Without this, a trailing line end would leave an empty last line, which would count as a
    // separator.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool pair_part = false;
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r')) raw.chop(1);
        // Any empty line, the first or a later one, switches to the pair part for the rest of the
        // file. Empty lines are never reported as bad, but they still count in the line numbering.
        if (raw.isEmpty()) {
            pair_part = true;
            continue;
        }
        QStringList f = QString::fromUtf8(raw).split(QLatin1Char(','));
        // Blanks around each field are dropped before the checks.
        for (QString& field : f) field = field.trimmed();
        bool ok = false;
        if (!pair_part && f.size() == segment_fields) {
            PftContent::Segment s;
            ok = parse_segment(f, s);
            if (ok) content.segments.push_back(s);
        } else if (pair_part && f.size() == pair_fields) {
            PftContent::Pair p;
            ok = parse_pair(f, p);
            if (ok) content.pairs.push_back(p);
        }
        // A line is bad when its field count is wrong for its part or any field fails; n + 1
        // numbers lines from 1, empty lines included.
        if (!ok) content.bad_lines.push_back(n + 1);
    }
    return content;
}

void apply_pft(PosTable& t, const PftContent& content) {
    // Records are applied in file order, so when two lines name the same row, the later one wins.
    for (const auto& s : content.segments) {
        t.set_seg(s.row, PosTable::col_pos, s.pos);
        t.set_seg(s.row, PosTable::col_speed, s.speed);
        t.set_seg(s.row, PosTable::col_delay, s.delay);
        t.set_seg(s.row, PosTable::col_acc, s.acc);
        t.set_seg(s.row, PosTable::col_dec, s.dec);
        t.set_seg(s.row, PosTable::col_ctl, s.ctl);
        t.set_seg(s.row, PosTable::col_loops, s.loops);
        t.set_seg(s.row, PosTable::col_rest, s.rest);
        // s.ctl already passed parse_ctl_reg in parse_segment, so the optional holds a value; MODE
        // and StartCond. are derived here because the file does not store them.
        const CtlFields f = split_ctl_reg(*parse_ctl_reg(s.ctl));
        t.set_seg(s.row, PosTable::col_mode, mode_name(f[8]));
        t.set_seg(s.row, PosTable::col_start, start_name(f[9]));
    }
    for (const auto& p : content.pairs) {
        t.set_pair(p.row, PosTable::pair_acc, p.acc);
        t.set_pair(p.row, PosTable::pair_dec, p.dec);
    }
    // One refresh at the end brings the bit-field row in line with the selected segment.
    t.refresh_selected();
}

bool export_pft(const PosTable& table, const QString& path) {
    const SaveResult saved = save_file(path, pft_text(table));
    if (!saved) {
        msg_box(lang_text(QString::fromUtf8("无法保存文件 %1!"), "Cannot save the file %1!")
                    .arg(file_not_saved(path, saved)),
                spaced_notice_title());
        return false;
    }
    return true;
}

bool import_pft(PosTable& table, const QString& path) {
    const ProgramFile f = read_program_file(path, largest_pft_bytes);
    const QByteArray& bytes = f.data;
    if (!f.ok()) {
        msg_box(
            lang_text(QString::fromUtf8("无法读取文件 %1!"), "Cannot read the file %1!").arg(path),
            spaced_notice_title());
        return false;
    }
    const PftContent content = parse_pft(bytes);
    // When no line is valid, the table is left untouched even though the file was read.
    if (content.segments.empty() && content.pairs.empty()) {
        msg_box(lang_text(QString::fromUtf8("%1 不是位置表文件，未做任何更改!"),
                          "%1 is not a position table file; nothing was changed!")
                    .arg(path),
                spaced_notice_title());
        return false;
    }
    apply_pft(table, content);
    if (!content.bad_lines.empty()) {
        QStringList numbers;
        for (int n : content.bad_lines) numbers << QString::number(n);
        // Both texts take the line list as %1 and the path as %2, whatever order they place them
        // in.
        msg_box(lang_text(QString::fromUtf8("文件 %2 的第 %1 行无效，已跳过。"),
                          "Lines %1 of %2 are not valid and were skipped.")
                    .arg(numbers.join(QStringLiteral(", ")), path),
                spaced_notice_title());
    }
    return true;
}

}  // namespace tavro
