#pragma once
// The serial ports offered in the communication settings window: the system's ports by their
// full device path, then any extra ports named in TAVRO_EXTRA_PORTS (paths separated by ':'),
// each taken only when it is a terminal device, so the simulated drive's pty can be picked.
#include <QStringList>

namespace tavro {

QStringList enum_com_ports();

}  // namespace tavro
