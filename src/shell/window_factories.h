#pragma once
// The factories of the workspace table's rows: each makes one kind of window, hidden, from the
// program's modules.
#include "shell/workspace_table.h"

namespace tavro {

// A parameter page window over the page model of the row's name.
WorkspaceWindow* make_page_window(Program& program, const WindowRow& row);
// ObjectDictionay, the dictionary browser; it becomes the program's object picker.
WorkspaceWindow* make_object_dictionary(Program& program, const WindowRow& row);
// Form1, the communication settings window.
WorkspaceWindow* make_form1(Program& program, const WindowRow& row);
// The setup and service windows, over the program's setup module.
WorkspaceWindow* make_rs485_window(Program& program, const WindowRow& row);
WorkspaceWindow* make_homing2_window(Program& program, const WindowRow& row);
// PosFlow, the position table, over the setup module's table model (made here).
WorkspaceWindow* make_pos_flow(Program& program, const WindowRow& row);
// DigitalIO, the digital I/O functions and switches.
WorkspaceWindow* make_digital_io(Program& program, const WindowRow& row);
// Errors, the live error words and masks.
WorkspaceWindow* make_errors(Program& program, const WindowRow& row);
// ErrorHistory, the fault history over the page model of its name.
WorkspaceWindow* make_error_history(Program& program, const WindowRow& row);
// The service windows: firmware download (with its hidden page grid), configuration transfer,
// save/initialise/reboot.
WorkspaceWindow* make_download_window(Program& program, const WindowRow& row);
WorkspaceWindow* make_imexport_window(Program& program, const WindowRow& row);
WorkspaceWindow* make_init_save_window(Program& program, const WindowRow& row);
// Scope, the oscilloscope window over the program's scope model.
WorkspaceWindow* make_scope_window(Program& program, const WindowRow& row);
// ADVtunner, the frequency-sweep tuner.
WorkspaceWindow* make_tuner_window(Program& program, const WindowRow& row);
// The information windows.
WorkspaceWindow* make_about(Program& program, const WindowRow& row);
WorkspaceWindow* make_modbus(Program& program, const WindowRow& row);
WorkspaceWindow* make_motorcodes(Program& program, const WindowRow& row);
WorkspaceWindow* make_easy1(Program& program, const WindowRow& row);

}  // namespace tavro
