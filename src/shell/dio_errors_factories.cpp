// The factories of the digital I/O, error and fault history windows.
#include "pages/param_page.h"
#include "setup/ui/digital_io_window.h"
#include "setup/ui/error_history_window.h"
#include "setup/ui/errors_window.h"
#include "shell/program.h"
#include "shell/window_factories.h"

namespace tavro {

// Builds the window over the program's shared link, state and live-status objects.
WorkspaceWindow* make_digital_io(Program& program, const WindowRow&) {
    return new DigitalIOWindow(program.setup.dio_functions, program.link, program.state,
                               program.live);
}

WorkspaceWindow* make_errors(Program& program, const WindowRow&) {
    return new ErrorsWindow(program.link, program.state, program.live);
}

// Finds the page whose name is the row's name, and returns null when no such page exists, so no
// window is made for that row.
WorkspaceWindow* make_error_history(Program& program, const WindowRow& row) {
    ParamPage* page = program.pages.pages.page(QString::fromUtf8(row.name));
    return page ? new ErrorHistoryWindow(*page) : nullptr;
}

}  // namespace tavro
