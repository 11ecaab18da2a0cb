#pragma once
// The mouse on the Scope window's plot without widgets: four measuring cursors (X1, X2 time,
// Y1, Y2 level) with their read-outs, the value of every channel under the pointer, zooming by a
// rectangle drawn with the right button (ten levels, undone level by level to the exact earlier
// windows) and panning the zoom window in pan mode. Positions are twips of the plot.
//
// Sound behaviours beyond the plain drag rules: a rectangle released outside the plot is cut at
// the plot's edge; a right press during a pan drag ends the drag.
// UI-free; user-interface thread.
#include <QLineF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>

#include "scope/scope_display.h"

namespace tavro {

enum class Cursor { X1 = 0, X2 = 1, Y1 = 2, Y2 = 3 };
enum class MouseButton { left = 1, right = 2 };

inline constexpr double cursor_grip = 60;  // twips around a line that arm its drag
inline constexpr double pan_twips_per_sample = 100;
inline constexpr int cursor_null_channel = 4;  // the channel list's "Null"

class ScopeCursors {
  public:
    ScopeCursors(ScopeDisplay& display, ScopeCaptureState& capture);

    // The four cursor buttons: a cursor on or off.
    void cursor_button(Cursor c);
    // The pan button: pan mode on or off.
    void pan_button();
    // The channel list: the channel the Y read-outs refer to (0..3, 4 "Null").
    void channel_chosen(int g);

    void mouse_down(MouseButton b, double x, double y);
    // `left_only`: the left button alone is down.
    void mouse_move(bool left_only, double x, double y);
    void mouse_up(MouseButton b, double x, double y);

    // The last step of every rescale.
    void refresh_readouts();

    // The sample under a position: the pointer's and X1's rule, or X2's.
    int sample_under(double x, bool x2_rule) const;

    bool is_on(Cursor c) const { return on_[static_cast<std::size_t>(c)]; }
    bool is_highlighted(Cursor c) const { return !away_[static_cast<std::size_t>(c)]; }
    // Where a line stands: x for X1/X2, y for Y1/Y2.
    double position(Cursor c) const { return pos_[static_cast<std::size_t>(c)]; }
    void set_position(Cursor c, double p) { pos_[static_cast<std::size_t>(c)] = p; }
    QLineF line(Cursor c) const;
    // The zoom rectangle while it is drawn.
    bool zoom_box_shown() const { return zoom_box_ && rect_shown_; }
    QRectF zoom_rect() const { return rect_; }
    bool pan_mode() const { return pan_mode_; }
    bool pan_dragging() const { return pan_drag_; }
    int pointer_sample() const { return pointer_sample_; }
    int channel() const { return g_; }

    QString x1_text, x2_text, dx_text, x_unit_text = QStringLiteral("us");
    QString y1_text, y2_text, dy_text, y_unit_text;

    std::function<void()> changed;

  private:
    bool others_away(Cursor c) const;
    void hover_and_drag(Cursor c, bool left_only, double x, double y);
    void update_differences();
    QString time_text(int sample) const;
    QString channel_value(int ch, int sample) const;
    // A level or a difference of levels of the read-out channel, in the digits of its scale.
    QString level_text(double v) const;
    void zoom_release(double x1);
    void notify();

    ScopeDisplay& display_;
    ScopeCaptureState& cap_;
    std::array<double, 4> pos_{plot_width / 4, 3 * plot_width / 4, plot_height / 4,
                               3 * plot_height / 4};
    std::array<bool, 4> on_{};
    std::array<bool, 4> away_{true, true, true, true};
    int pointer_sample_ = 0;
    int g_ = cursor_null_channel;
    bool pan_mode_ = false, pan_drag_ = false;
    double pan_start_x_ = 0;
    SampleRange pan_start_range_;
    bool zoom_box_ = false, rect_shown_ = false;
    double zoom_x0_ = 0, zoom_y0_ = 0;
    QRectF rect_;
};

}  // namespace tavro
