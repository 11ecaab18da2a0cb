#pragma once
// The position table of the window PosFlow without its widgets: the segment grid (33 × 11: row 0
// the headings, row r segment r - 1), the acc/dec grid (9 × 3: row r pair r - 1), the bit-field
// row of the selected segment, the selection, copy and paste of rows, Clear Table, the language,
// and the polled values (current segment and remaining loops). The window draws these texts and
// forwards presses, picks and editor results; it redraws on `changed`.
//
// The selected segment owns the bit-field row: field edits and list picks always go to it,
// wherever the grid's current cell moved (scrolling, wheel, arrow keys, a language switch).
//
// Threading: user-interface thread only; the bulk activity writes cells between events.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "setup/pos_table_ctl_reg.h"

namespace tavro {

class PosTable {
  public:
    static constexpr int segment_count = 32;
    static constexpr int pair_count = 8;
    static constexpr int seg_rows = segment_count + 1;
    static constexpr int seg_cols = 11;
    static constexpr int pair_rows = pair_count + 1;
    static constexpr int pair_cols = 3;

    // Columns of the segment grid.
    enum SegCol {
        col_idx = 0,
        col_mode = 1,
        col_start = 2,
        col_pos = 3,
        col_speed = 4,
        col_delay = 5,
        col_acc = 6,
        col_dec = 7,
        col_ctl = 8,
        col_loops = 9,
        col_rest = 10,
    };
    // Columns of the acc/dec grid.
    enum PairCol { pair_idx = 0, pair_acc = 1, pair_dec = 2 };

    // What a press on the segment grid opens.
    enum class Press { nothing, mode_list, start_list, editor, popup };

    // The window's load: headings, numbers, a cleared table and segment 0 selected.
    PosTable();

    QString seg(int row, int col) const { return seg_[row][col]; }
    void set_seg(int row, int col, const QString& text) { seg_[row][col] = text; }
    QString pair(int row, int col) const { return pair_[row][col]; }
    void set_pair(int row, int col, const QString& text) { pair_[row][col] = text; }
    QString field(int i) const { return fields_[i]; }
    void set_field(int i, const QString& text) { fields_[i] = text; }
    // Row 0 of the bit-field grid: "CTL Reg of index:" or "控制寄存器:" and the selected segment.
    QString bit_caption() const;
    // Headings and field titles in cur_lang (row 0 of the grids holds no texts of its own).
    static QString field_title(int i);
    static QString seg_heading(int col);
    static QString pair_heading(int col);

    int selected_row() const { return selected_row_; }
    // A press at (row, col) of the segment grid; left or another button. Row 0 and column 0
    // open nothing. A second left press on the selected row opens the column's list or editor;
    // a left press on another row selects it and fills the bit-field row from its CTL Reg; a
    // right press notes the row for Copy Row / Paste Row and opens the popup.
    Press press_segment(int row, int col, bool left_button);

    // The MODE or start-condition list picked item `index` for the selected segment.
    void pick_mode(int index);
    void pick_start(int index);

    // update_CTL_REG: the bit-field row, MODE and StartCond. of `row` follow `reg`.
    void update_CTL_REG(int row, std::uint16_t reg);
    // The same for the selected row from its own CTL Reg cell.
    void refresh_selected();
    // build_ctl_reg: the selected segment's CTL Reg, MODE and StartCond. follow the bit fields.
    void build_ctl_reg();
    // clear_table (Clear Table).
    void clear_table();

    // Copy Row and Paste Row on the row of the last right press (columns 1 to 9).
    bool can_paste() const { return copyflag_; }
    void copy_row();
    void paste_row();

    // change_my_language: start-condition names in the MODE cells follow cur_lang.
    void change_my_language();

    // A value the window's polled page (PosFlowPage) read: entry 0 the current segment
    // (current_index), entries 1..32 the remaining loops of segments 0..31.
    void set_ods(double DATA, int ix);
    QString current_index() const { return current_index_; }

    std::function<void()> changed;

  private:
    void notify() const {
        if (changed) changed();
    }

    std::array<std::array<QString, seg_cols>, seg_rows> seg_;
    std::array<std::array<QString, pair_cols>, pair_rows> pair_;
    std::array<QString, ctl_field_count> fields_;
    int selected_row_ = 1;
    int copy_temprow_ = 1;
    bool copyflag_ = false;
    std::array<QString, seg_cols - 1> row_copy_;
    QString current_index_ = QStringLiteral("0");
};

}  // namespace tavro
