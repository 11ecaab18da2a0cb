#include "tuner/bode_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/number_rules.h"

namespace tavro {
namespace {

const QColor grid_red(255, 0, 0);
const QColor boundary_black(0, 0, 0);
constexpr double x_margin = 16;
constexpr double number_rise = 200;
// Between the plot's foot and the numbers' top: two pixel rows at the window's 15 twips a pixel.
constexpr double number_gap = 30;
constexpr double number_left = 45;
constexpr double last_number_left = 480;
constexpr double ln_1000 = 6.907755278982137;  // ln 1000

double R(double v) {
    return round_half_even(v);
}

QString one_decimal(double v) {
    QString s = QString::fromStdString(format_pattern(v, "0.0"));
    return s == QLatin1String("-0.0") ? QStringLiteral("0.0") : s;
}

// The grid's frequencies: 1..10, 20..100, 200..1000 Hz; numbers for all but 500..900.
std::vector<int> grid_frequencies() {
    std::vector<int> v;
    for (int decade = 1; decade <= 100; decade *= 10)
        for (int m = decade == 1 ? 1 : 2; m <= 10; ++m) v.push_back(m * decade);
    return v;
}

bool usable(double v) {
    return std::isfinite(v);
}

// The part of the segment a-b that lies in `area`, edges included, or nothing (Liang-Barsky).
// An end inside stays exactly as it was, so a curve's segments still join where they met.
std::optional<std::pair<QPointF, QPointF>> part_inside(QPointF a, QPointF b, const QRectF& area) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double toward[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                            area.bottom() - a.y()};
    double enter = 0;
    double leave = 1;
    for (int i = 0; i < 4; ++i) {
        if (toward[i] == 0) {
            if (room[i] < 0) return std::nullopt;  // parallel to this edge and beyond it
            continue;
        }
        const double t = room[i] / toward[i];
        if (toward[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // A segment that only touches the area (a corner, an edge it leaves from) draws nothing.
    if (enter > leave || (enter == leave && (dx != 0 || dy != 0))) return std::nullopt;
    return std::pair{enter == 0 ? a : a + enter * (b - a), leave == 1 ? b : a + leave * (b - a)};
}

}  // namespace

double bode_x(double f, double W) {
    return R(std::log(f) * (W - x_margin) / ln_1000) + x_margin;
}

double bode_gain_y(double g, int db_per_quarter, double H) {
    const double Q = R(H / 4);
    return Q - R(std::log10(g) * Q / db_per_quarter * 20);
}

double bode_phase_y(double p, double H) {
    return R(-p / 180 * (H / 4 - 1)) + R(3 * H / 4 - 1);
}

QRectF bode_plot_area(double W, double H) {
    return {0, 0, W, H - number_rise - number_gap};
}

QString bode_frequency_readout(double x, double W) {
    return one_decimal(std::exp((x - x_margin) * ln_1000 / (W - x_margin))) + QStringLiteral(" Hz");
}

QString bode_value_readout(double y, int db_per_quarter, double H) {
    if (y <= H / 2)
        return one_decimal((1 - 4 * y / (H - 2)) * db_per_quarter) + QStringLiteral("dB");
    return one_decimal(180 * (3 * H - 4 * y) / (H - 2)) + QString::fromUtf8("°");
}

const std::array<QColor, bode_curve_count>& bode_curve_colors() {
    static const std::array<QColor, bode_curve_count> colors{
        QColor(0, 192, 0),    QColor(192, 64, 0),  QColor(255, 0, 255), QColor(0, 0, 255),
        QColor(209, 201, 46), QColor(255, 60, 60), QColor(0, 255, 255), QColor(128, 128, 255),
        QColor(0, 64, 0),     QColor(64, 0, 64),   QColor(0, 120, 215), QColor(255, 192, 128)};
    return colors;
}

int bode_db_per_quarter(int scale_item) {
    return scale_item == 0 ? 40 : 80;
}

BodeScene draw_tunner_screen(const BodeView& v, const std::vector<BodeCurve>& curves) {
    BodeScene s;
    const double W = v.W;
    const double H = v.H;
    const QRectF area = bode_plot_area(W, H);
    auto across = [&](double y, const QColor& c, bool dotted) {
        s.grid.push_back({{0, y}, {W, y}, c, dotted});
    };
    across(H / 2, boundary_black, false);
    across(H / 4, grid_red, false);
    across(3 * H / 4, grid_red, false);
    for (double y : {H / 8, 3 * H / 8, 5 * H / 8, 7 * H / 8}) across(y, grid_red, true);
    for (int f : grid_frequencies()) {
        const double x = bode_x(f, W);
        s.grid.push_back({{x, 0}, {x, area.bottom()}, grid_red, true});
        if (f <= 400)
            s.numbers.push_back({{x - number_left, H - number_rise}, QStringLiteral(" %1").arg(f)});
        else if (f == 1000)
            s.numbers.push_back(
                {{x - last_number_left, H - number_rise}, QStringLiteral(" %1").arg(f)});
    }

    std::size_t segments = 0;
    for (const BodeCurve& c : curves)
        if (c.shown && c.points > 1) segments += 2 * static_cast<std::size_t>(c.points - 1);
    s.curves.reserve(segments);
    // A curve's gain segments, then its phase segments: each half is one unbroken line where its
    // points are valid.
    for (const BodeCurve& c : curves) {
        if (!c.shown || !c.gain || !c.phase) continue;
        for (const bool gain_half : {true, false}) {
            if (!(gain_half ? v.gain_plot : v.phase_plot)) continue;
            // Each point is placed once; a segment joins two placed neighbours.
            bool have_prev = false;
            QPointF prev;
            for (int i = 0; i < c.points; ++i) {
                const double f = c.start + i * c.step;
                const double value = gain_half ? c.gain[i] : c.phase[i];
                const bool ok = f > 0 && usable(value) && (!gain_half || value > 0);
                if (!ok) {
                    have_prev = false;
                    continue;
                }
                const QPointF at(bode_x(f, W), gain_half ? bode_gain_y(value, v.db_per_quarter, H)
                                                         : bode_phase_y(value, H));
                if (have_prev)
                    if (const auto inside = part_inside(prev, at, area))
                        s.curves.push_back({inside->first, inside->second, c.color, false});
                prev = at;
                have_prev = true;
            }
        }
    }
    return s;
}

}  // namespace tavro
