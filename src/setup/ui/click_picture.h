#pragma once
// A picture the user clicks: `released` on the left button's release over it (MouseUp); a
// disabled picture sends nothing. User-interface thread only.
#include <QLabel>

namespace tavro {

class ClickPicture : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void released();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace tavro
