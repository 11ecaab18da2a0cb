#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it.
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <functional>

namespace tavro {

class HidingSubWindow : public QMdiSubWindow {
  public:
    // `quitting` tells whether the program is shutting down.
    explicit HidingSubWindow(std::function<bool()> quitting = {})
        : quitting_(std::move(quitting)) {
        // Once the workspace has given the focus on activation.
        connect(this, &QMdiSubWindow::aboutToActivate, this,
                [this] { QTimer::singleShot(0, this, [this] { hold_focus(); }); });
    }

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
    // The workspace hands the focus to the window's first control that takes it by Tab, even a
    // disabled one, which refuses it (Communication Settings while the port is open), and a window
    // without such a control gets none: the focus would stay where it was, outside this window.
    // The frame then takes it, so that its keys (Ctrl+W for Close) act on this window.
    void hold_focus() {
        if (!isVisible() || !mdiArea() || mdiArea()->activeSubWindow() != this) return;
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() != window()) return;  // another window of the program
        if (!isAncestorOf(focus)) setFocus(Qt::ActiveWindowFocusReason);
    }

    std::function<bool()> quitting_;
};

}  // namespace tavro
