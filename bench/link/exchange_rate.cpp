// Exchange rate of the background cycle against the simulated drive on a pty, at sys_tick 1, 2
// and 3 ms, as objects per second and as a ratio of the design ceiling of one exchange per two
// ticks (1000 / (2 x sys_tick) per second). Also the CPU time of one tick.
//   ./build/bench/link/bench_exchange_rate [seconds per period]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "dictionary/od_source.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/serial_port.h"
#include "sim/pty_drive.h"
#include "sim_port.h"

using namespace tavro;

namespace {
std::vector<OdSourceObject> objects() {
    std::vector<OdSourceObject> v;
    auto add = [&](std::uint16_t i, std::uint8_t s, const char* type) {
        OdSourceObject o;
        o.index = i;
        o.subindex = s;
        o.type_word = type;
        o.access = "RW";
        o.default_value = "1";
        v.push_back(o);
    };
    for (std::int32_t a : BackgroundCycle::identity_ods)
        add(static_cast<std::uint16_t>(a >> 16), static_cast<std::uint8_t>(a >> 8),
            (a & 0xFF) == 4 ? "Unsigned32" : "Unsigned16");
    for (std::int32_t a : BackgroundCycle::monitor_ods)
        add(static_cast<std::uint16_t>(a >> 16), static_cast<std::uint8_t>(a >> 8), "Unsigned16");
    return v;
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-9s %12s %12s %8s %14s\n", "sys_tick", "objects/s", "ceiling/s", "ratio",
                "cpu/tick (ms)");
    for (int tick : {3, 2, 1}) {
        sim::PtyDrive drive;
        auto port = bench::open_sim_port(drive, objects());
        if (!port) return 1;
        DriveLink link(port.get());
        LinkState st;
        LiveStatus live;
        LinkScheduler sched(link, st, live);
        QObject::connect(&sched, &LinkScheduler::link_lost,
                         [] { std::fprintf(stderr, "link lost\n"); });
        st.sys_tick = static_cast<std::uint8_t>(tick);
        sched.set_timer_period(tick);
        QElapsedTimer wall;
        const double cpu0 = cpu_ms();
        wall.start();
        sched.set_timer_enabled(true);
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, &app, &QCoreApplication::quit);
        // Page polling has nothing to poll here: send the cycle back to the identity list.
        QTimer keep;
        QObject::connect(&keep, &QTimer::timeout, [&] {
            if (st.Com_Change == 1) {
                st.Com_Change = 0;
                st.sub_Pointer = 0;
                st.poll_state = poll_identity;
            }
        });
        keep.start(0);
        stop.start(seconds * 1000);
        app.exec();
        sched.set_timer_enabled(false);
        keep.stop();
        const double elapsed = wall.elapsed() / 1000.0;
        const double cpu = cpu_ms() - cpu0;
        const double rate = sched.frames_accepted() / elapsed;
        const double ceiling = 1000.0 / (2.0 * tick);
        const double timer_ticks = elapsed * 1000.0 / tick;
        std::printf("%-6d ms %12.1f %12.1f %8.2f %14.3f\n", tick, rate, ceiling, rate / ceiling,
                    cpu / std::max(1.0, timer_ticks));
        port->close();
        drive.stop();
    }
    std::printf(
        "goal: ratio >= 0.9 at 3 ms and 2 ms; cpu/tick a small fraction of sys_tick\n"
        "(every request waits 5 ms first, so a send tick lasts at least 5 ms)\n");
    return 0;
}
