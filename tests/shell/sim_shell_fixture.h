#pragma once
// The program against the simulated drive on a pty, saved as the last port: the drive seeded from
// the object source and started, the scheduler's timer left to run until a condition holds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "dictionary/od_source.h"
#include "platform/ini_file.h"
#include "shell_fixture.h"
#include "sim/pty_drive.h"

namespace tavro::testing {

struct SimShellFixture : ShellFixture {
    sim::PtyDrive drive;
    QString pty;

    void SetUp() override {
        ShellFixture::SetUp();
        std::vector<OdSourceObject> source;
        std::string error;
        ASSERT_TRUE(read_od_source(TAVRO_OD_SOURCE, source, error)) << error;
        drive.seed(source);
        add_engines();
        ASSERT_TRUE(drive.start(&error)) << error;
        pty = QString::fromStdString(drive.slave_path());
        write_private_profile_string("com", "comid", pty, dir.filePath("sys/sys.ini"));
    }
    void TearDown() override {
        w.reset();
        drive.stop();
        ShellFixture::TearDown();
    }
    // The drive's engines beyond its object store.
    virtual void add_engines() {}
    // Lets the scheduler's timer run until `done`, at most `ms`.
    template <class Pred>
    bool run_until(Pred done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
};

}  // namespace tavro::testing
