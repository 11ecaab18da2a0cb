#include "shell/hiding_sub_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace tavro {
namespace {

// The control of `frame` that takes the keyboard when the frame is active: the one the user left
// there, else the first that takes Tab, as the workspace gives it on activation; null for none.
QWidget* control_for_keyboard(const QMdiSubWindow& frame) {
    const auto usable = [&frame](QWidget* c) {
        return c && c != &frame && frame.isAncestorOf(c) && c->isVisible() && c->isEnabled() &&
               c->focusPolicy() != Qt::NoFocus;
    };
    if (frame.widget() && usable(frame.widget()->focusWidget()))
        return frame.widget()->focusWidget();
    for (QWidget* c = frame.nextInFocusChain(); c && c != &frame; c = c->nextInFocusChain())
        if (usable(c) && (c->focusPolicy() & Qt::TabFocus)) return c;
    return nullptr;
}

// The active `frame` takes the main window's keyboard into a control of its own, or holds it itself
// where no control can take it (Communication Settings with the port open, whose controls are then
// disabled), so that Ctrl+W still closes it.
//
// The workspace does its own part of this, but leaves the keyboard on the frame where the control
// it had is hidden at that moment (a frame restored from its icon shows its controls only after it
// is activated), and outside the window where its first control refuses it.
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
    const bool was_maximised = isHidden() && hidden_maximised_;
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
    // The workspace hides a frame for a moment too while it changes the frame's state: the mark
    // then follows the state, and it is the one the frame was closed in once the frame stays
    // hidden.
    hidden_maximised_ = isMaximized();
    // Before the toolkit moves the keyboard on by itself, to the next control of this same frame,
    // hidden, where typing would still reach the drive. A frame hidden only for a moment takes
    // it back as it is shown again.
    if (holds_keyboard()) hand_on_keyboard();
}

void HidingSubWindow::changeEvent(QEvent* e) {
    QMdiSubWindow::changeEvent(e);
    // Minimising a frame activates it and gives it the focus, and so does a click on its icon.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && holds_keyboard())
        hand_on_keyboard();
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
        // It has the keyboard at once, not only once the workspace gets round to it.
        take_keyboard(*next);
        return;
    }
    // None left: the main window keeps the keyboard, and no child window stays active.
    area->setActiveSubWindow(nullptr);
    window()->setFocus(Qt::OtherFocusReason);
}

}  // namespace tavro
