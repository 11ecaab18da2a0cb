// The plot model's work for one frame: decode a full capture, rescale four channels of 8192
// samples through their unit formulas and build their traces; also a zoomed window and a cursor
// move. Reported per frame as a ratio of a 60 Hz frame (16.7 ms); goal at most 0.25. The
// QPainter drawing comes with the window and is not in these figures.
//   ./build/bench/scope/bench_scope_plot [frames]
#include <cstdio>

#include "frame_budget.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "scope/scope_model.h"
#include "scope/scope_scaling.h"
#include "scope_bench_support.h"

using namespace tavro;

namespace {
using bench::frame_ms;
using bench::per_call_ms;

void report(const char* what, double ms) {
    std::printf("%-38s %10.3f ms %8.3f of a frame\n", what, ms, ms / frame_ms);
}
}  // namespace

int main(int argc, char** argv) {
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
    scope.Form_Load();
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
    auto frame = [&] {
        d.redraw();
        std::size_t n = 0;
        for (int ch = 0; ch < 4; ++ch) n += d.trace_points(ch, 933, 429).size();
        if (n == 0) std::abort();
    };
    report("rescale + traces, 4 x 8192 samples", per_call_ms(frames, frame));
    d.zoom_ranges[1] = {1000, 1999};
    d.zoom_depth = 1;
    report("rescale + traces, zoomed to 1000", per_call_ms(frames, frame));
    d.zoom_depth = 0;
    scope.cursors.channel_chosen(0);
    scope.cursors.cursor_button(Cursor::X1);
    double x = 100;
    report("cursor move (no rescale)", per_call_ms(frames * 50, [&] {
               scope.cursors.mouse_move(false, x, 300);
               x = x > 13000 ? 100 : x + 37;
           }));
    std::printf("goal: a frame at most 0.25 of a 60 Hz frame\n");
    return 0;
}
