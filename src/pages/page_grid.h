#pragma once
// A page's grid without its widget: row 0 holds the column titles, rows 1 and on one
// PageRow each, eleven columns (0 to 5 shown, 6 to 10 hidden data), one back colour per row and
// the current cell. Page polling writes the Value column from inside the scheduler's tick, the
// editors between ticks; a page window shows the grid and follows its signals.
//
// Threading: user-interface thread only. Owned by its ParamPage.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

// PageRow columns.
enum PageCol : int {
    col_n = 0,          // row number, "*" appended for a row read once per refresh
    col_index = 1,      // ObjectKey in upper-case hexadecimal
    col_type = 2,       // "uint8" ... "int32", "String", or empty for any other type
    col_name = 3,       // name in the interface language, 64 characters
    col_value = 4,      // value in the row's unit
    col_unit = 5,       // the row's unit
    col_unit_text = 6,  // the object's UnitText, 256 characters
    col_name_cn = 7,
    col_name_en = 8,
    col_list_en = 9,   // English ValueList
    col_list_cn = 10,  // Chinese ValueList
};
inline constexpr int page_cols = 11;

// Back colours as 0xRRGGBB. The read-only colour marks a row whose object is not writable; the
// editors test the Value cell's colour.
inline constexpr std::uint32_t readonly_back_color = 0xD1D8C8;  // RGB(209, 216, 200)
inline constexpr std::uint32_t default_back_color = 0xFFFFFF;

inline const QStringList page_titles = {"N", "Index", "Type", "Name", "Value", "Unit"};

class PageGrid : public QObject {
    Q_OBJECT
  public:
    // A grid holding only its title row, titles written ("N" ... "Unit").
    explicit PageGrid(QObject* parent = nullptr);

    int Rows() const { return static_cast<int>(cells_.size()); }
    int Cols() const { return page_cols; }

    // Text of a cell; empty outside the grid.
    QString TextMatrix(int row, int col) const;
    // Writes a cell; a cell outside the grid is left alone. Signals only a real change. A Value
    // text written this way has no known raw value.
    void set_TextMatrix(int row, int col, const QString& text);
    // The Value cell shown from the drive's raw number, which is kept so that a change of unit
    // can show the value in the new unit at once.
    void set_value(int row, const QString& text, double raw);
    // The raw number behind the Value cell; nullopt when the cell was not shown from one.
    std::optional<double> raw_value(int row) const;

    // Appends a row of up to eleven cell texts (missing ones empty).
    void AddItem(const QStringList& cells, std::uint32_t back_color = default_back_color);
    void insert_row(int row, const QStringList& cells,
                    std::uint32_t back_color = default_back_color);
    // Removes a data row (row 0 stays).
    void RemoveItem(int row);
    // Back to the title row alone.
    void clear_rows();

    std::uint32_t CellBackColor(int row, int col) const;
    void set_row_back_color(int row, std::uint32_t color);

    // The current cell (Row, Col), kept inside the grid.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void set_current(int row, int col);

  signals:
    void cell_changed(int row, int col);
    void rows_inserted(int first, int count);
    void rows_removed(int first, int count);
    void back_color_changed(int row);

  private:
    std::vector<QStringList> cells_;
    std::vector<std::uint32_t> back_;
    std::vector<std::optional<double>> raw_;
    int row_ = 0;
    int col_ = 0;
};

}  // namespace tavro
