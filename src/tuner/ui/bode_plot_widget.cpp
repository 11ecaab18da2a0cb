#include "tuner/ui/bode_plot_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavro {
namespace {

QPointF px(const QPointF& twips) {
    return twips / twips_per_pixel;
}

// Joined segments of one colour and pen go out as one polyline: a curve is a thousand segments.
void draw_lines(QPainter& p, const std::vector<BodeLine>& lines) {
    QPen pen;
    pen.setWidth(0);  // a one-pixel line whatever the scale
    std::vector<QPointF> run;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BodeLine& l = lines[i];
        if (run.empty()) run.push_back(px(l.a));
        run.push_back(px(l.b));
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

BodePlotWidget::BodePlotWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("Picture1");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BodePlotWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!scene) return;
    const BodeScene s = scene(W(), H());
    draw_lines(p, s.grid);
    p.setPen(palette().color(QPalette::Text));
    for (const BodeText& t : s.numbers)
        p.drawText(QRectF(px(t.top_left), QSizeF(width(), height())), Qt::AlignLeft | Qt::AlignTop,
                   t.text);
    draw_lines(p, s.curves);
}

void BodePlotWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() * twips_per_pixel;
    emit mouse_moved(at.x(), at.y());
}

}  // namespace tavro
