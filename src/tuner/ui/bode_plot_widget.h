#pragma once
// Picture1 of the tuner: paints the Bode scene that its owner hands it, scaled from twips (15 to a
// pixel) to the widget, and reports the cursor's position in twips. It keeps no picture: every
// repaint asks for the scene afresh. User-interface thread only.
#include <QWidget>
#include <functional>

#include "tuner/bode_plot.h"

namespace tavro {

inline constexpr double twips_per_pixel = 15;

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
