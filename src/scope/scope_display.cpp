/*
 * Turns the raw samples of the four channels into what the plot shows. Movingdata takes in a
 * capture and resets the zoom. change_curve_unit then finds each channel's raw extremes in the
 * visible window, converts them through the unit formula, picks scale and centre, and fills
 * real_values; Print_Pic_Line writes the value labels from the scale and offset texts. The control
 * handlers change one channel's setup and rerun that rescale-and-relabel sequence through redraw.
 * x_of, y_of, trace_points and trace_columns map the cached real_values onto the plot, so painting
 * converts nothing.
 */
#include "scope/scope_display.h"

#include <algorithm>
#include <cmath>

#include "dictionary/units.h"
#include "platform/number_rules.h"
#include "scope/scope_scaling.h"

namespace tavro {
namespace {
// The largest signed 32-bit value; offset_key_press cuts typed offsets back to it, allowing one
// unit of slack either side.
constexpr double max_offset = 2147483647.0;
// Scale steps above and below the centre at which Print_Pic_Line places its labels: with scale 2
// and offset 1 the top label reads 3*2-1 = 5 and the bottom -3*2-1 = -7.
constexpr double label_divisions = 3;

// The number at the front of a box's text as val reads it; used for the period, scale and offset
// boxes.
double lead(const QString& text) {
    return val(text.toStdString());
}
}  // namespace

ScopeDisplay::ScopeDisplay(ScopeSetup& setup, ScopeCaptureState& capture)
    : setup_(setup), cap_(capture) {
    // The idle caption stays until a capture or an import gives a window to describe.
    zoom_text = zoom_caption_idle();
}

double ScopeDisplay::period_ticks() const {
    // The period box's number, handed to the zoom caption and time-label helpers.
    return lead(setup_.period_text);
}

double ScopeDisplay::real_of(int ch, std::int32_t raw) const {
    // Converts one raw sample with the shown object's unit formula and the reference values refs
    // points to. Gives 0 when the channel shows no object or the conversion fails, so a bad
    // formula draws a flat line instead of stopping the rescale.
    const ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    const OdEntry* e = c.shown_entry();
    if (!e) return 0;
    const Calc<double> r = raw_to_real(raw, c.unit(), e->unit_text, *refs);
    return r.ok() ? r.value : 0;
}

void ScopeDisplay::fill_real_values(int ch, int first, int last, double lo, double hi) {
    const auto k = static_cast<std::size_t>(ch);
    const ScopeChannel& c = setup_.channels[k];
    auto& v = real_values[k];
    // Only appends: change_curve_unit clears the vector before each call, and index 0 ends up
    // holding sample `first`.
    v.reserve(static_cast<std::size_t>(last - first + 1));
    // Unit formulas are scalings, so a conversion that agrees with the straight line through the
    // window's extremes at three more points is taken as that line: one formula evaluation per
    // channel instead of one per sample. Anything else is converted sample by sample.
    const double a = raw_min[k], b = raw_max[k];
    bool linear = true;
    // With a flat window (b equal to a) nothing can be probed, linear stays true and every sample
    // gets lo.
    if (b > a) {
        for (double f : {0.25, 0.5, 0.75}) {
            const double x = std::round(a + (b - a) * f);
            const double want = lo + (hi - lo) * (x - a) / (b - a);
            const double got = real_of(ch, static_cast<std::int32_t>(x));
            // Example: raws 0..1000 converting to 0..50 are probed at raws 250, 500 and 750,
            // expected at 12.5, 25 and 37.5. One result off by more than 1e-9 relative (absolute
            // below magnitude 1) sends every sample through real_of.
            if (std::fabs(got - want) > 1e-9 * std::max(1.0, std::fabs(got))) linear = false;
        }
    }
    for (int s = first; s <= last; ++s) {
        const std::int32_t raw = c.samples[static_cast<std::size_t>(s)];
        if (!linear)
            v.push_back(real_of(ch, raw));
        else if (b > a)
            v.push_back(lo + (hi - lo) * (raw - a) / (b - a));
        else
            v.push_back(lo);
    }
}

void ScopeDisplay::Movingdata() {
    auto& ch = setup_.channels;
    // Nothing happens until at least one channel is enabled; the previous data and zoom stay.
    if (std::none_of(ch.begin(), ch.begin() + scope_channel_count,
                     [](const ScopeChannel& c) { return c.enabled; }))
        return;
    // bytes_per_sample is the divisor of the sample count below, so a capture without a known
    // layout is ignored.
    if (cap_.bytes_per_sample <= 0) return;
    // Byte count of the capture, kept in slot 1 of scope_raw_count and capped at the buffer size.
    const int bytes = std::min(cap_.scope_raw_count[1], scope_buffer_bytes);
    // The last argument is true only in scope mode 0 (Normal).
    unpack_capture(cap_.scope_raw.data(), bytes, ch, cap_.scope_mode == 0);
    // valid_data is set here and never cleared, so an empty capture does not hide earlier data.
    if (bytes > 0) valid_data = true;
    zoom_depth = 0;
    // Index of the last sample: 600 bytes at 6 bytes per sample is 100 samples, last index 99.
    // Zero bytes gives -1, which the clamp below raises to 0.
    const int last = static_cast<int>(round_half_even(double(bytes) / cap_.bytes_per_sample - 1));
    // Depth 0 is the whole capture; deeper entries of zoom_ranges form the zoom stack, which this
    // reset drops.
    zoom_ranges[0] = {0, std::clamp(last, 0, scope_max_samples - 1)};
    relabel_time();
    // The rescale runs before Print_Pic_Line because it rewrites the scale and offset texts of
    // auto-scaled channels that the labels read.
    change_curve_unit();
    Print_Pic_Line();
    traces_shown = true;
    if (changed) changed();
}

void ScopeDisplay::relabel_time() {
    const SampleRange r = visible();
    zoom_text = zoom_caption(zoom_depth, r.first, r.last, period_ticks());
    const TimeLabels t = time_labels(r.first, r.last, period_ticks());
    // Slots 0..3 take the four grid times and slot 4 the unit text.
    for (int i = 0; i < 4; ++i)
        time_texts[static_cast<std::size_t>(i)] = t.text[static_cast<std::size_t>(i)];
    time_texts[4] = t.unit;
}

void ScopeDisplay::clear_plot_labels() {
    zoom_text = zoom_caption_idle();
    top_texts.fill(QString());
    bottom_texts.fill(QString());
    // Traces stay hidden until the next redraw or capture sets traces_shown again.
    traces_shown = false;
    if (changed) changed();
}

void ScopeDisplay::change_curve_unit() {
    const SampleRange r = visible();
    // A first of -1 is the zoom range before any data; nothing is scaled then.
    if (r.first < 0) return;
    const int first = std::min(r.first, scope_max_samples - 1);
    // first ≤ last within the sample buffers, so the range handed to max_element and min_element
    // is never empty.
    const int last = std::clamp(r.last, first, scope_max_samples - 1);
    for (int i = 0; i < scope_channel_count; ++i) {
        ScopeChannel& c = setup_.channels[static_cast<std::size_t>(i)];
        const auto b = c.samples.begin() + first, e = c.samples.begin() + last + 1;
        // Extremes are taken and real_values cleared for every channel, so an off channel or one
        // without an object ends with an empty vector.
        raw_max[static_cast<std::size_t>(i)] = *std::max_element(b, e);
        raw_min[static_cast<std::size_t>(i)] = *std::min_element(b, e);
        real_values[static_cast<std::size_t>(i)].clear();
        if (!c.enabled || !c.shown_entry()) continue;
        const auto k = static_cast<std::size_t>(i);
        const double lo = real_of(i, raw_min[k]), hi = real_of(i, raw_max[k]);
        real_mid[k] = (lo + hi) / 2;
        real_span[k] = std::fabs(hi - lo);
        // A flat window gets span 1, so auto_scale always receives a nonzero span.
        if (real_span[k] == 0) real_span[k] = 1;
        if (c.auto_scale) trace_centre[k] = real_mid[k];
        const AutoScale a = auto_scale(real_span[k]);
        if (c.auto_scale) {
            auto_scale_value[k] = a.value;
            c.scale_text = a.text;
        }
        // A manual channel takes the scale box's number; an auto channel then overrides it with
        // the auto value and has its offset box rewritten to minus the centre.
        trace_scale[k] = lead(c.scale_text);
        if (c.auto_scale) {
            c.offset_text =
                scale_number_text(-trace_centre[k], auto_scale_value[k], ScaleDigits::at_least_one);
            trace_scale[k] = auto_scale_value[k];
        }
        // Zero, negative or NaN scales become 1, since y_of divides by trace_scale.
        if (!(trace_scale[k] > 0)) trace_scale[k] = 1;
        fill_real_values(i, first, last, lo, hi);
    }
    // Called once, after every channel has been rescaled.
    if (on_rescale) on_rescale();
}

void ScopeDisplay::Print_Pic_Line() {
    top_texts.fill(QString());
    bottom_texts.fill(QString());
    // Labels are packed by enabled channel: c counts only channels that are on, and label_channel
    // maps a slot back to its channel.
    int c = 0;
    for (int i = 0; i < scope_channel_count; ++i) {
        const ScopeChannel& ch = setup_.channels[static_cast<std::size_t>(i)];
        if (!ch.enabled) continue;
        const double S = lead(ch.scale_text), O = lead(ch.offset_text);
        top_texts[static_cast<std::size_t>(c)] =
            scale_number_text(label_divisions * S - O, S, ScaleDigits::trimmed);
        bottom_texts[static_cast<std::size_t>(c)] =
            scale_number_text(-label_divisions * S - O, S, ScaleDigits::trimmed);
        ++c;
    }
}

// Example: c = 1 with CH1 off and CH2, CH3 on; CH2 turns c to 0, CH3 meets 0 and 2 is returned.
// Gives -1 when fewer than c+1 channels are on.
int ScopeDisplay::label_channel(int c) const {
    for (int i = 0; i < scope_channel_count; ++i)
        if (setup_.channels[static_cast<std::size_t>(i)].enabled && c-- == 0) return i;
    return -1;
}

void ScopeDisplay::redraw() {
    // Without data a handler only stores its setting; the next capture uses it.
    if (!valid_data) return;
    change_curve_unit();
    Print_Pic_Line();
    traces_shown = true;
    if (changed) changed();
}

void ScopeDisplay::hide_changed(int ch, bool hidden) {
    // Hiding changes no scale; trace_points and trace_columns then return nothing for the channel.
    setup_.channels[static_cast<std::size_t>(ch)].hidden = hidden;
    redraw();
}

void ScopeDisplay::auto_changed(int ch, bool ticked) {
    setup_.channels[static_cast<std::size_t>(ch)].auto_scale = ticked;
    redraw();
}

void ScopeDisplay::unit_chosen(int ch, int index) {
    ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    // Accepts -1 through the last item index; anything else is ignored and the choice is left as
    // it was.
    if (index < -1 || index >= c.unit_items.size()) return;
    c.unit_index = index;
    if (!valid_data) return;
    // A new unit changes the value range, so Auto is ticked to give the trace a fitting scale and
    // centre.
    c.auto_scale = true;
    redraw();
}

void ScopeDisplay::scale_arrow(int ch, bool up) {
    ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    const auto next = scale_step(c.scale_text, up, small_scale);
    // No next step means the scale text is left as it is.
    if (!next) return;
    c.scale_text = *next;
    double& s = trace_scale[static_cast<std::size_t>(ch)];
    s = lead(c.scale_text);
    if (!up && s == 0) s = small_scale ? 0.1 : 1;
    redraw();
}

// Moves the centre by half a scale step. With scale 2 and offset 1, up gives centre -2 and offset
// text 2; down gives centre 0 and offset text 0.
void ScopeDisplay::offset_arrow(int ch, bool up) {
    ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    const double S = lead(c.scale_text), O = lead(c.offset_text);
    double& centre = trace_centre[static_cast<std::size_t>(ch)];
    if (up) {
        centre = -O - S / 2;
    } else {
        centre = S / 2 - O;
    }
    c.offset_text = scale_number_text(-centre, S, ScaleDigits::at_least_one);
    redraw();
}

// Returns whether the key may go into the box. ASCII digits and backspace (8) pass; dot and minus
// pass once each. Enter (13) applies the text and returns false, and any other key is refused.
bool ScopeDisplay::offset_key_press(int ch, QChar key) {
    ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    QString& text = c.offset_text;
    if (key.isDigit() || key == QChar(8)) return key.unicode() < 128;
    if (key == '.') return !text.contains('.');
    if (key == '-') return !text.contains('-');
    if (key != QChar(13)) return false;
    const double O = lead(text);
    // Below the range the text is set to the minimum and only a repaint is asked, with the centre
    // unchanged. Above it the text is cut to the maximum and then applied like any other entry.
    if (O <= -max_offset - 1) {
        text = QString::fromStdString(decimal_text(-max_offset));
        if (changed) changed();
        return false;
    }
    if (O > max_offset + 1) text = QString::fromStdString(decimal_text(max_offset));
    // The centre is minus the offset, read back from the possibly rewritten text.
    trace_centre[static_cast<std::size_t>(ch)] = -lead(text);
    redraw();
    return false;
}

// Linear over the visible window, first sample at 0 and last at w: window 100..200 with w 1000
// puts sample 150 at 500. A one-sample window puts everything at 0.
double ScopeDisplay::x_of(int sample, double w) const {
    const SampleRange r = visible();
    if (r.last == r.first) return 0;
    return double(sample - r.first) * w / double(r.last - r.first);
}

double ScopeDisplay::y_of(int ch, double value, double h) const {
    const auto k = static_cast<std::size_t>(ch);
    // Ten divisions over the height, one division per trace_scale, higher values upward. With h
    // 6435 the centre sits at 3218 (3217.5 rounded to even), and centre plus one scale at 3218 -
    // 643.5 = 2574.5.
    return round_half_even(h / 2) - (value - trace_centre[k]) * (h / 10) / trace_scale[k];
}

double ScopeDisplay::value_at(int ch, double y, double h) const {
    const auto k = static_cast<std::size_t>(ch);
    // The inverse of y_of, using h/2 unrounded and the scale box's number.
    return (h / 2 - y) * lead(setup_.channels[k].scale_text) / (h / 10) + trace_centre[k];
}

std::vector<QPointF> ScopeDisplay::trace_points(int ch, double w, double h) const {
    std::vector<QPointF> pts;
    const ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    const SampleRange r = visible();
    const auto& v = real_values[static_cast<std::size_t>(ch)];
    // Needs data, shown traces, an enabled and unhidden channel, a window of at least two samples
    // and converted values.
    if (!valid_data || !traces_shown || !c.enabled || c.hidden || r.last <= r.first || v.empty())
        return pts;
    pts.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        pts.emplace_back(x_of(r.first + static_cast<int>(i), w), y_of(ch, v[i], h));
    return pts;
}

void ScopeDisplay::trace_columns(int ch, double w, double h, std::vector<QPointF>& out) const {
    out.clear();
    const ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
    const SampleRange r = visible();
    const auto& v = real_values[static_cast<std::size_t>(ch)];
    if (!valid_data || !traces_shown || !c.enabled || c.hidden || r.last <= r.first || v.empty())
        return;
    // x_of and y_of with what they compute for every sample taken out of the loop; the same
    // operations in the same order, so the points are those of trace_points to the last bit.
    const auto k = static_cast<std::size_t>(ch);
    // mid is rounded exactly as y_of rounds it.
    const double span = double(r.last - r.first), mid = round_half_even(h / 2), step = h / 10;
    const double centre = trace_centre[k], scale = trace_scale[k];
    auto point = [&](std::size_t i) {
        return QPointF(double(i) * w / span, mid - (v[i] - centre) * step / scale);
    };
    // One column at a time: the indices of its first, lowest, highest and last samples.
    std::size_t first = 0, lo = 0, hi = 0;
    double lo_y = 0, hi_y = 0, column = 0;
    auto close_column = [&](std::size_t last) {
        // The four indices are in sample order, so dropping each one equal to its predecessor
        // removes all repeats. A column of one sample yields one point, and one whose first sample
        // is also an extreme yields three.
        const std::size_t keep[] = {first, std::min(lo, hi), std::max(lo, hi), last};
        for (std::size_t n = 0; n < 4; ++n)
            if (n == 0 || keep[n] != keep[n - 1]) out.push_back(point(keep[n]));
    };
    for (std::size_t i = 0; i < v.size(); ++i) {
        const QPointF p = point(i);
        const double col = std::floor(p.x());
        // x only grows with i, so a change of floor(x) means the previous column is complete.
        if (i == 0 || col != column) {
            if (i > 0) close_column(i - 1);
            first = lo = hi = i;
            lo_y = hi_y = p.y();
            column = col;
            continue;
        }
        // lo follows the smallest y and hi the largest; on ties the earlier sample is kept.
        if (p.y() < lo_y) lo = i, lo_y = p.y();
        if (p.y() > hi_y) hi = i, hi_y = p.y();
    }
    // v is not empty here, so the last column always exists and is closed.
    close_column(v.size() - 1);
}

}  // namespace tavro
