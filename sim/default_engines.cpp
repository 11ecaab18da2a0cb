/*
 * Builds the standard set of drive engines and hands them to a PtyDrive. The list order is the
 * order the drive asks the engines, and the first engine that answers a request wins.
 */
#include "sim/default_engines.h"

#include "sim/boot_loader_engine.h"
#include "sim/dio_errors_engine.h"
#include "sim/maintenance_engine.h"
#include "sim/pty_drive.h"
#include "sim/sweep_engine.h"
#include "sim/scope_engine.h"

namespace tavro::sim {

std::vector<std::unique_ptr<DriveEngine>> make_default_engines() {
    std::vector<std::unique_ptr<DriveEngine>> engines;
    // One line per engine, in the order they are asked, e.g.
    //   engines.push_back(std::make_unique<ScopeEngine>());
    engines.push_back(std::make_unique<BootLoaderEngine>());
    // Keep this order: an engine listed earlier gets every read, write and control line before the
    // ones after it.
    engines.push_back(std::make_unique<MaintenanceEngine>());
    engines.push_back(std::make_unique<SweepEngine>());
    engines.push_back(std::make_unique<DioErrorsEngine>());
    engines.push_back(std::make_unique<ScopeEngine>());
    return engines;
}

void add_default_engines(PtyDrive& drive) {
    // Each engine is moved into the drive, which then owns it; the temporary vector is left
    // holding empty pointers.
    for (auto& e : make_default_engines()) drive.add_engine(std::move(e));
}

}  // namespace tavro::sim
