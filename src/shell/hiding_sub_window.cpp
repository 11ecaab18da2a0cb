#include "shell/hiding_sub_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QScopedValueRollback>
#include <QTimer>

namespace tavro {
namespace {

// Set while a frame hands the keyboard on: activating the next window changes the state of the
// frames on the way, which starts no hand-over of its own.
bool handing_on = false;

// The control the user left in `frame`; where it has gone meanwhile (a cell editor the minimise
// closed), the control around it that takes the keyboard (the editor's grid). Null for none, or
// for one that is disabled now.
QWidget* control_left(const QMdiSubWindow& frame) {
    QWidget* window = frame.widget();
    QWidget* c = window ? window->focusWidget() : nullptr;
    if (!c || !frame.isAncestorOf(c)) return nullptr;
    for (; c && c != window; c = c->parentWidget())
        if (c->isVisible() && c->focusPolicy() != Qt::NoFocus) return c->isEnabled() ? c : nullptr;
    return nullptr;
}

// The control of `frame` that takes the keyboard when the frame is active: the one the user left
// there; else the first control shown that takes Tab, as the workspace gives it on activation, but
// only where that control is enabled. Null where the frame holds the keyboard itself.
QWidget* control_for_keyboard(const QMdiSubWindow& frame) {
    if (QWidget* left = control_left(frame)) return left;
    // A disabled first control is not passed over for one further on: with the port open, that
    // would put Communication Settings' keyboard on CLOSE, where Space closes the port.
    for (QWidget* c = frame.nextInFocusChain(); c && c != &frame; c = c->nextInFocusChain())
        if (frame.isAncestorOf(c) && c->isVisible() && (c->focusPolicy() & Qt::TabFocus))
            return c->isEnabled() ? c : nullptr;
    return nullptr;
}

// The active `frame` takes the main window's keyboard into a control of its own, or holds it itself
// where that control is disabled (Communication Settings with the port open, where only CLOSE is
// enabled), so that Ctrl+W still closes it and Space and Enter press nothing.
//
// The workspace does its own part of this, but leaves the keyboard on the frame where the control
// the user left has gone meanwhile (a cell editor the minimise closed), and outside the window
// where its first control is disabled.
//
// This reads and sets the main window's own focus, never a message box's or that of a window of
// its own: while one of those is active it keeps the keyboard, and the main window hands its own
// on to this control once it is active again.
void take_keyboard(QMdiSubWindow& frame) {
    if (!frame.isVisible() || frame.isMinimized() || !frame.mdiArea() ||
        frame.mdiArea()->activeSubWindow() != &frame)
        return;
    QWidget* focus = frame.window()->focusWidget();
    if (focus && focus != &frame && frame.isAncestorOf(focus) && focus->isVisible()) return;
    if (QWidget* control = control_for_keyboard(frame))
        control->setFocus(Qt::ActiveWindowFocusReason);
    else if (focus != &frame)
        frame.setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

HidingSubWindow::HidingSubWindow(std::function<bool()> quitting) : quitting_(std::move(quitting)) {
    // Once the workspace has done its part of the activation, and shown a frame it restores.
    connect(this, &QMdiSubWindow::aboutToActivate, this,
            [this] { QTimer::singleShot(0, this, [this] { take_keyboard(*this); }); });
}

void HidingSubWindow::show_for_entry(bool keep_state) {
    const bool was_maximised = isHidden() && maximised_at_last_hide_;
    if (!keep_state && (isMinimized() || isMaximized())) showNormal();
    show();
    if (!was_maximised) return;
    showNormal();
    if (keep_state) showMaximized();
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
    // Not a frame hidden with the main window.
    if (e->spontaneous() || !isHidden()) return;
    maximised_at_last_hide_ = isMaximized();
    if (!holds_keyboard()) return;
    if (changing_state_) {
        // Hidden only for a moment: the keyboard waits in the main window, which is no window of
        // the workspace, so that the toolkit does not move it on into another window and
        // activate that one. The state change gives it back.
        window()->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // Before the toolkit moves the keyboard on by itself, to the next control of this same frame,
    // hidden, where typing would still reach the drive.
    hand_on_keyboard();
}

void HidingSubWindow::changeEvent(QEvent* e) {
    if (e->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(e);
        return;
    }
    // The workspace marks a frame active or not, and minimised on the way to an icon, by
    // overriding state changes, which it does not act on: only the others change what the user
    // sees. Those that come within such a change wait for its end.
    const bool user_change = !static_cast<QWindowStateChangeEvent*>(e)->isOverride();
    if (!user_change && changing_state_) {
        QMdiSubWindow::changeEvent(e);
        return;
    }
    {
        const QScopedValueRollback changing(changing_state_, user_change);
        QMdiSubWindow::changeEvent(e);
    }
    if (isMinimized()) {
        // Minimising a frame activates it and gives it the keyboard. So does a click on its icon,
        // which comes here only because the workspace marks the frame active by a state change
        // of its own within that activation.
        if (holds_keyboard()) hand_on_keyboard();
        return;
    }
    // The keyboard, parked while the frame was hidden for the change, comes back.
    if (user_change) take_keyboard(*this);
}

bool HidingSubWindow::holds_keyboard() const {
    // The main window's own focus, which it takes back when it is activated again.
    QWidget* focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void HidingSubWindow::hand_on_keyboard() {
    QMdiArea* area = mdiArea();
    if (!area || quitting() || handing_on) return;
    const QScopedValueRollback guard(handing_on, true);
    // The window used last before this one, among those the user can still see.
    const QList<QMdiSubWindow*> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.crbegin(); it != used.crend(); ++it) {
        QMdiSubWindow* next = *it;
        if (next == this || !next->isVisible() || next->isMinimized()) continue;
        area->setActiveSubWindow(next);
        // It has the keyboard at once, not only once the workspace gets round to it.
        take_keyboard(*next);
        return;
    }
    // None left: the main window keeps the keyboard, and no child window stays active.
    area->setActiveSubWindow(nullptr);
    window()->setFocus(Qt::OtherFocusReason);
}

}  // namespace tavro
