#pragma once
// The link against the simulated drive (object source of the program, the boot loader and the
// store/reboot engines) through a real pty, with the scheduler's ticks run by hand at a steady
// pace. Shared by the download and save/initialise/reboot tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "project_od_source.h"
#include "pty_link_test.h"
#include "sim/boot_loader_engine.h"
#include "sim/maintenance_engine.h"
#include "sim/pty_drive.h"

namespace tavro::testing {

struct SetupHost : LinkHost {
    CommSettings* form = nullptr;
    std::function<void()> on_port_closed;
    int fresh = 0;
    void Communication() override { form->Communication(); }
    bool form1_visible() const override { return true; }
    void mark_all_must_fresh() override { ++fresh; }
    void port_closed_ui() override {
        if (on_port_closed) on_port_closed();
    }
};

class SetupE2e : public PtyLinkTest {
  protected:
    // Ticks follow each other at this pace whatever the timer's period: the steps count ticks,
    // and the simulated drive answers in far less than a step's allowance.
    static constexpr int pace_ms = 4;

    sim::BootLoaderEngine* boot = nullptr;
    sim::MaintenanceEngine* maintenance = nullptr;
    SetupHost host;

    void SetUp() override {
        seed_drive();
        auto b = std::make_unique<sim::BootLoaderEngine>();
        boot = b.get();
        drive.add_engine(std::move(b));
        auto m = std::make_unique<sim::MaintenanceEngine>();
        maintenance = m.get();
        drive.add_engine(std::move(m));
        host.form = &form;
        form.set_host(&host);
        sched.set_host(&host);
        open_on_pty(drive, form);
    }

    template <class Pred>
    bool run_until(Pred done, int max_ticks = 20000) {
        for (int i = 0; i < max_ticks; ++i) {
            if (done()) return true;
            sched.tick();
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms));
        }
        return done();
    }

    // Reads or changes an engine under the drive's lock.
    template <class F>
    auto on_drive(F&& f) {
        return drive.with_core([&](sim::DriveCore&) { return f(); });
    }

    // Requests the drive received for `key`.
    int requests_for(std::int32_t key) {
        int n = 0;
        for (const auto& e : drive.frame_log())
            if (e.kind == sim::LogKind::rx && e.bytes.size() == 10 &&
                static_cast<std::uint8_t>(e.bytes[2]) +
                        static_cast<std::uint8_t>(e.bytes[3]) * 256 ==
                    key >> 8 &&
                static_cast<std::uint8_t>(e.bytes[4]) == (key & 0xFF))
                ++n;
        return n;
    }

    // Everything the program wrote, frames and text, in order.
    QByteArray written() {
        QByteArray all;
        for (const auto& e : drive.frame_log())
            if (e.kind == sim::LogKind::rx || e.kind == sim::LogKind::text_rx ||
                e.kind == sim::LogKind::skipped)
                all += QByteArray::fromStdString(e.bytes);
        return all;
    }
};

}  // namespace tavro::testing
