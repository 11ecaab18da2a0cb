#include "tuner/ui/bode_plot_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavro {
namespace {

QPointF px(const QPointF& twips) {
    return twips / twips_per_pixel;
}

void draw_lines(QPainter& p, const std::vector<BodeLine>& lines) {
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidth(1);
    for (const BodeLine& l : lines) {
        pen.setColor(l.color);
        pen.setStyle(l.dotted ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(px(l.a), px(l.b));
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
