#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it.
#include <QCloseEvent>
#include <QMdiSubWindow>

namespace tavro {

class HidingSubWindow : public QMdiSubWindow {
  public:
    using QMdiSubWindow::QMdiSubWindow;
    // Set by the shutdown before it closes every window.
    static inline bool quitting = false;

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (quitting) {
            QMdiSubWindow::closeEvent(e);
            return;
        }
        e->ignore();
        hide();
    }
};

}  // namespace tavro
