#pragma once
// The workspace table: one row per window of the program, in meindex order, the single place a
// window is registered. all_forms, grid_forms, the routes of the menu entries and toolbar
// buttons, the font pass, the language pass and the edition pass are built from it; its counts
// are checked against the poll slots when it compiles. Adding a window: see "Adding a window" in
// docs/ARCHITECTURE.md.
//
// The rows are constants; route() is UI-free and can be asked without a display.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/workspace_window.h"

namespace tavro {

class Program;
struct WindowRow;

// How the main window frames a window.
enum class FrameKind : std::uint8_t {
    child,        // child window with minimise and maximise buttons
    child_min,    // child window that can be minimised but not maximised
    child_fixed,  // child window without minimise and maximise buttons
    top_level,    // a window of its own beside the main window (the two list windows)
};

// Whether a window so framed can come to be maximised, or minimised: its frame has the button
// where these say so, and the user's other ways to the same (the frame's system menu, a
// double-click on its title) follow the buttons. Nothing else changes a frame's state: the
// workspace maximises no window it activates, so a window opened over a maximised page comes at
// its own size and the page stays maximised. A window of its own has neither button.
constexpr bool can_be_maximised(FrameKind frame) {
    return frame == FrameKind::child;
}
constexpr bool can_be_minimised(FrameKind frame) {
    return frame == FrameKind::child || frame == FrameKind::child_min;
}

// The font a window takes at every language switch.
enum class FontClass : std::uint8_t { main, compact };

// Where a menu entry puts its window before showing it.
enum class Placement : std::uint8_t { keep, restore, origin, centred, top_right };

// Makes the window, hidden, from the program's modules. Null means the window cannot be made:
// "Missing window" says so when it is first asked for (the start-up stops for its own windows).
using WindowFactory = WorkspaceWindow* (*)(Program& program, const WindowRow& row);

// What a menu entry or toolbar button does with its window's polling.
enum class PollEffect : std::uint8_t {
    none,
    select_slot,   // poll the window's slot next, from its start
    stop_polling,  // back to the background cycle
};

// A menu entry or toolbar button that shows the window, and the step it takes first.
struct EntryOfWindow {
    const char* entry = nullptr;  // menu entry name or toolbar button key
    PreStep pre = PreStep::none;
};

struct WindowRow {
    const char* name;
    int meindex;
    int poll_slot;            // slot in grid_forms, -1 for none
    const char* lang_tag;     // the LangTag the window starts with ("" none)
    const char* partner_tag;  // the partner edition's LangTag ("" unchanged)
    FrameKind frame;
    FontClass font;
    Placement placement;    // what its menu entries do to it before showing it
    PollEffect polling;     // what its menu entries do to the polling
    bool hidden_on_return;  // hidden when the main window is first shown and on return from
                            // a top-level window of the workspace
    bool partner_hidden;    // the partner edition hides its menu entries (and the window)
    WindowFactory factory;
    EntryOfWindow entries[3];  // the entries that show it (unused ones null)
};

std::span<const WindowRow> workspace_table();
// The row of a window name; null for a name that is no window of the workspace.
const WindowRow* workspace_row(const QString& name);

struct Route {
    const WindowRow* window;
    Placement placement;
    PollEffect effect;
    int slot;  // the slot selected (select_slot), else -1
    PreStep pre;
};

// The route of a menu entry or toolbar button that shows a window; nothing for other entries.
std::optional<Route> route(const QString& entry);

}  // namespace tavro
