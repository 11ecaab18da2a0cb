#include "shell/hiding_sub_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QScopedValueRollback>
#include <QTimer>

namespace tavro {

HidingSubWindow::HidingSubWindow(std::function<bool()> quitting) : quitting_(std::move(quitting)) {
    // After the workspace has given the focus on activation.
    connect(this, &QMdiSubWindow::aboutToActivate, this,
            [this] { QTimer::singleShot(0, this, [this] { take_focus_if_none(); }); });
}

void HidingSubWindow::closeEvent(QCloseEvent* e) {
    if (quitting()) {
        QMdiSubWindow::closeEvent(e);
        return;
    }
    e->ignore();
    hide();
}

void HidingSubWindow::hideEvent(QHideEvent* e) {
    QMdiSubWindow::hideEvent(e);
    // A frame hidden itself, not one hidden with the main window. The keyboard goes on before the
    // toolkit moves it by itself, to the next control of this same frame, hidden, where typing
    // would still reach the drive.
    if (e->spontaneous() || !isHidden() || changing_state_) return;
    hidden_maximised_ = isMaximized();
    if (holds_keyboard()) hand_on_keyboard();
}

void HidingSubWindow::changeEvent(QEvent* e) {
    {
        // The workspace hides a frame for a moment while it maximises or restores it.
        const QScopedValueRollback changing(
            changing_state_, changing_state_ || e->type() == QEvent::WindowStateChange);
        QMdiSubWindow::changeEvent(e);
    }
    // A minimised frame activates itself and takes the focus once its state has changed: the
    // keyboard is handed on after that.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && holds_keyboard()) hand_on_keyboard();
        });
}

bool HidingSubWindow::holds_keyboard() const {
    // The main window's own focus, which it takes back when it is activated again.
    QWidget* focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void HidingSubWindow::hand_on_keyboard() {
    QMdiArea* area = mdiArea();
    if (!area || quitting()) return;
    // The window used last before this one, among those the user can still see.
    const QList<QMdiSubWindow*> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.crbegin(); it != used.crend(); ++it) {
        QMdiSubWindow* next = *it;
        if (next == this || !next->isVisible() || next->isMinimized()) continue;
        area->setActiveSubWindow(next);
        // It has the keyboard at once, in the control the user left it in where there is one.
        QWidget* focus = window()->focusWidget();
        if (focus && (focus == next || next->isAncestorOf(focus))) return;
        QWidget* control = next->widget() ? next->widget()->focusWidget() : nullptr;
        if (control && control->isVisible() && control->isEnabled())
            control->setFocus(Qt::ActiveWindowFocusReason);
        else
            next->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // None left: the main window keeps the keyboard, outside every child window.
    area->setActiveSubWindow(nullptr);
    window()->setFocus(Qt::OtherFocusReason);
}

// On activation the workspace gives the focus to the window's first control that takes it by Tab.
// Where that control is disabled (Communication Settings while the port is open) it refuses, and
// the focus stays where it was, outside this window: the frame takes it, so that Ctrl+W closes
// this window. A frame hidden or no longer active by the time this runs takes nothing.
void HidingSubWindow::take_focus_if_none() {
    if (!isVisible() || !mdiArea() || mdiArea()->activeSubWindow() != this) return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tavro
