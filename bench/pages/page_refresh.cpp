// Rows refreshed per second on a visible 40-row page against the simulated drive on a pty, with
// the scheduler's timer at sys_tick 3 ms, as a ratio of the design ceiling of one row per two
// ticks (1000 / (2 x sys_tick) per second). The passes' idle ticks and the background cycle
// after every third pass are part of the figure; the ceiling of a pass alone is printed beside.
//   ./build/bench/pages/bench_page_refresh [seconds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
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
#include "platform/serial_port.h"
#include "sim/pty_drive.h"
#include "sim_port.h"

using namespace tavro;

namespace {

constexpr int page_rows = 40;
constexpr int tick_ms = 3;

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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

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

    sim::PtyDrive drive;
    auto port = bench::open_sim_port(drive, objects());
    if (!port) return 1;
    DriveLink link(port.get());
    LinkState st;
    LiveStatus live;
    LinkScheduler sched(link, st, live);
    GridForms forms;
    forms.set(4, &page);
    PagePolling polling(link, st, forms);
    sched.set_page(&polling);
    QObject::connect(&sched, &LinkScheduler::link_lost,
                     [] { std::fprintf(stderr, "link lost\n"); });
    st.sys_tick = tick_ms;
    sched.set_timer_period(tick_ms);
    polling.select_page(4);

    // Count from the first full pass on, once the identity list no longer matters.
    drive.clear_log();
    QElapsedTimer wall;
    wall.start();
    sched.set_timer_enabled(true);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    sched.set_timer_enabled(false);
    const double elapsed = wall.elapsed() / 1000.0;

    std::uint64_t rows = 0;
    for (const auto& e : drive.frame_log()) {
        if (e.kind != sim::LogKind::rx || e.bytes.size() != 10 || e.bytes[1] != 0x40) continue;
        const std::int32_t key = static_cast<std::uint8_t>(e.bytes[2]) * 256 +
                                 static_cast<std::uint8_t>(e.bytes[3]) * 65536 +
                                 static_cast<std::uint8_t>(e.bytes[4]);
        rows += page_keys.count(key);
    }
    const double rate = rows / elapsed;
    const double ceiling = 1000.0 / (2.0 * tick_ms);
    const double pass_ceiling = ceiling * page_rows / (page_rows + 7);  // 6 idle + 1 end tick
    std::printf("%-9s %10s %12s %8s %14s %8s\n", "sys_tick", "rows/s", "ceiling/s", "ratio",
                "pass ceiling/s", "ratio");
    std::printf("%-6d ms %10.1f %12.1f %8.2f %14.1f %8.2f\n", tick_ms, rate, ceiling,
                rate / ceiling, pass_ceiling, rate / pass_ceiling);
    std::printf(
        "ceiling: one row per two ticks; a pass of %d rows adds 7 ticks without a request, and\n"
        "every request waits 5 ms first, so a send tick lasts at least 5 ms\n",
        page_rows);
    port->close();
    drive.stop();
    return 0;
}
