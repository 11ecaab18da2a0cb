#pragma once
// A main window on a copy of the built program folder, with a serial port in memory and the
// system's locale and fonts chosen by the test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "fake_serial_port.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "program_folder_copy.h"
#include "shell/mdi_form1.h"

namespace tavro::testing {

struct ShellFixture : ::testing::Test {
    QTemporaryDir dir;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    FakeSerialPort* port = nullptr;
    std::unique_ptr<MDIForm1> w;
    bool locale_2052 = false;
    bool cjk_font = true;
    // The program's own serial port in place of the one in memory (`port` then stays null).
    bool program_port = false;

    void SetUp() override {
        copy_program_folder(dir.path());
        set_program_folder(dir.path());
    }
    void TearDown() override {
        w.reset();
        set_program_folder({});
    }
    // Makes the main window and runs its start-up.
    bool start() {
        if (program_port) {
            w = std::make_unique<MDIForm1>(make_qt_serial_port());
        } else {
            auto p = std::make_unique<FakeSerialPort>();
            port = p.get();
            w = std::make_unique<MDIForm1>(std::move(p));
        }
        w->locale_is_2052 = [this] { return locale_2052; };
        w->chinese_font_installed = [this] { return cjk_font; };
        w->comm.enumerate_ports = [] { return QStringList{"/dev/ttyS0"}; };
        const bool ok = w->start_up();
        if (ok) {
            w->resize(1000, 700);
            w->show();
        }
        return ok;
    }
    void write_ini(const QByteArray& text) {
        QFile f(dir.filePath("sys/sys.ini"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};

}  // namespace tavro::testing
