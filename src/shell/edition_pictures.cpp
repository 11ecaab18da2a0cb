/*
 * Draws the edition's background and icons with QPainter instead of loading image files. The
 * background is a gradient band at the edition's aspect ratio, as high as the client and centred,
 * with the edition's name in the middle.
 */
#include "shell/edition_pictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace tavro {

QPixmap background_picture(bool partner, QSize client) {
    // A 1×1 minimum keeps the pixmap from being null when the client is empty.
    QPixmap canvas(client.expandedTo(QSize(1, 1)));
    canvas.fill(QColor(236, 238, 240));
    const int h = canvas.height();
    const double aspect = partner ? 180.45 / 114.72 : 1920.0 / 1386.0;
    // For example, an 800×600 standard client gives w = 600 × 1920 / 1386 ≈ 831, and left = (800 -
    // 831) / 2 = -15.
    const int w = static_cast<int>(h * aspect);
    const int left = (canvas.width() - w) / 2;  // negative when narrower: both sides are cut
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(left, 0, left + w, h);
    g.setColorAt(0, partner ? QColor(28, 52, 84) : QColor(18, 70, 110));
    g.setColorAt(1, partner ? QColor(90, 110, 140) : QColor(60, 140, 170));
    p.fillRect(QRect(left, 0, w, h), g);
    QFont f = p.font();
    // The text is one twelfth of the height, but never smaller than 12 pixels.
    f.setPixelSize(std::max(12, h / 12));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(left, 0, w, h), Qt::AlignCenter,
               partner ? QStringLiteral("QRVL Configurator") : QStringLiteral("TavroServo+"));
    return canvas;
}

QIcon program_icon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(18, 70, 110));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 28, 28);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(9, 10, 23, 10);
    p.drawLine(16, 10, 16, 25);
    return QIcon(pm);
}

QIcon edition_icon(bool partner) {
    if (!partner) return program_icon();
    // The partner edition gets a fully transparent 32×32 icon instead of an empty QIcon.
    QPixmap none(32, 32);
    none.fill(Qt::transparent);
    return QIcon(none);
}

}  // namespace tavro
