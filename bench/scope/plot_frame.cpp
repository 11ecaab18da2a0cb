// One frame of the Scope window's plot: decode a full capture, rescale four channels of 8192
// samples through their unit formulas, and paint them into the plot widget at the window's size
// (offscreen); also a zoomed window and a cursor move, which paints over the kept traces without
// drawing them again. Reported per frame as a ratio of a 60 Hz frame (16.7 ms), in processor time,
// and as a ratio of the same plot painted without traces in the same run.
// Four channels of 8192 samples is more than a capture can hold (goal at most 0.25 of a frame);
// the largest real captures fill the drive's 8192 bytes: four 16-bit channels of 1024 samples,
// one of 4096, two 32-bit channels of 1024, and with 8-bit objects four channels of 2048 or one
// of 8192, the most samples a capture holds (goal at most 0.1 of a frame each).
//   ./build/bench/scope/bench_scope_plot_frame [frames]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <ctime>
#include <string>

#include "frame_budget.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "scope/scope_model.h"
#include "scope/scope_scaling.h"
#include "scope/ui/scope_plot.h"
#include "scope_bench_support.h"

using namespace tavro;

namespace {
constexpr double frame_ms = 1000.0 / 60;

// Time per call: the processor time this thread spent (what a frame costs, whatever else runs
// on the machine), and the wall time beside it.
struct Cost {
    double cpu_ms;
    double wall_ms;
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <class F>
Cost per_call_ms(int n, F f) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = thread_cpu_ms();
    for (int i = 0; i < n; ++i) f();
    return {(thread_cpu_ms() - cpu0) / n, t.nsecsElapsed() / 1e6 / n};
}

// The same frame without traces (the grid, the labels, the picture filled and copied), measured
// in the same run: what a frame costs whatever it shows.
double floor_ms = 0;

void report(const char* what, Cost c) {
    std::printf("%-38s %9.3f ms %7.3f of a frame", what, c.cpu_ms, c.cpu_ms / frame_ms);
    if (floor_ms > 0) std::printf(" %7.2f x floor", c.cpu_ms / floor_ms);
    std::printf("   (wall %.3f ms)\n", c.wall_ms);
}
}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Dictionary dict;
    bench::load_project_dictionary(dict, bench::project_objects());
    DriveLink link;
    RefValues refs;
    refs.store(RefToken::ref_64100320, 10000);
    refs.store(RefToken::ref_65100310, 100);
    refs.store(RefToken::ref_30400710, 50);
    LinkState st(refs);
    ScopeModel scope(link, st, dict);
    scope.load();
    // Four channels with formula units: current (Ap), velocity (rpm), position (rev), demand.
    const std::int32_t keys[4] = {0x607800, 0x606C00, 0x606300, 0x606B00};
    for (int ch = 0; ch < 4; ++ch) {
        ScopeChannel& c = scope.setup.channels[static_cast<std::size_t>(ch)];
        scope.setup.select_object(ch, scope.setup.entry_index_or_add(keys[ch], ch) + 1);
        c.enabled = true;
        c.unit_index = 0;
        for (int i = 0; i < scope_max_samples; ++i)
            c.samples[static_cast<std::size_t>(i)] = (i * (ch + 3)) % 2000 - 1000;
    }
    // Decode of a full buffer: one 8-bit channel of 8192 values is the most values a capture holds.
    std::array<ScopeChannel, 5> one;
    one[0] = scope.setup.channels[0];
    one[0].entries[0].type_name = "uint8";
    report("decode 8192 bytes", per_call_ms(frames, [&] {
               unpack_capture(scope.capture.scope_raw.data(), scope_buffer_bytes, one, true);
           }));

    ScopeDisplay& d = scope.display;
    d.valid_data = true;
    d.zoom_depth = 0;
    d.zoom_ranges[0] = {0, scope_max_samples - 1};
    // The plot at the window's size, painted into an image as the screen would show it.
    ScopePlot plot(scope);
    plot.resize(933, 429);
    QImage screen(plot.size(), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] { plot.render(&screen); };
    auto frame = [&] {
        d.redraw();
        plot.mark_traces_changed();
        paint();
    };
    auto enable = [&](int channels) {
        for (int ch = 0; ch < 4; ++ch)
            scope.setup.channels[static_cast<std::size_t>(ch)].enabled = ch < channels;
    };
    enable(0);
    for (int i = 0; i < 3; ++i) frame();  // the first frames lay out the labels' glyphs
    floor_ms = per_call_ms(frames, frame).cpu_ms;
    std::printf("floor: the plot without traces %.3f ms, %.3f of a frame\n", floor_ms,
                floor_ms / frame_ms);
    enable(4);
    report("rescale + paint, 4 x 8192 samples", per_call_ms(frames, frame));
    report("  of which rescale", per_call_ms(frames, [&] { d.redraw(); }));
    report("  of which paint", per_call_ms(frames, [&] {
               plot.mark_traces_changed();
               paint();
           }));
    // The real captures of 8192 bytes: `channels` channels of `samples` each.
    struct Capture {
        const char* what;
        int channels;
        int samples;
    };
    for (const Capture c : {Capture{"4 x 1024 Integer16", 4, 1024},
                            Capture{"1 x 4096 Integer16", 1, 4096},
                            Capture{"2 x 1024 Integer32", 2, 1024},
                            Capture{"4 x 2048 Integer8", 4, 2048},
                            Capture{"1 x 8192 Integer8", 1, 8192}}) {
        enable(c.channels);
        d.zoom_ranges[0] = {0, c.samples - 1};
        report((std::string("rescale + paint, ") + c.what).c_str(), per_call_ms(frames, frame));
    }
    enable(4);
    d.zoom_ranges[0] = {0, scope_max_samples - 1};
    d.zoom_ranges[1] = {1000, 1999};
    d.zoom_depth = 1;
    report("rescale + paint, zoomed to 1000", per_call_ms(frames, frame));
    d.zoom_depth = 0;
    frame();
    scope.cursors.channel_chosen(0);
    scope.cursors.cursor_button(Cursor::X1);
    double x = 100;
    const int drawn = plot.trace_draws();
    report("cursor move + paint (traces kept)", per_call_ms(frames * 5, [&] {
               scope.cursors.mouse_move(false, x, 300);
               paint();
               x = x > 13000 ? 100 : x + 37;
           }));
    if (plot.trace_draws() != drawn) std::printf("note: a cursor move drew the traces again\n");
    std::printf("goal: 4 x 8192 at most 0.25 of a 60 Hz frame; each real capture at most 0.1\n");
    return 0;
}
