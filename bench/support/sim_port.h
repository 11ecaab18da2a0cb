#pragma once
// The simulated drive on a pty with the program's own serial port open on it, for benchmarks;
// on the bare pty or through a relay that paces the bytes at a baud rate.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/od_source.h"
#include "paced_relay.h"
#include "platform/serial_port.h"
#include "sim/pty_drive.h"

namespace tavro::bench {

// The program's port on `path`; null (with a message) when it cannot be opened.
inline std::unique_ptr<SerialPort> open_port(const std::string& path) {
    auto port = make_qt_serial_port();
    port->set_port_name(QString::fromStdString(path));
    if (port->open() != comm_ok) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return nullptr;
    }
    return port;
}

// Seeds and starts `drive`; false (with a message) when no pty can be had.
inline bool start_sim(sim::PtyDrive& drive, const std::vector<OdSourceObject>& objects) {
    drive.seed(objects);
    std::string error;
    if (drive.start(&error)) return true;
    std::fprintf(stderr, "no pty: %s\n", error.c_str());
    return false;
}

// Seeds and starts `drive` and opens a port on it; null (with a message) when either fails.
inline std::unique_ptr<SerialPort> open_sim_port(sim::PtyDrive& drive,
                                                 const std::vector<OdSourceObject>& objects) {
    if (!start_sim(drive, objects)) return nullptr;
    return open_port(drive.slave_path());
}

// The drive as the program sees it: on the bare pty (baud 0) or through a paced relay.
struct SimLine {
    sim::PtyDrive drive;
    PacedRelay relay;
    std::unique_ptr<SerialPort> port;

    bool open(const std::vector<OdSourceObject>& objects, int baud) {
        if (!start_sim(drive, objects)) return false;
        std::string path = drive.slave_path();
        if (baud > 0) {
            std::string error;
            if (!relay.start(path, baud, &error)) {
                std::fprintf(stderr, "no relay: %s\n", error.c_str());
                return false;
            }
            path = relay.program_path();
        }
        port = open_port(path);
        return port != nullptr;
    }
    ~SimLine() {
        if (port) port->close();
        relay.stop();
        drive.stop();
    }
};

}  // namespace tavro::bench
