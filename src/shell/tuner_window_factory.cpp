/*
 * Makes the ADVtunner window over the Program's tuner model and simulation; the table row is not
 * used.
 */
#include "shell/program.h"
#include "shell/window_factories.h"
#include "tuner/ui/advtunner_window.h"

namespace tavro {

WorkspaceWindow* make_tuner_window(Program& program, const WindowRow&) {
    return new ADVtunnerWindow(program.tuner.model, program.tuner.simulation);
}

}  // namespace tavro
