#pragma once
// The drive-side engines a simulated drive runs by default, both in tavro-drivesim and in tests
// that want the whole drive. Each engine is one file implementing DriveEngine (drive_engine.h);
// adding one is a line in default_engines.cpp.
#include <memory>
#include <vector>

#include "sim/drive_engine.h"

namespace tavro::sim {

class PtyDrive;

std::vector<std::unique_ptr<DriveEngine>> make_default_engines();
void add_default_engines(PtyDrive& drive);

}  // namespace tavro::sim
