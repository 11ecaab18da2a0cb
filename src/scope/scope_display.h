#pragma once
// The display state of the Scope window's plot without widgets: the zoom stack, each channel's
// scale and centre, the value and time labels, and the traces as points of the plot. The window
// paints what this holds (grid, traces, centre cross) and forwards the scale, offset, hide, auto
// and unit controls here. Coordinates are twips of the plot (plot_width x plot_height).
//
// Values in display units are computed once per rescale (change_curve_unit) and kept, so a
// repaint or a cursor move converts nothing. UI-free; user-interface thread.
#include <QColor>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/ref_values.h"
#include "scope/scope_capture_state.h"
#include "scope/scope_setup.h"

namespace tavro {

inline constexpr double plot_width = 13995;
inline constexpr double plot_height = 6435;
inline constexpr int zoom_levels = 10;

// Trace colours of CH1..CH4 (the number labels' back colours) and the value labels' colours.
inline const std::array<QColor, 4> trace_colors{QColor(91, 156, 213), QColor(255, 85, 115),
                                                QColor(94, 208, 94), QColor(255, 192, 0)};
inline const std::array<QColor, 4> value_label_colors{QColor(91, 156, 213), QColor(255, 85, 115),
                                                      QColor(74, 181, 85), QColor(255, 192, 0)};
inline const QColor grid_color(206, 177, 214);

struct SampleRange {
    int first = 0;
    int last = 0;
    bool operator==(const SampleRange&) const = default;
};

class ScopeDisplay {
  public:
    ScopeDisplay(ScopeSetup& setup, ScopeCaptureState& capture);

    // Reference values the unit formulas use: the drive's, or an imported file's own.
    const RefValues* refs = &ref_values();

    // Movingdata: unpack the capture (Normal mode) or keep the imported samples, reset the zoom,
    // captions and time labels, rescale and relabel.
    void Movingdata();
    void change_curve_unit();
    void Print_Pic_Line();
    // The redraw sequence of the controls: rescale and relabel, only with data.
    void redraw();
    // Zoom caption and time labels for the window in force.
    void relabel_time();
    // Back to "no time grid" (Normal mode after an import).
    void clear_plot_labels();

    // Controls of CH1..CH4.
    void hide_changed(int ch, bool hidden);
    void auto_changed(int ch, bool ticked);
    void unit_chosen(int ch, int index);  // ticks Auto, then rescales
    void scale_arrow(int ch, bool up);    // scale arrows
    void offset_arrow(int ch, bool up);   // offset arrows
    // A key in an offset box whose text is the channel's offset_text; true when it enters.
    bool offset_key_press(int ch, QChar key);

    // Geometry. The trace of a channel: one point per sample of the window, nothing when the
    // channel is off, hidden or the window is empty.
    std::vector<QPointF> trace_points(int ch, double w = plot_width, double h = plot_height) const;
    // The same trace as a screen w wide can show it: where several samples fall on one column
    // (x rounded down), only the first, the lowest, the highest and the last of them, in their
    // order. The line through these covers the column from the lowest to the highest point and
    // joins the neighbours as the line through every sample does. Written into `out`, whose
    // storage is reused from call to call.
    void trace_columns(int ch, double w, double h, std::vector<QPointF>& out) const;
    double x_of(int sample, double w = plot_width) const;
    double y_of(int ch, double value, double h = plot_height) const;
    // A level (twips from the top) as a value of channel ch.
    double value_at(int ch, double y, double h = plot_height) const;
    // The channel whose labels top_texts[c]/bottom_texts[c] belong to: the (c+1)-th enabled one.
    int label_channel(int c) const;

    SampleRange visible() const { return zoom_ranges[static_cast<std::size_t>(zoom_depth)]; }
    double period_ticks() const;

    bool valid_data = false;
    // False after the return to Normal mode cleared the plot; the next redraw shows traces again.
    bool traces_shown = true;
    std::array<SampleRange, zoom_levels + 1> zoom_ranges{SampleRange{-1, -1}};
    int zoom_depth = 0;
    std::array<std::int32_t, 4> raw_max{}, raw_min{};
    std::array<double, 4> real_mid{}, real_span{}, auto_scale_value{};
    std::array<double, 4> trace_scale{1, 1, 1, 1}, trace_centre{};
    bool small_scale = false;  // the "small scale" box
    QString zoom_text;
    std::array<QString, 5> time_texts;
    std::array<QString, 4> top_texts, bottom_texts;
    // Values in display units of the visible window, per channel (index 0 is `first`).
    std::array<std::vector<double>, 4> real_values;

    // Runs at the end of every rescale (the cursor read-outs refresh there).
    std::function<void()> on_rescale;
    // The picture must be painted again.
    std::function<void()> changed;

    ScopeSetup& setup() { return setup_; }

  private:
    double real_of(int ch, std::int32_t raw) const;
    void fill_real_values(int ch, int first, int last, double lo, double hi);

    ScopeSetup& setup_;
    ScopeCaptureState& cap_;
};

}  // namespace tavro
