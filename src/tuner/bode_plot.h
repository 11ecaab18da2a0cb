#pragma once
// The tuner's Bode plot without widgets: the positions of frequency, gain and phase on the surface,
// the grid, the curves as line segments in their colours, and the cursor read-out. Coordinates are
// twips of the surface (W x H), origin top-left, y downwards; the widget scales them to pixels and
// paints the scene as it stands.
//
// The upper half is the gain half (0 dB at H/4, db_per_quarter dB per quarter height), the lower
// half the phase half (0 degrees at 3H/4, 180 degrees per quarter). The grid numbers stand in a
// band of their own at the surface's foot; the grid and the curves keep to the plot area above it,
// so nothing is drawn over a number. A curve is cut where it leaves the plot area, not where it
// leaves its own half: a gain low enough runs on into the phase half. A point without a positive
// frequency, a positive gain (gain segment) or a finite value is left out with the segments it
// ends, never passed to a logarithm. Pure; user-interface thread.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace tavro {

// The surface's size in the window's fixed layout.
inline constexpr double bode_width = 13000;
inline constexpr double bode_height = 6120;

// R(ln f (W - 16) / ln 1000) + 16: 1 Hz at 16, 1000 Hz at W.
double bode_x(double f, double W = bode_width);
// Q - R(log10 g Q / dBq 20) with Q = R(H / 4).
double bode_gain_y(double g, int db_per_quarter, double H = bode_height);
// R(-p / 180 (H / 4 - 1)) + R(3 H / 4 - 1).
double bode_phase_y(double p, double H = bode_height);

// The rectangle the grid and the curves are drawn in: the surface less the numbers' band.
QRectF bode_plot_area(double W = bode_width, double H = bode_height);

// The frequency and value read-outs for the cursor at x and y.
QString bode_frequency_readout(double x, double W = bode_width);
QString bode_value_readout(double y, int db_per_quarter, double H = bode_height);

// The twelve curves in drawing order (the current loop last, on top), with their boxes.
enum class BodeCurveId {
    plant,
    speed_open,
    speed_close,
    pos_open,
    pos_close,
    filter1,
    filter2,
    filter3,
    filter4,
    filter5,
    filter6,
    cur_loop,
};
inline constexpr int bode_curve_count = 12;
// The boxes' back colours, which are the curves' colours; Filter6 takes the system highlight
// colour, given here for the surfaces that have no palette.
const std::array<QColor, bode_curve_count>& bode_curve_colors();

// One curve as the plot reads it. Sweep curves: point i at start + i step Hz; filter curves:
// point i at i + 1 Hz.
struct BodeCurve {
    bool shown = false;  // its box ticked and its data ready
    QColor color;
    const float* gain = nullptr;
    const float* phase = nullptr;
    int points = 0;
    double start = 1;
    double step = 1;
};

struct BodeLine {
    QPointF a;
    QPointF b;
    QColor color;
    bool dotted = false;
};

struct BodeText {
    QPointF top_left;
    QString text;
};

struct BodeScene {
    std::vector<BodeLine> grid;
    std::vector<BodeText> numbers;
    std::vector<BodeLine> curves;
};

struct BodeView {
    double W = bode_width;
    double H = bode_height;
    int db_per_quarter = 40;  // the scale list: item 0 "20dB" 40, "40dB" 80
    bool gain_plot = true;    // the "Gain Plot" box
    bool phase_plot = true;   // the "Phase Plot" box
};

// The scale list's item to the decibels per quarter height.
int bode_db_per_quarter(int scale_item);

// draw_tunner_screen: the grid, its numbers and every shown curve.
BodeScene draw_tunner_screen(const BodeView& view, const std::vector<BodeCurve>& curves);

}  // namespace tavro
