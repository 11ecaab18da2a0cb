/*
 * Draws the setup windows' small 22-pixel pictures. Each set is drawn on its first request into a
 * function-local static and returned by reference, so every caller shares the same pixmaps. As
 * with any QPixmap, this needs the GUI application to exist before the first call.
 */
#include "setup/ui/setup_pictures.h"

#include <QPainter>
#include <array>

namespace tavro {
namespace {

constexpr int side = 22;

QPixmap canvas() {
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    return p;
}

// The track spans x 1.5 to 20.5 and is 9 pixels high. The knob sits at x 2.5 when off, and at 22 -
// 11.5 = 10.5 when on, so its right edge reaches 19.5.
QPixmap switch_picture(bool on) {
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(on ? QColor(60, 170, 80) : QColor(190, 190, 190));
    g.drawRoundedRect(QRectF(1.5, 6.5, side - 3, side - 13), 4, 4);
    g.setBrush(Qt::white);
    const double x = on ? side - 11.5 : 2.5;
    g.drawEllipse(QRectF(x, 5.5, 9, 11));
    return p;
}

QPixmap state_picture(bool on) {
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(70, 70, 70));
    g.setBrush(on ? QColor(40, 220, 60) : QColor(70, 90, 70));
    g.drawEllipse(QRectF(3.5, 3.5, side - 7, side - 7));
    return p;
}

QPixmap lamp(const QColor& c) {
    QPixmap p = canvas();
    QPainter g(&p);
    g.setPen(QColor(80, 80, 80));
    g.setBrush(c);
    g.drawRect(QRectF(2.5, 2.5, side - 5, side - 5));
    return p;
}

}  // namespace

// Indexed by the enum's integer value, so DioPicture must count 0 to 3 in the order switch off,
// switch on, state off, state on.
const QPixmap& dio_picture(DioPicture p) {
    static const std::array<QPixmap, 4> pictures{switch_picture(false), switch_picture(true),
                                                 state_picture(false), state_picture(true)};
    return pictures[static_cast<int>(p)];
}

// The same rule applies here: Lamp's values 0, 1 and 2 select grey, green and red.
const QPixmap& lamp_picture(Lamp l) {
    static const std::array<QPixmap, 3> pictures{
        lamp(QColor(170, 170, 170)), lamp(QColor(40, 200, 60)), lamp(QColor(230, 40, 40))};
    return pictures[static_cast<int>(l)];
}

const QIcon& clear_picture() {
    static const QIcon icon = [] {
        QPixmap p = canvas();
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(200, 40, 40), 2.5));
        g.drawLine(QPointF(6, 6), QPointF(side - 6, side - 6));
        g.drawLine(QPointF(side - 6, 6), QPointF(6, side - 6));
        return QIcon(p);
    }();
    return icon;
}

}  // namespace tavro
