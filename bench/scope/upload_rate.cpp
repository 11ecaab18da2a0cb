// Upload of a full 8192-byte capture from the simulated drive on a pty, at sys_tick 3 ms and 1 ms:
// segments per second as a ratio of the scheduler's ceiling for one exchange. A segment request
// goes out through sendata, which adds no 5 ms wait, and a full segment clears the pacing count,
// so the next request leaves on the next send tick: one segment per send tick and receive tick,
// a ceiling of 1000 / (2 x sys_tick) segments per second.
//   ./build/bench/scope/bench_scope_upload [captures per period]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "scope/scope_model.h"
#include "scope_bench_support.h"
#include "sim/pty_drive.h"
#include "sim/scope_engine.h"
#include "sim_port.h"

using namespace tavro;

namespace {
struct Host : LinkHost {
    ScopeModel* scope = nullptr;
    bool capture_running() const override { return scope->acquisition.capture_running(); }
    void stop_capture_ui() override { scope->acquisition.stop_capture_ui(); }
    bool scope_visible() const override { return true; }
};
constexpr int capture_bytes = 8192;
constexpr int segment_bytes = 7;
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int captures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const auto objects = bench::project_objects();
    Dictionary dict;
    bench::load_project_dictionary(dict, objects);
    std::printf("%-9s %12s %12s %8s\n", "sys_tick", "segments/s", "ceiling/s", "ratio");
    for (int tick : {3, 1}) {
        sim::PtyDrive drive;
        drive.add_engine(std::make_unique<sim::ScopeEngine>());
        auto port = bench::open_sim_port(drive, objects);
        if (!port) return 1;
        DriveLink link(port.get());
        LinkState st;
        LiveStatus live;
        LinkScheduler sched(link, st, live);
        ScopeModel scope(link, st, dict);
        Host host;
        host.scope = &scope;
        sched.set_host(&host);
        sched.background().set_scope(scope.activity());
        scope.load();
        // Two 32-bit channels of 1024 samples: 8192 bytes.
        drive.set_value(0x230005, 0x606C0020);
        drive.set_value(0x230006, 0x60630020);
        drive.set_value(0x230008, 1);
        drive.set_value(0x23000A, capture_bytes / 8);
        for (int ch : {0, 2}) {
            scope.setup.select_object(
                ch, scope.setup.entry_index_or_add(ch == 0 ? 0x606C00 : 0x606300, ch) + 1);
            scope.setup.channels[static_cast<std::size_t>(ch)].enabled = true;
        }
        scope.setup.sample_count_text = QString::number(capture_bytes / 8);
        st.sys_tick = static_cast<std::uint8_t>(tick);
        sched.set_timer_period(tick);

        QElapsedTimer upload;
        double upload_ms = 0;
        int done = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (st.send_half_owner() ==
                SendHalf::page_polling) {  // no pages here: straight back to the cycle
                st.hand_to_background(poll_identity);
            }
            if (st.scope_phase == ScopePhase::segments_arriving && !upload.isValid())
                upload.start();
            if (upload.isValid() && st.scope_phase == ScopePhase::idle &&
                scope.capture.scope_raw_count[1] == capture_bytes) {
                upload_ms += upload.nsecsElapsed() / 1e6;
                upload.invalidate();
                scope.capture.scope_raw_count[1] = 0;
                if (++done == captures)
                    app.quit();
                else
                    scope.acquisition.start_or_stop();
            }
        });
        watch.start(0);
        sched.set_timer_enabled(true);
        scope.acquisition.start_or_stop();
        QTimer::singleShot(120000, &app, &QCoreApplication::quit);
        app.exec();
        sched.set_timer_enabled(false);
        watch.stop();
        const double segments =
            double(done) * ((capture_bytes + segment_bytes - 1) / segment_bytes);
        const double rate = upload_ms > 0 ? segments / (upload_ms / 1000) : 0;
        const double ceiling = 1000.0 / (2.0 * tick);
        std::printf("%-6d ms %12.1f %12.1f %8.2f   (%d uploads, %.0f ms each)\n", tick, rate,
                    ceiling, rate / ceiling, done, done ? upload_ms / done : 0.0);
        port->close();
        drive.stop();
    }
    std::printf("goal: ratio close to 1 (a 8192-byte upload takes 1171 segments)\n");
    return 0;
}
