#pragma once
// The link as the program builds it (link/program_link.h), over a real port, against a drive
// seeded from the project's object source, with messages recorded and the interface in English. A fixture adds its engines
// and activities in SetUp after seed_drive(), then calls open_on_pty(drive, form).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "link/ref_values.h"
#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/program_link.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "project_od_source.h"
#include "pty_link_support.h"
#include "sim/pty_drive.h"

namespace tavro::testing {

class PtyLinkTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    sim::PtyDrive drive;
    RefValues refs;
    ProgramLink wired{make_qt_serial_port(), refs};  // the program's own link wiring
    std::unique_ptr<SerialPort>& port = wired.serial_port;
    DriveLink& link = wired.link;
    LinkState& st = wired.state;
    LiveStatus& live = wired.live;
    LinkScheduler& sched = wired.scheduler;
    CommSettings& form = wired.comm;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};

    void seed_drive() {
        cur_lang = 1;
        set_program_folder(dir.path());
        QDir(dir.path()).mkdir("sys");
        ASSERT_FALSE(drive_source().empty());
        drive.seed(drive_source());
    }
    void TearDown() override {
        if (port->is_open()) port->close();
        drive.stop();
        set_program_folder({});
    }
};

}  // namespace tavro::testing
