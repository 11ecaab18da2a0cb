#pragma once
// Helpers for tests that run the program's link against the simulated drive through a real pty:
// opening the port on the drive's pty through the communication settings, and running scheduler
// ticks at the timer's pace until a condition holds. The object source: project_od_source.h.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <string>
#include <thread>

#include "link/comm_settings.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "sim/pty_drive.h"

namespace tavro::testing {

// Starts the drive on its pty and opens the port on it as the OPEN button does.
inline void open_on_pty(sim::PtyDrive& drive, CommSettings& form) {
    std::string error;
    ASSERT_TRUE(drive.start(&error)) << error;
    const QString path = QString::fromStdString(drive.slave_path());
    form.enumerate_ports = [path] { return QStringList{path}; };
    form.load();
    form.toggle_port();
    ASSERT_TRUE(form.is_open());
}

// Runs ticks at the timer's pace (events processed between them) until `done` or the limit.
template <class Pred>
bool run_ticks_until(LinkScheduler& sched, const LinkState& st, Pred done, int max_ticks) {
    for (int i = 0; i < max_ticks; ++i) {
        if (done()) return true;
        sched.tick();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(st.sys_tick));
    }
    return done();
}

}  // namespace tavro::testing
