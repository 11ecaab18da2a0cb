/*
 * Paints the toolbar's icons at run time as 32×32 transparent pixmaps, chosen by key. Three
 * drawing helpers cover a plug, a status lamp and a few glyphs, and toolbar_icon maps each key to
 * one of them with its colours. Any key it does not know gets a grey lamp.
 */
#include "shell/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>

namespace tavro {
namespace {

// Two grey blocks joined by a cable stub, with a short lead out of each side; the cable colour
// shows the state, and cross overlays a red X.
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
    // The highlight centre sits up and left of the disc's centre (16,16), which gives the lamp a
    // lit look.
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

QPixmap glyph(const QString& key) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (key == "IOpic") {
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(9, 8, 14, 16);
        p.setPen(QPen(QColor(200, 160, 40), 2));
        // y runs 10, 14, 18, 22, giving four pins per side.
        for (int y = 10; y <= 22; y += 4) {
            p.drawLine(4, y, 9, y);
            p.drawLine(23, y, 28, y);
        }
    } else if (key == "scopepic") {
        p.setBrush(QColor(20, 40, 30));
        p.drawRoundedRect(3, 5, 26, 22, 3, 3);
        p.setPen(QPen(QColor(60, 230, 90), 2));
        QPolygon wave;
        for (int x = 6; x <= 26; ++x)
            wave << QPoint(x, 16 - static_cast<int>(6 * std::sin((x - 6) / 3.2)));
        p.drawPolyline(wave);
    } else {  // importpic: to the drive; exportpic: from it
        // toolbar_icon sends only importpic and exportpic here, so every key other than importpic
        // draws the arrow pointing away from the drive.
        const bool to_drive = key == "importpic";
        p.setBrush(QColor(90, 120, 160));
        p.drawRect(18, 6, 11, 20);
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(3, 9, 10, 14);
        p.setPen(QPen(to_drive ? QColor(30, 150, 30) : QColor(30, 90, 200), 3));
        p.drawLine(8, 16, 22, 16);
        if (to_drive) {
            p.drawLine(22, 16, 17, 11);
            p.drawLine(22, 16, 17, 21);
        } else {
            p.drawLine(8, 16, 13, 11);
            p.drawLine(8, 16, 13, 21);
        }
    }
    return pm;
}

}  // namespace

QIcon toolbar_icon(const QString& key) {
    if (key == "Commpic") return QIcon(plug(QColor(128, 128, 128), false));
    if (key == "CommOKpic") return QIcon(plug(QColor(30, 170, 30), false));
    if (key == "Commerrorpic") return QIcon(plug(QColor(128, 128, 128), true));
    if (key == "errorred") return QIcon(lamp(QColor(210, 30, 30)));
    if (key == "errorgreen") return QIcon(lamp(QColor(30, 160, 30)));
    if (key == "IOpic" || key == "scopepic" || key == "importpic" || key == "exportpic")
        return QIcon(glyph(key));
    // Also the result for any unrecognised key.
    return QIcon(lamp(QColor(150, 150, 150)));  // "errorgray"
}

}  // namespace tavro
