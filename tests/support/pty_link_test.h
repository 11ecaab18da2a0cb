#pragma once
// The link as the program builds it (link/program_link.h), over a real port, against a drive
// seeded from the project's object source, with messages recorded and the interface in English. A fixture adds its engines
// and activities in SetUp after seed_drive(), then calls open_on_pty(drive, form).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "project_od_source.h"
#include "pty_link_support.h"
#include "sim/pty_drive.h"
#include "wired_link.h"

namespace tavro::testing {

class PtyLinkTest : public WiredLink, public ::testing::Test {
  protected:
    QTemporaryDir dir;
    sim::PtyDrive drive;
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
