#pragma once
// The page-layout project file (.qmrx): the visible windows of the workspace and the objects of
// their pages. One window line "[" name "]" per visible window in all_forms order; below the
// window line of a window whose single page grid the file keeps, one row line per grid row:
// row number (from 1), Index text, Value text, Unit text, separated by ",". Lines end with CR LF;
// the file is UTF-8 (names and keys are ASCII, so files of either edition read back).
//
// Reading uses only the window names and the Index texts: a section rebuilds its page from the
// keys through the dictionary (names in the current language, empty values that the next poll
// fills, value lists and the read-only colour as a key file gives them); a key the dictionary
// lacks keeps its row and is never polled. A line holding "[" anywhere is a window line (the
// name is the line without its brackets); a name no window has is passed over with its lines.
// Row lines before the first window line or below a window that keeps no rows, empty lines and
// lines without a second field are skipped. A section may hold any number of rows. The same
// window named twice: the second section replaces the first.
//
// The whole file is read and planned before any window changes. UI-free; user-interface thread.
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
std::vector<LayoutStep> plan_page_layout(const QByteArray& text,
                                         const std::vector<LayoutWindow>& windows);

// Empties the grid to its title row and appends one rebuilt PageRow per key, numbered from 0.
void rebuild_page_grid(PageGrid& grid, const std::vector<std::int32_t>& keys,
                       const Dictionary& dict, std::uint8_t lang);

}  // namespace tavro
