#pragma once
// The setup and service windows' share of the program: what their models need from the link
// side. A window's model that only its window uses lives in the window; a model the link or
// another window must reach (a scheduler activity, a port-close listener) becomes a member here,
// one per window. User-interface thread only.
#include <memory>

#include "setup/pos_flow_model.h"
#include "link/link_scheduler.h"
#include "setup/dio_function_slot.h"

namespace tavro {

class PageWriter;

struct SetupModule {
    explicit SetupModule(PageWriter& writer) : writer(writer) {}
    // The request API's write path shared with the parameter pages: one write per user action,
    // nothing sent while the port is closed.
    PageWriter& writer;
    // The position table: made with its window (which reads the transfer list then) and kept
    // here, since a run of the program's bulk transfer moves its rows.
    std::unique_ptr<PosFlowModel> pos_flow;

    // The digital I/O function list, loaded by the start-up before any window that uses it is
    // made.
    DioFunctionSlot dio_functions;
    // Keeps the list, hands it to the monitor list for naming the rows and tells the window.
    void set_dio_functions(DioFunctionList list, LinkScheduler& scheduler) {
        dio_functions.list = std::move(list);
        scheduler.background().set_dio_functions(&*dio_functions.list);
        if (dio_functions.loaded) dio_functions.loaded();
    }
};

}  // namespace tavro
