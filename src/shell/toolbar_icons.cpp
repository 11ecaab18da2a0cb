#include "shell/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>

namespace tavro {
namespace {

QPixmap plug(const QColor& cable, bool cross) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(4, 10, 12, 12, 2, 2);
    p.drawRoundedRect(17, 10, 12, 12, 2, 2);
    p.setPen(QPen(cable, 4));
    p.drawLine(16, 16, 17, 16);
    p.drawLine(1, 16, 4, 16);
    p.drawLine(29, 16, 31, 16);
    if (cross) {
        p.setPen(QPen(QColor(220, 30, 30), 3));
        p.drawLine(8, 4, 24, 28);
        p.drawLine(24, 4, 8, 28);
    }
    return pm;
}

QPixmap lamp(const QColor& c) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(13, 12, 14);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(g);
    p.drawEllipse(4, 4, 24, 24);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(16, 9, 16, 19);
    p.drawPoint(16, 23);
    return pm;
}

}  // namespace

QIcon toolbar_icon(const QString& key) {
    if (key == "Commpic") return QIcon(plug(QColor(128, 128, 128), false));
    if (key == "CommOKpic") return QIcon(plug(QColor(30, 170, 30), false));
    if (key == "Commerrorpic") return QIcon(plug(QColor(128, 128, 128), true));
    if (key == "errorred") return QIcon(lamp(QColor(210, 30, 30)));
    if (key == "errorgreen") return QIcon(lamp(QColor(30, 160, 30)));
    return QIcon(lamp(QColor(150, 150, 150)));  // "errorgray"
}

}  // namespace tavro
