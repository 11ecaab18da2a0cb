#pragma once
// Picture1 of the tuner: paints the Bode scene that its owner hands it, scaled from twips (15 to a
// pixel) to the widget, and reports the cursor's position in twips. It keeps no picture: every
// repaint asks for the scene afresh. User-interface thread only.
#include <QFontMetricsF>
#include <QWidget>
#include <functional>

#include "tuner/bode_plot.h"

namespace tavro {

inline constexpr double twips_per_pixel = 15;

// Which grid numbers are written in font metrics `fm`: where the lines crowd together (50 to 100
// Hz) not every number has room, so the decades (1, 10, 100, 1000) are always written and every
// other number from left to right only where its digits keep a blank's width clear of every number
// already written. Positions in twips, as the scene gives them.
std::vector<bool> grid_numbers_written(const std::vector<BodeText>& numbers,
                                       const QFontMetricsF& fm);

class BodePlotWidget : public QWidget {
    Q_OBJECT
  public:
    explicit BodePlotWidget(QWidget* parent = nullptr);

    // The scene for a surface of W x H twips.
    std::function<BodeScene(double W, double H)> scene;

    double W() const { return width() * twips_per_pixel; }
    double H() const { return height() * twips_per_pixel; }

  signals:
    // MouseMove: the cursor in twips of the surface.
    void mouse_moved(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace tavro
