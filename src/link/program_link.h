#pragma once
// The drive link as the program builds it: the port, the request API over it, the link state
// shared by the activities, the live status, the scheduler and the communication settings, each
// made over the ones before. The program derives from it and the test fixtures that run a link
// hold one, so a fixture's link is the program's. Who answers the link's questions (the LinkHost)
// and which activities join the scheduler is the owner's part. User-interface thread only.
#include <memory>
#include <utility>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/serial_port.h"

namespace tavro {

struct RefValues;

struct ProgramLink {
    // The reference values the identity list fills are the program's own.
    explicit ProgramLink(std::unique_ptr<SerialPort> port)
        : serial_port(std::move(port)), link(serial_port.get()) {}
    // A fixture's own reference values.
    ProgramLink(std::unique_ptr<SerialPort> port, RefValues& refs)
        : serial_port(std::move(port)), link(serial_port.get()), state(refs) {}
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    std::unique_ptr<SerialPort> serial_port;
    DriveLink link;
    LinkState state;
    LiveStatus live;
    LinkScheduler scheduler{link, state, live};
    CommSettings comm{link, state, live, scheduler};
};

}  // namespace tavro
