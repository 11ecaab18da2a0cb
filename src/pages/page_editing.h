#pragma once
// The logic of the in-place editors of a page grid, without widgets: which editor a cell gets,
// the key filter by unit, the commit of a typed value (conversion, range check, write through
// sendata2), the value-list and unit-list choices. The page window places the widgets and
// forwards their events here.
//
// An editor binds its row and object when it opens; a commit whose row no longer holds that object
// (rows deleted or inserted meanwhile) writes nothing. Writes go out at once, between ticks.
// UI-free; user-interface thread.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/ref_values.h"

namespace tavro {

class DriveLink;
class PageGrid;

// The request API as the editors use it: a write of one object, refused while the port is closed.
class PageWriter {
  public:
    // `port_is_open` answers CommSettings::is_open(); without it the port's own state decides.
    explicit PageWriter(DriveLink& link, std::function<bool()> port_is_open = {});

    bool closed() const;
    // sendata2 with wr 0; false when nothing went out (port closed, value outside 32 bits).
    bool write(std::int32_t address, double value);

  private:
    DriveLink& link_;
    std::function<bool()> port_is_open_;
};

// Which editor a cell opens (click_just_happend codes: text box 1, list 2).
enum class CellEditor : std::uint8_t { none, text_box, value_list, unit_list };

// The row and object an editor was opened on.
struct CellBinding {
    int row = 0;
    int col = 0;
    QString index_text;  // the Index cell when it opened
    bool valid() const { return row > 0; }
};

struct EditorPlan {
    CellEditor kind = CellEditor::none;
    CellBinding binding;
    QString text;       // text box: the cell's text
    QStringList items;  // lists: the items in order
    int current = -1;   // lists: the item made current (the program's preselection, never a write)
};

// What show_cell_editor opens on cell (row, col):
//  - the title row, other columns: nothing;
//  - the Value cell of a writable row of one of the six integer types: its value list when the
//    English ValueList (column 9) holds a "1" (items from the list of language `lang`, the part
//    before the first "|" skipped; current: the last item starting with the cell's text and ":"),
//    else the text box with the cell's text; String rows, rows of unknown type and read-only rows
//    open nothing;
//  - the Unit cell of any row: the unit list (units of the UnitText in order, each once; current:
//    the item equal to the cell).
EditorPlan plan_cell_editor(const PageGrid& grid, int row, int col, std::uint8_t lang);

// The row still holds the object the editor was opened on.
bool binding_current(const PageGrid& grid, const CellBinding& b);

// editor_key_press's filter: "." while the text holds none, "-", Backspace (8), Ctrl+C (3) and
// Ctrl+V (22) pass; letters and digits by unit ("ASCII" all, "HEX" digits and a-f/A-F, any other
// unit digits only); everything else is refused.
bool editor_accepts_key(QChar key, const QString& unit, const QString& text);
// The same filter over a whole text (pasted or dropped), character by character.
QString filter_editor_text(const QString& text, const QString& unit);

enum class EditResult {
    written,         // sent; the cell shows the text as typed (or the list item)
    refused_value,   // outside the signed 32-bit range or not convertible: the text box is emptied
    refused_zero_reference,  // the unit formula divides by zero (a reference value of 0): as
                             // refused_value, and zero_reference_text says which
    refused_closed,  // the port is closed: nothing sent, the cell keeps the drive's value
    refused_row,     // the bound row changed, or the cell is not editable: nothing sent
    nothing_chosen,  // Enter in a value list with no item and no text: nothing sent, list open
};

// Enter in the text box: converts `text` through the row's unit and UnitText and writes it.
EditResult commit_text_edit(PageGrid& grid, const CellBinding& b, const QString& text,
                            PageWriter& writer);

// The notice of a commit refused because the unit formula divided by zero: it names the
// reference values of `zero` (ObjectKey as "6510:03"), or the formula itself when none is 0.
QString zero_reference_text(const std::vector<RefToken>& zero);
// The reference values of the bound row's unit formula that are 0.
std::vector<RefToken> row_zero_references(const PageGrid& grid, const CellBinding& b);

// The raw value of a value-list item: the text before its first ":", read as hexadecimal under
// unit "HEX" (up to FFFF as signed 16-bit, up to FFFFFFFF as signed 32-bit), else as a decimal
// number. nullopt for an item without a value part or a value no write can carry.
std::optional<double> value_item_value(const QString& item, const QString& unit);

// A user's pick in the value list: writes the item's value; a non-empty Value cell then shows the
// whole item. Only a user's pick comes here, never the program's preselection.
EditResult pick_value_item(PageGrid& grid, const CellBinding& b, const QString& item,
                           PageWriter& writer);
// Enter in a value list's text field. Text equal to one of the list's items is that item picked
// (pick_value_item); other text, typed by the user, is committed as in the text box when the key
// filter lets all of it through and refused otherwise (an item's text with keys typed after it);
// no text is no choice and writes nothing. Moving through the list (wheel, arrow keys) never
// comes here: only the user's Enter or click does.
EditResult commit_list_text(PageGrid& grid, const CellBinding& b, const QString& text,
                            const QStringList& items, PageWriter& writer);
// A pick in the unit list: the Unit cell takes the unit; nothing is sent. A Value cell shown from
// a known raw number (a drive answer or a write) shows that number in the new unit at once.
void pick_unit(PageGrid& grid, const CellBinding& b, const QString& unit);

// init_page_grid's widths of the visible columns 0 to 5 for a grid `width` wide (any length unit):
// width × k / 20 with k = 0.8, 2.05, 2.05, 5, 7, 2.3, halves to even.
std::array<int, 6> page_column_widths(int width);

}  // namespace tavro
