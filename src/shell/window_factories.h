#pragma once
// The factories of the workspace table's rows: each makes one kind of window, hidden, from the
// program's modules. A window built later replaces the placeholder by its own factory in its row.
#include "shell/workspace_table.h"

namespace tavro {

// A parameter page window over the page model of the row's name.
WorkspaceWindow* make_page_window(Program& program, const WindowRow& row);
// Form1, the communication settings window.
WorkspaceWindow* make_form1(Program& program, const WindowRow& row);
// ADVtunner, the frequency-sweep tuner.
WorkspaceWindow* make_tuner_window(Program& program, const WindowRow& row);
// A window whose own content comes later; it polls the page model of its name when there is one
// (the hidden grids of the fault history and the firmware download).
WorkspaceWindow* make_placeholder(Program& program, const WindowRow& row);

}  // namespace tavro
