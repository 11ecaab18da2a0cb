#pragma once
// Picture1, the Scope window's plot: paints the traces, the grid with its black centre cross, the
// value and time labels, the zoom caption, the mode caption, the cursor lines and the zoom
// rectangle from the scope model, and forwards the mouse to the model's cursors in twips of the
// plot.
//
// The traces and the grid are kept in a picture that is drawn again only when the display
// changed (mark_traces_changed); a cursor move or a pointer read-out repaints only what lies over
// it. User-interface thread only.
#include <QPixmap>
#include <QWidget>
#include <vector>

class QLabel;

namespace tavro {

class ScopeModel;

class ScopePlot : public QWidget {
    Q_OBJECT
  public:
    explicit ScopePlot(ScopeModel& model, QWidget* parent = nullptr);

    // The traces must be drawn again at the next paint.
    void mark_traces_changed();
    // Traces drawn since the start (for the benchmark and the tests).
    int trace_draws() const { return trace_draws_; }

    // Twips of the plot from a position in pixels, and back.
    double to_twips_x(double px) const;
    double to_twips_y(double py) const;
    double to_px_x(double twips) const;
    double to_px_y(double twips) const;

    // The link "Here" back to Normal mode (shown in Import mode).
    QLabel* Label22 = nullptr;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void draw_traces_and_grid();
    void draw_labels(QPainter& p);
    void draw_cursors(QPainter& p);
    void follow_pointer_shape();

    ScopeModel& model_;
    QPixmap traces_;
    std::vector<QPointF> path_;  // one trace's points, kept so a redraw allocates nothing
    bool traces_changed_ = true;
    int trace_draws_ = 0;
};

}  // namespace tavro
