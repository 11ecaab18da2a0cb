#pragma once
// The factories of the workspace table's rows: each makes one kind of window, hidden, from the
// program's modules. A window built later replaces the placeholder by its own factory in its row.
#include "shell/workspace_table.h"

namespace tavro {

// A parameter page window over the page model of the row's name.
WorkspaceWindow* make_page_window(Program& program, const WindowRow& row);
// ObjectDictionay, the dictionary browser; it becomes the program's object picker.
WorkspaceWindow* make_object_dictionary(Program& program, const WindowRow& row);
// Form1, the communication settings window.
WorkspaceWindow* make_form1(Program& program, const WindowRow& row);
// The information windows.
WorkspaceWindow* make_about(Program& program, const WindowRow& row);
WorkspaceWindow* make_modbus(Program& program, const WindowRow& row);
WorkspaceWindow* make_motorcodes(Program& program, const WindowRow& row);
WorkspaceWindow* make_easy1(Program& program, const WindowRow& row);
// A window whose own content comes later; it polls the page model of its name when there is one
// (the hidden grids of the fault history and the firmware download).
WorkspaceWindow* make_placeholder(Program& program, const WindowRow& row);

}  // namespace tavro
