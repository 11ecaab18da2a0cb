#include "platform/grid_wheel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace tavro {
namespace {

class GridWheel : public QObject {
  public:
    explicit GridWheel(QAbstractItemView* grid) : QObject(grid), grid_(grid) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const auto* w = static_cast<QWheelEvent*>(event);
        const int step =
            grid_->hasFocus() ? wheel_row_step(w->angleDelta(), w->modifiers(), w->buttons()) : 0;
        if (step != 0) {
            // The grid's own key handling moves the row, so every grid reacts to the notch
            // exactly as to the key (row-change handlers included).
            QKeyEvent key(QEvent::KeyPress, step > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
            QCoreApplication::sendEvent(grid_, &key);
        }
        // Whatever it was, the view does not scroll by itself: the row moves or nothing does.
        return true;
    }

  private:
    QAbstractItemView* grid_;
};

}  // namespace

int wheel_row_step(QPoint angle_delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    if (mods != Qt::NoModifier || buttons != Qt::NoButton || angle_delta.x() != 0) return 0;
    if (angle_delta.y() == -wheel_notch) return 1;
    if (angle_delta.y() == wheel_notch) return -1;
    return 0;
}

void keep_wheel_contract(QAbstractItemView* grid) {
    auto* filter = new GridWheel(grid);
    grid->viewport()->installEventFilter(filter);
    grid->installEventFilter(filter);
}

}  // namespace tavro
