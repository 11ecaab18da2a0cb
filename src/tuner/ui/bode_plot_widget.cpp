/*
 * Paints the Bode scene that the owner's scene function builds for the widget's current size in
 * twips. Grid lines go first, then the grid numbers that have room, then the curves on top, each
 * twip position turned into pixels on the way out. grid_numbers_written decides which numbers fit:
 * the decades are always kept and the rest are placed greedily. Mouse moves are turned back into
 * twips and emitted, so the owner works in twips only.
 */
#include "tuner/ui/bode_plot_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavro {
namespace {

// Twips to pixels at 15 to one: (150, 300) twips lands at (10, 20) pixels.
QPointF px(const QPointF& twips) {
    return twips / twips_per_pixel;
}

// Joined segments of one colour and pen go out as one polyline: a curve is a thousand segments.
void draw_lines(QPainter& p, const std::vector<BodeLine>& lines) {
    QPen pen;
    pen.setWidth(0);  // a one-pixel line whatever the scale
    // The points of the polyline being gathered: the first segment of a run adds its start, and
    // every segment adds its end.
    std::vector<QPointF> run;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BodeLine& l = lines[i];
        if (run.empty()) run.push_back(px(l.a));
        run.push_back(px(l.b));
        // The run goes on only when the next segment starts exactly where this one ends and has
        // the same colour and dot style. Any gap or change of pen draws the run and starts a new
        // one.
        const bool joined = i + 1 < lines.size() && lines[i + 1].a == l.b &&
                            lines[i + 1].color == l.color && lines[i + 1].dotted == l.dotted;
        if (joined) continue;
        pen.setColor(l.color);
        pen.setStyle(l.dotted ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawPolyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    }
}

}  // namespace

std::vector<bool> grid_numbers_written(const std::vector<BodeText>& numbers,
                                       const QFontMetricsF& fm) {
    // One blank's width is the clearance kept between any two written numbers.
    const double blank = fm.horizontalAdvance(QLatin1Char(' '));
    // The digits of a number in pixels (its leading blank is no ink).
    auto digits = [&](const BodeText& t) {
        // The left edge skips the width the blanks take, so " 5" starts where the 5 is inked. The
        // right edge is the end of the whole text.
        const double left = px(t.top_left).x() + fm.horizontalAdvance(t.text) -
                            fm.horizontalAdvance(t.text.trimmed());
        return std::pair{left, px(t.top_left).x() + fm.horizontalAdvance(t.text)};
    };
    auto is_decade = [](const BodeText& t) {
        // Text that is no number reads as 0 and so is no decade.
        const int v = t.text.trimmed().toInt();
        return v == 1 || v == 10 || v == 100 || v == 1000;
    };
    std::vector<bool> written(numbers.size(), false);
    auto clear_of_written = [&](std::size_t i) {
        const auto [l, r] = digits(numbers[i]);
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            if (!written[j]) continue;
            const auto [lj, rj] = digits(numbers[j]);
            // The two spans, each widened by a blank, overlap. With a blank of 4 px and a written
            // number at 100–110, a number starting at 112 is refused, since 112 < 114.
            if (l < rj + blank && lj < r + blank) return false;
        }
        return true;
    };
    // Decades are marked first, so every other number gives way to them whatever its place in the
    // list.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (is_decade(numbers[i])) written[i] = true;
    // Greedy in the order the scene lists the numbers: each one is checked only against those
    // already marked.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!written[i] && clear_of_written(i)) written[i] = true;
    return written;
}

BodePlotWidget::BodePlotWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("Picture1");
    setMouseTracking(true);
    // The paint event fills the whole rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BodePlotWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // Without a scene the widget stays filled with the base colour.
    if (!scene) return;
    // The scene is asked for afresh on every paint, sized in twips of the widget as it is now.
    const BodeScene s = scene(W(), H());
    draw_lines(p, s.grid);
    p.setPen(palette().color(QPalette::Text));
    const std::vector<bool> written = grid_numbers_written(s.numbers, QFontMetricsF(font()));
    for (std::size_t i = 0; i < s.numbers.size(); ++i) {
        if (!written[i]) continue;
        const BodeText& t = s.numbers[i];
        // The rectangle starts at the number's top-left and is as large as the widget, so the text
        // is not clipped.
        p.drawText(QRectF(px(t.top_left), QSizeF(width(), height())), Qt::AlignLeft | Qt::AlignTop,
                   t.text);
    }
    // Curves come last so they lie over the grid and its numbers.
    draw_lines(p, s.curves);
}

void BodePlotWidget::mouseMoveEvent(QMouseEvent* event) {
    // Pixels times 15 gives twips, the same units as W() and H().
    const QPointF at = event->position() * twips_per_pixel;
    emit mouse_moved(at.x(), at.y());
}

}  // namespace tavro
