#pragma once
// The link as the program builds it (link/program_link.h) over a real serial port, its parts
// under the names the tests use. A fixture lists it as its first base, so the link is built
// before the fixture's own members (the activities and hosts made over it) and outlives them.
#include <memory>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/program_link.h"
#include "link/ref_values.h"
#include "platform/serial_port.h"

namespace tavro::testing {

// Whose reference values the link's identity list fills.
enum class LinkRefs { own, program };

struct WiredLink {
    explicit WiredLink(LinkRefs whose = LinkRefs::own)
        : wired(make_qt_serial_port(), whose == LinkRefs::own ? refs : ref_values()) {}

    RefValues refs;  // the link's own; unused when it fills the program's
    ProgramLink wired;
    std::unique_ptr<SerialPort>& port = wired.serial_port;
    DriveLink& link = wired.link;
    LinkState& st = wired.state;
    LiveStatus& live = wired.live;
    LinkScheduler& sched = wired.scheduler;
    CommSettings& form = wired.comm;
};

}  // namespace tavro::testing
