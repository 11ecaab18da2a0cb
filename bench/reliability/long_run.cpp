// A long run: the link with every activity's model against the simulated drive through a real
// pty, used as an engineer would for a long session (pages polled, captures, sweeps, an edit now
// and then, table and configuration reads), at the fastest period. Every minute it prints the
// resident memory, the longest gap between two ticks and what completed; at the end the figures
// a reviewer needs: memory growth after the first minute and the longest stall.
//   long_run [--minutes N]   (30 by default; build with TAVRO_SANITIZE for the ASan run)
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "activity_rig.h"

using namespace tavro;
using namespace tavro::testing;
using Clock = std::chrono::steady_clock;

namespace {

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const UserActivity* find_activity(const char* name) {
    for (const UserActivity& a : activities)
        if (std::strcmp(a.name, name) == 0) return &a;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--minutes") == 0) minutes = std::atoi(argv[i + 1]);
    QCoreApplication app(argc, argv);
    ActivityRig rig;
    std::string error;
    if (!rig.start(&error)) {
        std::fprintf(stderr, "long_run: %s\n", error.c_str());
        return 1;
    }
    // The session's round: what a user does again and again.
    const char* round[] = {"page_polling_with_text_row", "capture_upload", "edit", "sweep",
                           "identity_and_monitor_lists", "capture_upload", "position_table_read",
                           "configuration_read"};
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::minutes(minutes);
    auto last_tick = Clock::now();
    auto next_report = t0 + std::chrono::minutes(1);
    double worst_gap_ms = 0, minute_gap_ms = 0;
    long rss_after_first_minute = 0, rss_max = 0;
    int completed = 0, failed_starts = 0, unfinished = 0;
    std::size_t next = 0;
    // Every tick, also those an activity's start runs, counts; the pacing sleep is not a stall.
    rig.on_tick = [&] {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last_tick).count();
        last_tick = now;
        minute_gap_ms = std::max(minute_gap_ms, gap - ActivityRig::pace_ms);
    };
    std::printf("minute  rss_kib  longest_tick_gap_ms  completed  failed_starts  unfinished\n");
    while (Clock::now() < end) {
        const UserActivity* a = find_activity(round[next++ % std::size(round)]);
        rig.start_requests = rig.drive.requests_seen();
        rig.sink.messages.clear();
        if (!a->start(rig)) {
            ++failed_starts;
            continue;
        }
        bool done = false;
        for (int t = 0; t < 60000 && !done; ++t) {
            rig.tick();
            const auto now = Clock::now();
            done = a->ended(rig);
            if (now >= next_report) {
                const long rss = resident_kib();
                const int minute = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::minutes>(now - t0).count());
                if (minute == 1) rss_after_first_minute = rss;
                rss_max = std::max(rss_max, rss);
                worst_gap_ms = std::max(worst_gap_ms, minute_gap_ms);
                std::printf("%6d  %7ld  %19.1f  %9d  %13d  %10d\n", minute, rss, minute_gap_ms,
                            completed, failed_starts, unfinished);
                std::fflush(stdout);
                minute_gap_ms = 0;
                next_report += std::chrono::minutes(1);
            }
        }
        done ? ++completed : ++unfinished;
        // The page in front stays polled between activities for a moment.
        rig.run(200);
    }
    const long rss_end = resident_kib();
    std::printf("\nminutes %d; activities completed %d, failed to start %d, unfinished %d\n", minutes,
                completed, failed_starts, unfinished);
    std::printf("resident memory: after minute 1 %ld KiB, at the end %ld KiB, largest %ld KiB "
                "(growth after minute 1: %+ld KiB)\n",
                rss_after_first_minute, rss_end, rss_max, rss_end - rss_after_first_minute);
    std::printf("longest gap between two ticks beyond the %d ms pacing: %.1f ms\n",
                ActivityRig::pace_ms, worst_gap_ms);
    return unfinished == 0 && failed_starts == 0 ? 0 : 1;
}
