#pragma once
// The simulated drive on a pty with the program's own serial port open on it, for benchmarks.
#include <cstdio>
#include <memory>
#include <vector>

#include "dictionary/od_source.h"
#include "platform/serial_port.h"
#include "sim/pty_drive.h"

namespace tavro::bench {

// Seeds and starts `drive` and opens a port on it; null (with a message) when either fails.
inline std::unique_ptr<SerialPort> open_sim_port(sim::PtyDrive& drive,
                                                 const std::vector<OdSourceObject>& objects) {
    drive.seed(objects);
    std::string error;
    if (!drive.start(&error)) {
        std::fprintf(stderr, "no pty: %s\n", error.c_str());
        return nullptr;
    }
    auto port = make_qt_serial_port();
    port->set_port_name(QString::fromStdString(drive.slave_path()));
    if (port->open() != comm_ok) {
        std::fprintf(stderr, "cannot open %s\n", drive.slave_path().c_str());
        return nullptr;
    }
    return port;
}

}  // namespace tavro::bench
