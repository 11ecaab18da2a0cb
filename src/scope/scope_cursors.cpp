/*
 * Turns mouse events on the plot into cursor positions, read-out texts, zoom levels and pan
 * offsets, reading samples and visible ranges from ScopeDisplay. A press, then moves, then a
 * release drive each gesture: a left drag moves a cursor line or pans, and a right drag draws the
 * zoom rectangle. Zoom and pan write `display_.zoom_ranges` at `zoom_depth` and redraw. The
 * display's rescale hook calls `refresh_readouts`, so the read-outs follow every new range. Every
 * state change ends in `changed`.
 */
#include "scope/scope_cursors.h"

#include <algorithm>
#include <cmath>

#include "dictionary/units.h"
#include "link/sdo_frame.h"
#include "platform/number_rules.h"
#include "scope/scope_scaling.h"

namespace tavro {
namespace {
constexpr double drag_margin_low = 60;
constexpr double drag_margin_high = 80;
constexpr double zoom_back_twips = 10;
// Microseconds per period tick. For example, sample 10 with a period of 2 ticks reads 10 x 2 x
// 62.5 = 1250.
constexpr double tick_us = 62.5;

bool is_x(Cursor c) {
    return c == Cursor::X1 || c == Cursor::X2;
}
double lead(const QString& t) {
    return val(t.toStdString());
}
}  // namespace

ScopeCursors::ScopeCursors(ScopeDisplay& display, ScopeCaptureState& capture)
    : display_(display), cap_(capture) {
    display_.on_rescale = [this] { refresh_readouts(); };
}

void ScopeCursors::notify() {
    if (changed) changed();
}

QLineF ScopeCursors::line(Cursor c) const {
    const double p = position(c);
    // The line reaches 10 twips past both edges of the plot.
    if (is_x(c)) return {p, -10, p, plot_height + 10};
    return {-10, p, plot_width + 10, p};
}

int ScopeCursors::sample_under(double x, bool x2_rule) const {
    const SampleRange r = display_.visible();
    const double span = r.last - r.first;
    double k;
    // Both rules map x across the visible span. On a plot 1000 twips wide showing samples
    // 100..300, x = 333 gives round(66.6 + 100) = 167 under X2's rule. X1's rule gives trunc(66600
    // / 1000) + 100 = 166.
    if (x2_rule) {
        k = round_half_even(span * x / plot_width + r.first);
    } else {
        k = std::trunc(round_half_even(span * x) / round_half_even(plot_width)) + r.first;
    }
    // The result is clamped to 0..last, so a pointer past either edge reads an end sample.
    return static_cast<int>(std::clamp(k, 0.0, double(std::max(r.last, 0))));
}

QString ScopeCursors::time_text(int sample) const {
    return QString::fromStdString(decimal_text(sample * display_.period_ticks() * tick_us));
}

QString ScopeCursors::channel_value(int ch, int sample) const {
    const ScopeChannel& c = display_.setup().channels[static_cast<std::size_t>(ch)];
    const OdEntry* e = c.shown_entry();
    if (!e || sample < 0 || sample >= scope_max_samples) return {};
    // The raw sample is converted as an unsigned 32-bit value into the channel's chosen unit.
    const Calc<QString> t = raw_to_display(c.samples[static_cast<std::size_t>(sample)], c.unit(),
                                           e->unit_text, type_u32, *display_.refs);
    return t.ok() ? t.value : not_convertible_text;
}

void ScopeCursors::cursor_button(Cursor c) {
    const auto k = static_cast<std::size_t>(c);
    // A switched cursor starts unhighlighted, so the next move must come within the grip before a
    // drag can begin.
    away_[k] = true;
    on_[k] = !on_[k];
    if (on_[k]) display_.change_curve_unit();
    notify();
}

void ScopeCursors::pan_button() {
    pan_mode_ = !pan_mode_;
    notify();
}

void ScopeCursors::channel_chosen(int g) {
    if (g < 0 || g > cursor_null_channel) return;
    g_ = g;
    display_.change_curve_unit();
    update_differences();
    notify();
}

bool ScopeCursors::others_away(Cursor c) const {
    for (int i = 0; i < 4; ++i)
        if (i != static_cast<int>(c) && !away_[static_cast<std::size_t>(i)]) return false;
    return true;
}

void ScopeCursors::mouse_down(MouseButton b, double x, double y) {
    const bool all_away = std::all_of(away_.begin(), away_.end(), [](bool a) { return a; });
    if (pan_mode_) {
        if (b == MouseButton::left) {
            // A pan drag starts only when no cursor line is highlighted, so grabbing a line never
            // pans.
            if (all_away && !pan_drag_) {
                pan_drag_ = true;
                pan_start_x_ = round_half_even(x);
                pan_start_range_ = display_.visible();
            }
            return;
        }
        // Any other button leaves pan mode.
        pan_mode_ = false;
        pan_drag_ = false;  // the drag ends with pan mode
    }
    // The same rule as for panning: the zoom rectangle starts only when no line is under the
    // pointer.
    if (b == MouseButton::right && !zoom_box_ && all_away) {
        zoom_box_ = true;
        rect_shown_ = false;
        zoom_x0_ = round_half_even(x);
        zoom_y0_ = round_half_even(y);
    }
    notify();
}

void ScopeCursors::mouse_move(bool left_only, double x, double y) {
    auto& zr = display_.zoom_ranges;
    // Panning works only while zoomed in. Moving 500 twips to the right shifts the window 5
    // samples earlier. The clamp keeps the window of unchanged width inside the full range zr[0].
    if (pan_drag_ && left_only && display_.zoom_depth != 0) {
        const SampleRange s = pan_start_range_;
        const int width = s.last - s.first;
        double start = round_half_even(s.first - (x - pan_start_x_) / pan_twips_per_sample);
        start = std::clamp(start, 0.0, double(std::max(zr[0].last - width, 0)));
        zr[static_cast<std::size_t>(display_.zoom_depth)] = {static_cast<int>(start),
                                                             static_cast<int>(start) + width};
        display_.redraw();
    }
    if (zoom_box_) {
        rect_shown_ = true;
        rect_ = QRectF(QPointF(zoom_x0_, zoom_y0_), QPointF(x, y)).normalized();
    }
    if (display_.valid_data) {
        // Each enabled channel showing an object gets the value of the sample under the pointer,
        // which X1 and X2 copy while they are dragged.
        pointer_sample_ = sample_under(x, false);
        for (int i = 0; i < scope_channel_count; ++i) {
            ScopeChannel& c = display_.setup().channels[static_cast<std::size_t>(i)];
            if (c.enabled && c.shown_entry()) c.value_text = channel_value(i, pointer_sample_);
        }
    }
    if (!pan_drag_)
        for (Cursor c : {Cursor::X2, Cursor::X1, Cursor::Y2, Cursor::Y1})
            hover_and_drag(c, left_only, x, y);
    notify();
}

void ScopeCursors::hover_and_drag(Cursor c, bool left_only, double x, double y) {
    const auto k = static_cast<std::size_t>(c);
    // A line reacts only when it is on and every other line is away, so at most one line is moved
    // at a time.
    if (!on_[k] || !others_away(c)) return;
    const double p = is_x(c) ? x : y;
    const double extent = is_x(c) ? plot_width : plot_height;
    if (left_only && !away_[k]) {
        // Positions within 60 twips of the low edge or 80 of the high edge are ignored, so the
        // line stays put there.
        if (p > drag_margin_low && p < extent - drag_margin_high) pos_[k] = p;
        // With "Null" chosen (g_ == 4), the line moves but no read-out changes.
        if (g_ < scope_channel_count) {
            switch (c) {
                case Cursor::X1:
                    x1_text = time_text(pointer_sample_);
                    if (!on_[static_cast<std::size_t>(Cursor::Y1)])
                        y1_text =
                            display_.setup().channels[static_cast<std::size_t>(g_)].value_text;
                    break;
                case Cursor::X2:
                    x2_text = time_text(pointer_sample_);
                    if (!on_[static_cast<std::size_t>(Cursor::Y2)])
                        y2_text =
                            display_.setup().channels[static_cast<std::size_t>(g_)].value_text;
                    break;
                case Cursor::Y2:
                    y2_text = level_text(display_.value_at(g_, pos_[k]));
                    break;
                case Cursor::Y1:
                    y1_text = level_text(display_.value_at(g_, pos_[k]));
                    break;
            }
            update_differences();
        }
    }
    // Recomputed on every move: the line is highlighted while the pointer is within cursor_grip
    // twips of it.
    away_[k] = std::fabs(p - pos_[k]) > cursor_grip;
}

void ScopeCursors::mouse_up(MouseButton b, double x, double) {
    if (pan_mode_ || pan_drag_) pan_drag_ = false;
    if (zoom_box_) {
        zoom_box_ = false;
        rect_shown_ = false;
        zoom_release(std::clamp(round_half_even(x), 0.0, plot_width));
    }
    (void)b;
    notify();
}

void ScopeCursors::zoom_release(double x1) {
    // No zoom before a capture has set the sample size.
    if (cap_.bytes_per_sample == 0) return;
    auto& zr = display_.zoom_ranges;
    int& depth = display_.zoom_depth;
    // Dragging to the right zooms in. For example, a plot showing 0..1000 with the box from a
    // quarter to half its width zooms to 250..500. At the tenth level further boxes are ignored.
    if (x1 > zoom_x0_) {
        if (depth < zoom_levels) {
            const SampleRange prev = zr[static_cast<std::size_t>(depth)];
            const double span = prev.last - prev.first;
            const SampleRange next{
                static_cast<int>(round_half_even(span * zoom_x0_ / plot_width + prev.first)),
                static_cast<int>(round_half_even(span * x1 / plot_width + prev.first))};
            // One sample, or no change at all, is no zoom.
            if (next.first == next.last || next == prev) return;
            zr[static_cast<std::size_t>(++depth)] = next;
            display_.redraw();
        }
    } else if (x1 < zoom_x0_ - zoom_back_twips && depth > 0) {
        --depth;
        display_.redraw();
    }
    display_.relabel_time();
}

void ScopeCursors::refresh_readouts() {
    const int k1 = sample_under(position(Cursor::X1), false);
    const int k2 = sample_under(position(Cursor::X2), true);
    const ScopeChannel& c = display_.setup().channels[static_cast<std::size_t>(g_)];
    // With no object on the read-out channel (including "Null"), every read-out is cleared.
    if (!c.shown_entry()) {
        for (QString* l :
             {&x1_text, &y1_text, &x2_text, &y2_text, &y_unit_text, &dy_text, &dx_text})
            l->clear();
        return;
    }
    if (g_ < scope_channel_count) {
        // Only lines that are on and not under the pointer are refreshed. A highlighted line keeps
        // the texts set while it is dragged.
        auto on_away = [&](Cursor x) {
            return on_[static_cast<std::size_t>(x)] && away_[static_cast<std::size_t>(x)];
        };
        if (on_away(Cursor::X1)) {
            x1_text = time_text(k1);
            y1_text = channel_value(g_, k1);
        }
        if (on_away(Cursor::X2)) {
            x2_text = time_text(k2);
            y2_text = channel_value(g_, k2);
        }
        if (on_away(Cursor::Y1)) y1_text = level_text(display_.value_at(g_, position(Cursor::Y1)));
        if (on_away(Cursor::Y2)) y2_text = level_text(display_.value_at(g_, position(Cursor::Y2)));
    }
    update_differences();
}

QString ScopeCursors::level_text(double v) const {
    const QString& scale = display_.setup().channels[static_cast<std::size_t>(g_)].scale_text;
    return scale_number_text(v, lead(scale), ScaleDigits::fixed);
}

void ScopeCursors::update_differences() {
    // The time difference is X2 minus X1, but the level difference below is Y1 minus Y2. Each
    // takes the leading number of its texts.
    dx_text = !x1_text.isEmpty() && !x2_text.isEmpty()
                  ? QString::fromStdString(decimal_text(lead(x2_text) - lead(x1_text)))
                  : QString();
    y_unit_text = display_.setup().channels[static_cast<std::size_t>(g_)].unit();
    dy_text = !y1_text.isEmpty() && !y2_text.isEmpty() ? level_text(lead(y1_text) - lead(y2_text))
                                                       : QString();
}

}  // namespace tavro
