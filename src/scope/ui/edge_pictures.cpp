#include "scope/ui/edge_pictures.h"

#include <QPainter>
#include <QPolygonF>

namespace tavro {
namespace {
const QColor edge_red(220, 0, 0);
// The start picture is a shade off the rising one, so the two can be told apart.
const QColor start_red(200, 30, 30);

void triangle(QPainter& p, int s, bool up, const QColor& c) {
    const double m = s * 0.2;
    QPolygonF t;
    if (up)
        t << QPointF(s / 2.0, m) << QPointF(s - m, s - m) << QPointF(m, s - m);
    else
        t << QPointF(m, m) << QPointF(s - m, m) << QPointF(s / 2.0, s - m);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(t);
}

void steps(QPainter& p, int s) {
    p.setPen(QPen(Qt::black, std::max(1, s / 17)));
    const double q = s / 4.0;
    // A rising step on the left half, a falling one on the right, each with its arrow.
    p.drawPolyline(QPolygonF{{0.5 * q, 3 * q}, {1.5 * q, 3 * q}, {1.5 * q, q}, {2 * q, q}});
    p.drawPolyline(QPolygonF{{2 * q, q}, {2.5 * q, q}, {2.5 * q, 3 * q}, {3.5 * q, 3 * q}});
    p.setBrush(Qt::black);
    const double a = q / 3;
    p.drawPolygon(
        QPolygonF{{1.5 * q, 1.4 * q}, {1.5 * q - a, 1.4 * q + a}, {1.5 * q + a, 1.4 * q + a}});
    p.drawPolygon(
        QPolygonF{{2.5 * q, 2.6 * q}, {2.5 * q - a, 2.6 * q - a}, {2.5 * q + a, 2.6 * q - a}});
}
}  // namespace

QPixmap edge_picture(EdgePicture e, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (e) {
        case EdgePicture::rising:
            triangle(p, size, true, edge_red);
            break;
        case EdgePicture::falling:
            triangle(p, size, false, edge_red);
            break;
        case EdgePicture::both:
            steps(p, size);
            break;
        case EdgePicture::start:
            triangle(p, size, true, start_red);
            break;
    }
    return pm;
}

}  // namespace tavro
