// Exchanges per second of the background cycle against the simulated drive, at sys_tick 1, 2, 3,
// 5 and 10 ms, on the bare pty and through a relay that paces the bytes at 38400 baud. Each figure
// is printed beside the ceiling measured on this machine just before it (the scheduler's timer
// with an empty loop that only waits the 5 ms of every request; see tick_ceiling.h) and as a
// ratio of it: send ticks (the goal is >= 0.95) and exchanges (the cycle itself leaves some send
// ticks idle between its passes, so this ratio is lower by design). CPU: the program thread, % of a
// core.
//   ./build/bench/link/bench_exchange_rate [seconds per figure]
#include <QCoreApplication>
#include <cstdio>

#include "dictionary/od_source.h"
#include "link/activity.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "sim_port.h"
#include "tick_ceiling.h"

using namespace tavro;

namespace {
std::vector<OdSourceObject> objects() {
    std::vector<OdSourceObject> v;
    auto add = [&](std::int32_t a) {
        OdSourceObject o;
        o.index = static_cast<std::uint16_t>(a >> 16);
        o.subindex = static_cast<std::uint8_t>(a >> 8);
        o.type_word = (a & 0xFF) == 4 ? "Unsigned32" : "Unsigned16";
        o.access = "RW";
        o.default_value = "1";
        v.push_back(o);
    };
    for (std::int32_t a : BackgroundCycle::identity_ods) add(a);
    for (std::int32_t a : BackgroundCycle::monitor_ods) add(a);
    return v;
}

// No page is open: page polling hands the send half straight back to the background cycle.
struct NoPage : Activity {
    LinkState& st;
    explicit NoPage(LinkState& s) : st(s) {}
    void next_request() override {
        st.hand_to_background(poll_identity);
    }
    Take take_answer(std::int32_t) override { return Take::next_stage; }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-8s %-7s %11s %11s %11s %9s %9s %7s\n", "line", "tick", "exchanges/s", "sends/s",
                "ceiling/s", "sends", "exch.", "cpu %");
    for (int baud : {0, 38400}) {
        for (int tick : {1, 2, 3, 5, 10}) {
            const bench::Ceiling ceiling = bench::measured_ceiling(tick, seconds);
            bench::SimLine line;
            if (!line.open(objects(), baud)) return 1;
            DriveLink link(line.port.get());
            LinkState st;
            LiveStatus live;
            LinkScheduler sched(link, st, live);
            NoPage no_page(st);
            sched.set_page(&no_page);
            const bench::Run run = bench::run_scheduler(sched, st, tick, seconds);
            const double elapsed = run.seconds;
            const double cpu = run.cpu_percent;
            const double exchanges = sched.frames_accepted() / elapsed;
            const double sends = sched.send_ticks() / elapsed;
            const double c = ceiling.sends_per_second;
            std::printf("%-8s %4d ms %11.1f %11.1f %11.1f %7.2f %7.2f %7.1f %7.1f\n",
                        baud ? "38400" : "pty", tick, exchanges, sends, c, sends / c, exchanges / c,
                        cpu, ceiling.cpu_percent);
        }
    }
    std::printf(
        "goal: sends >= 0.95 of the measured ceiling at every tick; exchanges are the sends less\n"
        "the idle send ticks of the background cycle between its passes\n");
    return 0;
}
