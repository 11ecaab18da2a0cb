/*
 * Keeps the PosFlow table's cell texts and the selected segment's bit fields in step. A selection
 * or a paste decodes the row's CTL Reg cell into fields_ and its MODE and StartCond. cells. List
 * picks and field edits encode fields_ back into the selected row. Polled values fill
 * current_index_ and the Rest column. Each change ends in notify, so the window redraws through
 * `changed`.
 */
#include "setup/pos_table.h"

#include <cmath>

#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
struct TwoTexts {
    const char* zh;
    const char* en;
};

const TwoTexts seg_headings[PosTable::seg_cols] = {
    {"Idx", "Idx"},         {"模式", "MODE"},         {"触发", "StartCond."},
    {"位置inc", "Pos inc"}, {"速度rpm", "Speed rpm"}, {"延时ms", "Delay ms"},
    {"Acc索引", "Acc idx"}, {"Dec索引", "Dec idx"},   {"控制寄存器", "CTL Reg"},
    {"循环", "Loops"},      {"剩余", "Rest"},
};
const TwoTexts pair_headings[PosTable::pair_cols] = {
    {"", ""}, {"加速度rps/s", "Acc rps/s"}, {"减速度rps/s", "Dec rps/s"}};
const TwoTexts field_titles[ctl_field_count] = {
    {"位0-4:下一个", "Bit0-4:Next Index"},
    {"位5", "Bit5"},
    {"位6", "Bit6"},
    {"位7", "Bit7"},
    {"位8:继续/停止", "Bit8:Next/Stop"},
    {"位9:条件0", "Bit9:Cond 0"},
    {"位10:条件1", "Bit10:Cond 1"},
    {"位11:与/或", "Bit11:And/Or"},
    {"位12-13:模式", "Bit12-13:MODE"},
    {"位14-15:触发", "Bit14-15:StartCond."},
};

QString pick(const TwoTexts& t) {
    return lang_text(QString::fromUtf8(t.zh), QString::fromUtf8(t.en));
}

int field_number(const QString& text) {
    // Rounded half to even, then anything not finite or outside 0 to 0xFFFF counts as 0; for
    // example, 2.5 gives 2 and -3 gives 0.
    const double v = round_half_even(val(text.toStdString()));
    return std::isfinite(v) && v >= 0 && v <= 0xFFFF ? static_cast<int>(v) : 0;
}
}  // namespace

// Only the Idx columns are numbered here; clear_table leaves them alone, so they keep these texts.
PosTable::PosTable() {
    for (int r = 1; r < seg_rows; ++r) seg_[r][col_idx] = QString::number(r - 1);
    for (int r = 1; r < pair_rows; ++r) pair_[r][pair_idx] = QString::number(r - 1);
    clear_table();
    selected_row_ = 1;
    refresh_selected();
}

QString PosTable::bit_caption() const {
    return lang_text(QString::fromUtf8("控制寄存器:"), "CTL Reg of index:") +
           QString::number(selected_row_ - 1);
}

QString PosTable::field_title(int i) {
    return pick(field_titles[i]);
}
QString PosTable::seg_heading(int col) {
    return pick(seg_headings[col]);
}
QString PosTable::pair_heading(int col) {
    return pick(pair_headings[col]);
}

PosTable::Press PosTable::press_segment(int row, int col, bool left_button) {
    if (row < 1 || row >= seg_rows || col < 1 || col >= seg_cols) return Press::nothing;
    // A right press only notes the row for Copy Row and Paste Row; the selection stays where it
    // was.
    if (!left_button) {
        copy_temprow_ = row;
        return Press::popup;
    }
    if (row == selected_row_) {
        if (col == col_mode) return Press::mode_list;
        if (col == col_start) return Press::start_list;
        if (col == col_rest) return Press::nothing;
        return Press::editor;
    }
    selected_row_ = row;
    refresh_selected();
    return Press::nothing;
}

void PosTable::pick_mode(int index) {
    // Field 8 is the MODE field; any index other than 0 or 1, including -1, stores 2.
    fields_[8] = QString::number(index == 0 ? 0 : index == 1 ? 1 : 2);
    build_ctl_reg();
}

void PosTable::pick_start(int index) {
    fields_[9] = QString::number(index == 0 ? 0 : index == 1 ? 1 : 2);
    build_ctl_reg();
}

void PosTable::update_CTL_REG(int row, std::uint16_t reg) {
    const CtlFields f = split_ctl_reg(reg);
    for (int i = 0; i < ctl_field_count; ++i) fields_[i] = QString::number(f[i]);
    // fields_ always follow reg; the MODE and StartCond. cells change only for a row inside the
    // grid.
    if (row >= 1 && row < seg_rows) {
        seg_[row][col_mode] = mode_name(f[8]);
        seg_[row][col_start] = start_name(f[9]);
    }
    notify();
}

void PosTable::refresh_selected() {
    update_CTL_REG(selected_row_, ctl_reg_prefix_value(seg_[selected_row_][col_ctl]));
}

void PosTable::build_ctl_reg() {
    CtlFields f{};
    // Fields are read back from their texts, so a field that does not parse counts as 0 in the
    // composed register.
    for (int i = 0; i < ctl_field_count; ++i) f[i] = field_number(fields_[i]);
    const std::uint16_t reg = compose_ctl_reg(f);
    seg_[selected_row_][col_ctl] = ctl_reg_text(reg);
    seg_[selected_row_][col_mode] = mode_name(f[8]);
    seg_[selected_row_][col_start] = start_name(f[9]);
    notify();
}

void PosTable::clear_table() {
    for (int r = 1; r < seg_rows; ++r) {
        seg_[r][col_mode] = mode_name(0);
        seg_[r][col_start] = start_name(0);
        for (int c = col_pos; c < seg_cols; ++c) seg_[r][c] = QStringLiteral("0");
    }
    for (int r = 1; r < pair_rows; ++r)
        for (int c = pair_acc; c < pair_cols; ++c) pair_[r][c] = QStringLiteral("0");
    for (QString& f : fields_) f = QStringLiteral("0");
    notify();
}

// Texts are copied whole: a long speed or position must not lose its last digits.
void PosTable::copy_row() {
    // Columns 1 to 9 go to row_copy_ slots 0 to 8; Idx and Rest are never copied.
    for (int c = 1; c < seg_cols - 1; ++c) row_copy_[c - 1] = seg_[copy_temprow_][c];
    copyflag_ = true;
}

void PosTable::paste_row() {
    if (!copyflag_ || copy_temprow_ < 1 || copy_temprow_ >= seg_rows) return;
    for (int c = 1; c < seg_cols - 1; ++c) seg_[copy_temprow_][c] = row_copy_[c - 1];
    // Pasting onto the selected row decodes its new CTL Reg, so the bit-field row follows the
    // pasted cell.
    if (copy_temprow_ == selected_row_)
        refresh_selected();
    else
        notify();
}

void PosTable::change_my_language() {
    for (int r = 1; r < seg_rows; ++r) {
        QString& cell = seg_[r][col_start];
        // A cell holding one of the three start names in either form compared is rewritten with
        // start_name(i); any other text stays.
        for (int i = 0; i < 3; ++i)
            if (cell == start_name(i, 0) || cell == start_name(i, 1)) cell = start_name(i);
    }
    notify();
}

void PosTable::set_ods(double DATA, int ix) {
    // The scheduler decodes at most 32 bits; anything else is no value of this page.
    if (!(std::fabs(DATA) <= 4294967295.0)) return;
    // Masked to the page's widths: -1 shows 255 at entry 0, and 70000 shows 4464 in Rest; an entry
    // beyond 32 changes nothing and sends no notify.
    const auto v = static_cast<std::int64_t>(DATA);
    if (ix == 0) {
        current_index_ = QString::number(v & 0xFF);
    } else if (ix >= 1 && ix < seg_rows) {
        seg_[ix][col_rest] = QString::number(v & 0xFFFF);
    } else {
        return;
    }
    notify();
}

}  // namespace tavro
