/*
 * Draws the scope model on a widget and passes mouse input to the model's cursors. Traces and grid
 * are drawn into a cached pixmap only after mark_traces_changed or a size change. Each paint
 * copies that pixmap and draws labels, cursors and the zoom box over it. Model positions are in
 * twips over plot_width × plot_height and are scaled to the widget's current size in both
 * directions. Label22, the "Here" link, shows while model_.here_link_shown is set, is framed while
 * the pointer is over it, and calls back_to_normal on a left release.
 */
#include "scope/ui/scope_plot.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <optional>

#include "scope/scope_model.h"

namespace tavro {
namespace {
const QColor cursor_color(83, 83, 244);
const QColor here_color(192, 64, 0);
// Places of the labels drawn over the plot, in twips.
constexpr double label_edge_left = 15;
constexpr double label_edge_right = 30;
constexpr double label_gap = 5;
constexpr double zoom_caption_x = 60, zoom_caption_y = 60;
constexpr double mode_caption_x = 60, mode_caption_y = 300;
constexpr double unit_label_x = 13530;
constexpr double cursor_label_gap = 50;
constexpr double cursor_label_back = 200;
constexpr double cursor_label_room = 100;

// Only the left and right buttons reach the cursors. A press or release of any other button only
// refreshes the pointer shape.
std::optional<MouseButton> button_of(Qt::MouseButton b) {
    if (b == Qt::LeftButton) return MouseButton::left;
    if (b == Qt::RightButton) return MouseButton::right;
    return std::nullopt;
}
}  // namespace

// Mouse tracking lets moves with no button held reach the cursors. The opaque-paint attribute
// holds because each paint covers the widget with the pixmap.
ScopePlot::ScopePlot(ScopeModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("Picture1");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Label22 = new QLabel(this);
    Label22->setObjectName("Label22");
    Label22->setProperty("Tag", QString::fromUtf8("这里/Here"));
    Label22->setText("Here");
    QPalette pal = Label22->palette();
    pal.setColor(QPalette::WindowText, here_color);
    Label22->setPalette(pal);
    Label22->setCursor(Qt::PointingHandCursor);
    Label22->setMouseTracking(true);
    Label22->installEventFilter(this);
    Label22->hide();
}

// Only sets a flag and schedules a paint, so several changes before the next paint cost a single
// redraw.
void ScopePlot::mark_traces_changed() {
    traces_changed_ = true;
    update();
}

// The widget size is taken as at least 1 so a zero-sized widget does not divide by zero. For
// example, x = width/2 maps to half of plot_width.
double ScopePlot::to_twips_x(double px) const {
    return px * plot_width / std::max(1, width());
}
double ScopePlot::to_twips_y(double py) const {
    return py * plot_height / std::max(1, height());
}
double ScopePlot::to_px_x(double twips) const {
    return twips * width() / plot_width;
}
double ScopePlot::to_px_y(double twips) const {
    return twips * height() / plot_height;
}

void ScopePlot::draw_traces_and_grid() {
    // The pixmap is reallocated only when its size in device pixels changes. It carries the pixel
    // ratio, so painting stays in logical pixels.
    const qreal dpr = devicePixelRatioF();
    if (traces_.size() != size() * dpr) {
        traces_ = QPixmap(size() * dpr);
        traces_.setDevicePixelRatio(dpr);
    }
    traces_.fill(Qt::white);
    QPainter p(&traces_);
    const double w = width(), h = height();
    const ScopeDisplay& d = model_.display;
    for (int ch = 0; ch < scope_channel_count; ++ch) {
        // path_ is a member reused as the buffer for every channel. A trace of fewer than two
        // points draws nothing.
        d.trace_columns(ch, w, h, path_);
        if (path_.size() < 2) continue;
        const QPointF* line = path_.data();
        const int n = static_cast<int>(path_.size());
        // Two pixels wide: the line and its copies one pixel to the right and one down, drawn
        // with the one-pixel pen the painter draws fastest (a wide pen costs about half again).
        QPen pen(trace_colors[static_cast<std::size_t>(ch)], 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawPolyline(line, n);
        p.translate(1, 0);
        p.drawPolyline(line, n);
        p.translate(-1, 1);
        p.drawPolyline(line, n);
        // The three shifts (+1,0), (−1,+1) and (0,−1) add up to none, so the next channel and the
        // grid start at the origin.
        p.translate(0, -1);
    }
    // The grid over the traces: the centre cross solid black, the other lines dotted.
    const int cx = width() / 2, cy = height() / 2;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, cy, width(), cy);
    p.drawLine(cx, 0, cx, height());
    p.setPen(QPen(grid_color, 1, Qt::DotLine));
    for (int k = 1; k <= 9; ++k) {
        if (k == 5) continue;
        const int y = static_cast<int>(h * k / 10), x = static_cast<int>(w * k / 10);
        p.drawLine(0, y, width(), y);
        p.drawLine(x, 0, x, height());
    }
    traces_changed_ = false;
    ++trace_draws_;
}

void ScopePlot::paintEvent(QPaintEvent*) {
    // The size test also catches a resize or a change of screen ratio without any call to
    // mark_traces_changed.
    if (traces_changed_ || traces_.size() != size() * devicePixelRatioF()) draw_traces_and_grid();
    QPainter p(this);
    p.drawPixmap(0, 0, traces_);
    draw_labels(p);
    draw_cursors(p);
    if (model_.cursors.zoom_box_shown()) {
        const QRectF r = model_.cursors.zoom_rect();
        p.setPen(QPen(Qt::black, 1, Qt::DashDotDotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(to_px_x(r.left()), to_px_y(r.top())),
                          QPointF(to_px_x(r.right()), to_px_y(r.bottom()))));
    }
}

// Each label c has two texts, at 0.2 and 0.8 of the height. Labels 0 and 1 sit above those lines,
// 2 and 3 below them. A label with no channel is drawn in black.
void ScopePlot::draw_labels(QPainter& p) {
    const ScopeDisplay& d = model_.display;
    const QFontMetrics fm(font());
    const double W = width();
    auto text_at = [&](double x, double y, const QString& t, const QColor& c) {
        if (t.isEmpty()) return;
        p.setPen(c);
        p.drawText(QPointF(x, y + fm.ascent()), t);
    };
    // Values at plus and minus three divisions, labels 1 and 3 against the right edge.
    for (int c = 0; c < 4; ++c) {
        const int ch = d.label_channel(c);
        const QColor color = ch >= 0 ? value_label_colors[static_cast<std::size_t>(ch)] : Qt::black;
        for (const double line_y : {0.2, 0.8}) {
            const QString& t = line_y < 0.5 ? d.top_texts[static_cast<std::size_t>(c)]
                                            : d.bottom_texts[static_cast<std::size_t>(c)];
            const double ly = to_px_y(line_y * plot_height);
            const double gap = to_px_y(label_gap);
            const double y = c < 2 ? ly - fm.height() - gap : ly + gap;
            const double x = c % 2 == 0 ? to_px_x(label_edge_left)
                                        : W - to_px_x(label_edge_right) - fm.horizontalAdvance(t);
            text_at(x, y, t, color);
        }
    }
    // Time labels under the grid lines at 2, 4, 6 and 8 divisions, and their unit.
    const double time_y = height() - fm.height() - to_px_y(label_gap);
    for (int i = 0; i < 4; ++i) {
        const QString& t = d.time_texts[static_cast<std::size_t>(i)];
        // Each time label is centred under its grid line, at 2, 4, 6 or 8 tenths of the width;
        // time_texts[4] holds the unit.
        text_at((2 * i + 2) * W / 10 - fm.horizontalAdvance(t) / 2.0, time_y, t, Qt::black);
    }
    text_at(to_px_x(unit_label_x), time_y, d.time_texts[4], Qt::black);
    text_at(to_px_x(zoom_caption_x), to_px_y(zoom_caption_y), d.zoom_text, Qt::black);
    const double mode_x = to_px_x(mode_caption_x), mode_y = to_px_y(mode_caption_y);
    text_at(mode_x, mode_y, model_.mode_caption, Qt::black);
    // The link sits just after the end of the mode caption's text. Its visibility is only set when
    // it differs from the model.
    if (model_.here_link_shown) {
        Label22->adjustSize();
        Label22->move(static_cast<int>(mode_x + fm.horizontalAdvance(model_.mode_caption)),
                      static_cast<int>(mode_y));
    }
    if (Label22->isVisible() != model_.here_link_shown) Label22->setVisible(model_.here_link_shown);
}

// A highlighted cursor is drawn in red and two pixels wide. names is indexed by the Cursor value,
// which must therefore count X1, X2, Y1, Y2 from 0.
void ScopePlot::draw_cursors(QPainter& p) {
    const ScopeCursors& c = model_.cursors;
    const QFontMetrics fm(font());
    static const char* const names[] = {"X1", "X2", "Y1", "Y2"};
    for (Cursor k : {Cursor::X1, Cursor::X2, Cursor::Y1, Cursor::Y2}) {
        if (!c.is_on(k)) continue;
        const bool hot = c.is_highlighted(k);
        const QColor color = hot ? QColor(Qt::red) : cursor_color;
        p.setPen(QPen(color, hot ? 2 : 1));
        const QLineF l = c.line(k);
        p.drawLine(QLineF(to_px_x(l.x1()), to_px_y(l.y1()), to_px_x(l.x2()), to_px_y(l.y2())));
        // The name follows its line, on the side where it fits.
        const double at = c.position(k);
        const bool is_x = k == Cursor::X1 || k == Cursor::X2;
        const double extent = is_x ? plot_width : plot_height;
        // The name goes 50 twips past the line when 100 twips of room remain, otherwise 200 twips
        // before it. An X cursor at plot_width − 80 gets its name at plot_width − 280.
        const double along =
            at + cursor_label_room <= extent ? at + cursor_label_gap : at - cursor_label_back;
        const QString name = QString::fromLatin1(names[static_cast<int>(k)]);
        p.setPen(color);
        double x = 0, y = 0;
        // X1's name sits at the top and X2's at the bottom. Y1's name is at the left edge and Y2's
        // near the right, both just above their line.
        switch (k) {
            case Cursor::X1:
                x = to_px_x(along), y = 0;
                break;
            case Cursor::X2:
                x = to_px_x(along), y = height() - fm.height();
                break;
            case Cursor::Y1:
                x = to_px_x(label_edge_left), y = to_px_y(along) - fm.height();
                break;
            case Cursor::Y2:
                x = width() - to_px_x(cursor_label_back), y = to_px_y(along) - fm.height();
                break;
        }
        p.drawText(QPointF(x, y + fm.ascent()), name);
    }
}

// setCursor only runs when the shape changes: a closed hand while pan_dragging, an open hand in
// pan mode, and an arrow otherwise.
void ScopePlot::follow_pointer_shape() {
    const ScopeCursors& c = model_.cursors;
    const Qt::CursorShape want = c.pan_dragging() ? Qt::ClosedHandCursor
                                 : c.pan_mode()   ? Qt::OpenHandCursor
                                                  : Qt::ArrowCursor;
    if (cursor().shape() != want) setCursor(want);
}

void ScopePlot::mousePressEvent(QMouseEvent* e) {
    if (const auto b = button_of(e->button()))
        model_.cursors.mouse_down(*b, to_twips_x(e->position().x()), to_twips_y(e->position().y()));
    follow_pointer_shape();
}

void ScopePlot::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the plot takes the highlight off the link.
    if (Label22->frameShape() != QFrame::NoFrame) Label22->setFrameShape(QFrame::NoFrame);
    // The first argument is true only while the left button alone is held.
    model_.cursors.mouse_move(e->buttons() == Qt::LeftButton, to_twips_x(e->position().x()),
                              to_twips_y(e->position().y()));
    follow_pointer_shape();
}

void ScopePlot::mouseReleaseEvent(QMouseEvent* e) {
    if (const auto b = button_of(e->button()))
        model_.cursors.mouse_up(*b, to_twips_x(e->position().x()), to_twips_y(e->position().y()));
    follow_pointer_shape();
}

// Entering or moving over the label frames it as a highlight. A left release returns the model to
// normal and is consumed, so the label never sees that release.
bool ScopePlot::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label22) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            Label22->setFrameShape(QFrame::Box);
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            model_.back_to_normal();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace tavro
