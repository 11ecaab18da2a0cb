// Writes the pictures and descriptions of the homing methods into a folder (the program folder's
// HomingPics): <method>.png and <method>_EN.png, <group>.txt and <group>_EN.txt in UTF-8.
// The drawings carry no words, only signal names (NL, PL, HS, Z), so both languages get the same
// picture under their own names. Usage: homing_pics OUTPUT_DIR
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "homing_diagrams.h"
#include "homing_texts.h"
#include "platform/save_file.h"
#include "platform/save_picture.h"

using namespace homing_pics;

namespace {

// Image layout in pixels. Signal rows for the limits, home switch and index sit above the axis,
// then one move row follows every 30 pixels from 220. Traces swing 11 pixels above and below their
// row.
constexpr int width = 640;
constexpr int height = 330;
constexpr double plot_left = 80;
constexpr double plot_right = 600;
constexpr int limit_row = 64;
constexpr int home_row = 108;
constexpr int index_row = 152;
constexpr int axis_y = 190;
constexpr int first_move_row = 220;
constexpr int move_pitch = 30;
constexpr double trace_half = 11;

const QColor ink(40, 40, 40);
const QColor signal_colour(30, 90, 160);
const QColor fast_colour(20, 40, 120);
const QColor slow_colour(210, 110, 20);
const QColor home_colour(200, 30, 30);

// Maps an axis position from 0 to 100 onto the plot span from 80 to 600: position 50 lands at 340,
// and the negative limit edge 8 at 121.6.
double px(double x) {
    return plot_left + (plot_right - plot_left) * x / 100.0;
}

// Writes a signal name into the left margin, from 8 to 68 pixels, centred on its row.
void label(QPainter& p, int y, const QString& text) {
    p.setPen(ink);
    p.drawText(QRectF(8, y - 12, 60, 24), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// A signal that is high where `active` holds, sampled along the axis.
template <class Active>
void trace(QPainter& p, int y, Active active) {
    // Samples every half unit and draws a vertical step at the first sample whose state differs,
    // so edges sit on those samples. The middle switch (x > 40 and x < 60) therefore rises at 40.5
    // and falls at 60.
    QPainterPath path;
    bool high = active(0.0);
    path.moveTo(px(0), high ? y - trace_half : y + trace_half);
    for (double x = 0.5; x <= 100.0; x += 0.5) {
        const bool h = active(x);
        if (h != high) {
            path.lineTo(px(x), high ? y - trace_half : y + trace_half);
            path.lineTo(px(x), h ? y - trace_half : y + trace_half);
            high = h;
        }
    }
    // Carries the last level to the right end of the plot.
    path.lineTo(px(100), high ? y - trace_half : y + trace_half);
    p.setPen(QPen(signal_colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Fast moves are thick, solid and dark blue; slow ones are thin, dashed and orange. The head sits
// at the end point and flips for moves toward the negative end.
void arrow(QPainter& p, double x0, double x1, int y, bool fast) {
    QPen pen(fast ? fast_colour : slow_colour, fast ? 4 : 2);
    if (!fast) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(px(x0), y), QPointF(px(x1), y));
    const double dir = x1 >= x0 ? 1 : -1;
    const QPointF tip(px(x1), y);
    QPolygonF head;
    head << tip << QPointF(tip.x() - dir * 12, y - 7) << QPointF(tip.x() - dir * 12, y + 7);
    p.setPen(Qt::NoPen);
    p.setBrush(fast ? fast_colour : slow_colour);
    p.drawPolygon(head);
}

// A hatched block 14 pixels wide, just outside the plot on the stop's side, from 20 pixels above
// the limit row down to the axis.
void hard_stop(QPainter& p, Stop s) {
    if (s == Stop::none) return;
    const double x0 = s == Stop::negative ? px(0) - 14 : px(100);
    const QRectF block(x0, limit_row - 20, 14, axis_y - limit_row + 20);
    p.setPen(QPen(ink, 1));
    p.setBrush(QBrush(ink, Qt::BDiagPattern));
    p.drawRect(block);
}

// Each diagram gets its own white image. Later drawing lies over earlier drawing, so the home line
// and marker end up on top.
QImage draw(const Diagram& d) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("DejaVu Sans");
    f.setPixelSize(15);
    p.setFont(f);

    // The method number.
    QFont big = f;
    big.setPixelSize(22);
    big.setBold(true);
    p.setFont(big);
    p.setPen(ink);
    // Negative method numbers print with their sign.
    p.drawText(QRectF(8, 4, 120, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::number(d.method));
    p.setFont(f);

    if (d.limit == Limit::negative) {
        label(p, limit_row, "NL");
        trace(p, limit_row, [](double x) { return x < neg_limit_edge; });
    } else if (d.limit == Limit::positive) {
        label(p, limit_row, "PL");
        trace(p, limit_row, [](double x) { return x > pos_limit_edge; });
    }
    if (d.home != HomeSwitch::none) {
        label(p, home_row, "HS");
        const HomeSwitch h = d.home;
        trace(p, home_row, [h](double x) {
            if (h == HomeSwitch::positive_side) return x > side_switch_edge;
            if (h == HomeSwitch::negative_side) return x < side_switch_edge;
            return x > middle_low && x < middle_high;
        });
    }
    if (d.index) {
        label(p, index_row, "Z");
        p.setPen(QPen(signal_colour, 2));
        p.drawLine(QPointF(px(0), index_row + trace_half),
                   QPointF(px(100), index_row + trace_half));
        // Index pulses are upward ticks from a low line at 5, 15 and so on up to 95.
        for (double x = index_first; x < 100; x += index_pitch)
            p.drawLine(QPointF(px(x), index_row + trace_half),
                       QPointF(px(x), index_row - trace_half));
    }
    hard_stop(p, d.stop);

    // The axis, negative end left.
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(px(0), axis_y), QPointF(px(100) + 16, axis_y));
    p.setBrush(ink);
    QPolygonF tip;
    tip << QPointF(px(100) + 24, axis_y) << QPointF(px(100) + 12, axis_y - 6)
        << QPointF(px(100) + 12, axis_y + 6);
    p.drawPolygon(tip);
    p.drawText(QRectF(px(0) - 62, axis_y - 12, 30, 24), Qt::AlignCenter, QString::fromUtf8("−"));
    p.drawText(QRectF(px(100) + 24, axis_y - 26, 20, 20), Qt::AlignCenter, "+");

    // The moves, one row each, from the start position.
    double from = d.start;
    int y = first_move_row;
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(px(from), y), 5, 5);
    for (const Move& m : d.moves) {
        arrow(p, from, m.to, y, m.fast);
        from = m.to;
        y += move_pitch;
    }

    // Home: a line through every row and a marker on the axis.
    QPen home_pen(home_colour, 2, Qt::DashLine);
    p.setPen(home_pen);
    // y has been advanced once past the last move, so the line stops 14 pixels below that row:
    // with two moves on rows 220 and 250, it ends at 264.
    p.drawLine(QPointF(px(d.home_at), limit_row - 24), QPointF(px(d.home_at), y - move_pitch + 14));
    p.setPen(Qt::NoPen);
    p.setBrush(home_colour);
    QPolygonF marker;
    marker << QPointF(px(d.home_at), axis_y) << QPointF(px(d.home_at) - 8, axis_y - 14)
           << QPointF(px(d.home_at) + 8, axis_y - 14);
    p.drawPolygon(marker);
    // Painting must end before the image is returned.
    p.end();
    return img;
}

// Says which file could not be written and why; false then.
bool saved(const QString& path, const tavro::SaveResult& result) {
    if (result) return true;
    std::fprintf(stderr, "homing_pics: %s: cannot be written: %s\n", qPrintable(path),
                 qPrintable(result.error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything writes: a file-size limit then fails a write with a message instead of
    // ending the tool unheard.
    tavro::ignore_file_size_signal();
    // Created before the argument check, because drawing text on a QImage needs a QGuiApplication.
    QGuiApplication app(argc, argv);
    // Exit status 2 for wrong usage, 1 for any folder or file failure, 0 when everything is
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: homing_pics OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the folder and any missing parents; an existing folder also succeeds.
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "homing_pics: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Diagram& d : diagrams()) {
        const QImage img = draw(d);
        const QString n = QString::number(d.method);
        // The same image is saved under both language names.
        for (const QString& name : {n + ".png", n + "_EN.png"}) {
            const QString path = out.filePath(name);
            // The first failing write stops the tool; files already written stay.
            if (!saved(path, tavro::save_picture(path, img))) return 1;
        }
    }
    for (const Description& t : descriptions) {
        const QString base = QString::fromLatin1(t.base);
        const QString zh = out.filePath(base + ".txt"), en = out.filePath(base + "_EN.txt");
        // The English file is attempted only after the Chinese one is written.
        if (!saved(zh, tavro::save_file(zh, t.zh)) || !saved(en, tavro::save_file(en, t.en)))
            return 1;
    }
    return 0;
}
