#pragma once
// The program as the run command starts it: a main window on a copy of the built program folder,
// the simulated drive on a pty saved as the last port, the scheduler run by its own timer.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "dictionary/od_source.h"
#include "platform/ini_file.h"
#include "shell_fixture.h"
#include "sim/pty_drive.h"

namespace tavro::testing {

struct RunPath : ShellFixture {
    sim::PtyDrive drive;
    QString pty;

    // A test adds its drive-side engines and values here, before the drive starts.
    virtual void prepare_drive() {}

    void SetUp() override {
        ShellFixture::SetUp();
        program_port = true;
        std::vector<OdSourceObject> source;
        std::string error;
        ASSERT_TRUE(read_od_source(TAVRO_OD_SOURCE, source, error)) << error;
        drive.seed(source);
        prepare_drive();
        ASSERT_TRUE(drive.start(&error)) << error;
        pty = QString::fromStdString(drive.slave_path());
        write_private_profile_string("com", "comid", pty, dir.filePath("sys/sys.ini"));
    }
    void TearDown() override {
        w.reset();
        drive.stop();
        ShellFixture::TearDown();
    }
    // The simulator's pty as the only port, saved as the last port, and the toolbar's link
    // button.
    void connect_by_link_button() {
        w->comm.enumerate_ports = [this] { return QStringList{pty}; };
        w->comm.refresh_ports();
        ASSERT_TRUE(w->comm.saved_port_found);
        w->commx->trigger();
        ASSERT_TRUE(w->serial_port->is_open());
    }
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
