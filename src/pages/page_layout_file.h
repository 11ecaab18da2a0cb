#pragma once
// The page-layout project file (.qmrx): the visible windows of the workspace and the objects of
// their pages. One window line "[" name "]" per visible window in all_forms order; below the
// window line of a window whose single page grid the file keeps, one row line per grid row:
// row number (from 1), Index text, Value text, Unit text, separated by ",". Lines end with CR LF;
// the file is UTF-8 (names and keys are ASCII, so files of either edition read back).
//
// Reading uses only the window names and the Index texts: a section rebuilds its page from the
// keys through the dictionary (names in the current language, empty values that the next poll
// fills, value lists and the read-only colour as a key file gives them). A line holding "[" is a
// window line (the name is the line without its brackets); a row line is row number (decimal),
// Index (one to six hexadecimal digits) and any further fields. The same window named twice: the
// second section replaces the first.
//
// The whole file is checked before any window changes, and a damaged file changes nothing: text
// that is not UTF-8, a window name no window has, a row line that does not read as above, that
// stands before the first window line or below a window whose rows the file does not keep (the
// ModBus list included), an Index the dictionary does not hold, an empty line before the end of
// the file, or more rows in a section than a page holds (max_page_keys) refuses the file, naming
// its first bad line. UI-free; user-interface thread.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tavro {

class Dictionary;
class PageGrid;

inline const QString page_layout_filter = QStringLiteral("qmrx (*.qmrx)");

// One window of all_forms as the file sees it.
struct LayoutWindow {
    QString name;
    bool visible = false;
    // Its single page grid whose rows the file keeps and rebuilds; null: window line only.
    PageGrid* grid = nullptr;
    // File/Open never matches this window's name (the ModBus list, last of all_forms).
    bool never_opened = false;
};

// File/Save's text.
QByteArray write_page_layout(const std::vector<LayoutWindow>& windows);

// What File/Open does, in file order: rebuild a window's grid from keys (then show it), or only
// show it.
struct LayoutStep {
    int window = 0;                  // position in the windows given
    bool rebuild = false;            // the grid is emptied and refilled from `keys`
    std::vector<std::int32_t> keys;  // ObjectKeys in file order
};
struct LayoutPlan {
    std::vector<LayoutStep> steps;  // empty when the file is refused
    int bad_line = 0;               // the first bad line, counted from 1; 0: the file is good
    QString problem;                // what is wrong with that line, in the current language
};
LayoutPlan plan_page_layout(const QByteArray& text, const std::vector<LayoutWindow>& windows,
                            const Dictionary& dict);

// The message for a refused file: its path, the line and the problem, in the current language.
QString page_layout_refused_text(const QString& path, const LayoutPlan& plan);

// Empties the grid to its title row and appends one rebuilt PageRow per key, numbered from 0.
void rebuild_page_grid(PageGrid& grid, const std::vector<std::int32_t>& keys,
                       const Dictionary& dict, std::uint8_t lang);

}  // namespace tavro
