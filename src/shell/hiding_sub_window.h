#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it.
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <functional>

namespace tavro {

class HidingSubWindow : public QMdiSubWindow {
  public:
    // `quitting` tells whether the program is shutting down.
    explicit HidingSubWindow(std::function<bool()> quitting = {})
        : quitting_(std::move(quitting)) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (quitting_ && quitting_()) {
            QMdiSubWindow::closeEvent(e);
            return;
        }
        e->ignore();
        hide();
    }

  private:
    std::function<bool()> quitting_;
};

}  // namespace tavro
