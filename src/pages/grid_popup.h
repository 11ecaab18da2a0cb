#pragma once
// The grid popup menu without the menu: which of its five items a right press offers, and what
// Delete, Help, Copy Row and Paste Row do. The window that is pressed fills a PopupRequest and
// hands it to the GridPopupHost (the main window), which shows the menu and carries out the
// item chosen; the page and row pressed are in popup_page, which Add's object picker reads too.
//
//   source         items                       enabled
//   page grid      Add, Delete, Help           Delete: a data row, not the only one;
//                                              Help: a data row
//   value grid     Add, Delete, Help           Help on its data row; Add and Delete never
//   (the browser's one-row grid of the object shown)
//   segment table  Copy Row, Paste Row         Paste: a row has been copied and the row pressed
//   (the position table)                       is no title row
//
// UI-free; user-interface thread.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavro {

class PageGrid;

enum class PopupSource { page_grid, value_grid, segment_table };

// The position table's segment grid as Copy Row and Paste Row reach it: the cells of a row that
// the table holds (columns 1 to 9), read and written as the table's own texts.
class RowCopyGrid {
  public:
    virtual ~RowCopyGrid() = default;
    virtual QStringList row_cells(int row) const = 0;
    virtual void set_row_cells(int row, const QStringList& cells) = 0;
};

struct PopupRequest {
    PopupSource source = PopupSource::page_grid;
    int row = 0;                      // the grid row pressed, 0 the title row
    int data_rows = 0;                // rows below the title row
    QString index_text;               // the Index cell of the row pressed (Help)
    QPoint global_pos;                // where the menu opens
    RowCopyGrid* segments = nullptr;  // segment_table: the table pressed
};

// What the main window answers: shows the popup for a request.
class GridPopupHost {
  public:
    virtual ~GridPopupHost() = default;
    virtual void show_grid_popup(const PopupRequest& request) = 0;
};

struct PopupItems {
    bool page_items = false;  // Add, Delete, Help shown
    bool copy_items = false;  // Copy Row, Paste Row shown
    bool add = false;
    bool del = false;
    bool help = false;
    bool paste = false;
};
PopupItems popup_items(const PopupRequest& r, bool row_copied);

// Delete: removes data row `row` and numbers the rows again from 0, each keeping its "*" mark.
// Refused (false, nothing changes) for the title row, a row outside the grid or the only data row.
bool delete_page_row(PageGrid& grid, int row);

// Help of the motor code objects (0x6410:16, 0x6410:01) is the motor list, not the browser.
bool help_is_motor_list(const QString& index_text);

// The one copied row of the position table: its cell texts exactly as they were (no cut, inner
// blanks kept), until the next copy or the end of the program.
class RowCopy {
  public:
    void copy(const QStringList& cells) { cells_ = cells; }
    bool has_copy() const { return cells_.has_value(); }
    const QStringList& cells() const { return *cells_; }

  private:
    std::optional<QStringList> cells_;
};

}  // namespace tavro
