// Rows refreshed per second on a visible 40-row page against the simulated drive, at sys_tick 1,
// 2, 3, 5 and 10 ms, on the bare pty and through a relay that paces the bytes at 38400 baud, as a
// ratio of the ceiling measured on this machine just before (the scheduler's timer with an empty
// loop that only waits the 5 ms of every request; see tick_ceiling.h). A pass adds 7 ticks
// without a request and the background cycle runs after every third pass: those are part of the
// figure, and the share a pass alone could reach is printed beside. CPU: the program thread,
// beside the floor the empty loop's timer alone costs.
//   ./build/bench/pages/bench_page_refresh [seconds per figure]
#include <QCoreApplication>
#include <cstdio>
#include <set>

#include "dictionary/dictionary.h"
#include "dictionary/od_record.h"
#include "dictionary/od_source.h"
#include "link/background_cycle.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "pages/grid_forms.h"
#include "pages/page_polling.h"
#include "pages/page_row.h"
#include "pages/param_page.h"
#include "sim_port.h"
#include "tick_ceiling.h"

using namespace tavro;

namespace {

constexpr int page_rows = 40;

OdSourceObject object(std::int32_t key, const char* type, const char* access) {
    OdSourceObject o;
    o.index = static_cast<std::uint16_t>(key >> 8);
    o.subindex = static_cast<std::uint8_t>(key);
    o.type_word = type;
    o.access = access;
    o.default_value = "1";
    o.unit_text = "[DEC]N*1";
    o.name_en = "Row";
    return o;
}

std::vector<OdSourceObject> objects() {
    std::vector<OdSourceObject> v;
    for (std::int32_t a : BackgroundCycle::identity_ods)
        v.push_back(object(key_of_address(a), (a & 0xFF) == 4 ? "Unsigned32" : "Unsigned16", "R"));
    for (std::int32_t a : BackgroundCycle::monitor_ods)
        v.push_back(object(key_of_address(a), "Unsigned16", "RW"));
    for (int i = 1; i <= page_rows; ++i) v.push_back(object(0x500000 + i, "Unsigned16", "RWH"));
    return v;
}

}  // namespace

// Page rows read per second on `line` at `tick` ms.
double rows_per_second(bench::SimLine& line, ParamPage& page, const std::set<std::int32_t>& keys,
                       int tick, double seconds, double* cpu_percent) {
    DriveLink link(line.port.get());
    LinkState st;
    LiveStatus live;
    LinkScheduler sched(link, st, live);
    GridForms forms;
    forms.set(4, &page);
    PagePolling polling(link, st, forms);
    sched.set_page(&polling);
    polling.select_page(4);
    line.drive.clear_log();
    const bench::Run run = bench::run_scheduler(sched, st, tick, seconds);
    *cpu_percent = run.cpu_percent;
    std::uint64_t rows = 0;
    for (const auto& e : line.drive.frame_log()) {
        if (e.kind != sim::LogKind::rx || e.bytes.size() != 10 || e.bytes[1] != 0x40) continue;
        const std::int32_t key = static_cast<std::uint8_t>(e.bytes[2]) * 256 +
                                 static_cast<std::uint8_t>(e.bytes[3]) * 65536 +
                                 static_cast<std::uint8_t>(e.bytes[4]);
        rows += keys.count(key);
    }
    return rows / run.seconds;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    Dictionary dict;
    QByteArray db;
    for (const auto& o : objects()) {
        OdRecord r;
        std::string error;
        if (encode_od_record(o, r, error)) db.append(r.data(), od_record_size);
    }
    dict.load_bytes(db);
    ParamPage page("Basic", "Basic/Basic", "");
    std::set<std::int32_t> page_keys;
    for (int i = 1; i <= page_rows; ++i) {
        append_page_row(page.grid(0), dict.get_od_entry(0x500000 + i), 0x500000 + i, 1);
        page_keys.insert(0x500000 + i);
    }
    page.visible = true;

    const double pass_share = static_cast<double>(page_rows) / (page_rows + 7);
    std::printf("%-8s %-7s %9s %11s %8s %11s %7s\n", "line", "tick", "rows/s", "ceiling/s", "ratio",
                "pass share", "cpu %");
    for (int baud : {0, 38400}) {
        for (int tick : {1, 2, 3, 5, 10}) {
            const bench::Ceiling ceiling = bench::measured_ceiling(tick, seconds);
            bench::SimLine line;
            if (!line.open(objects(), baud)) return 1;
            double cpu = 0;
            const double rate = rows_per_second(line, page, page_keys, tick, seconds, &cpu);
            const double c = ceiling.sends_per_second;
            std::printf("%-8s %4d ms %9.1f %11.1f %8.2f %11.2f %7.1f %7.1f\n",
                        baud ? "38400" : "pty", tick, rate, c, rate / c, pass_share, cpu,
                        ceiling.cpu_percent);
        }
    }
    std::printf(
        "ceiling: send ticks per second of the empty loop; a pass of %d rows adds 7 ticks\n"
        "without a request (pass share), and the background cycle runs after every third pass.\n"
        "goal: cpu below 3 %% at 3 ms\n",
        page_rows);
    return 0;
}
