#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it.
//
// The keyboard follows what the user can see. A frame hidden on its own (the user's close, Ctrl+W,
// File/New, a pick, the program), minimised or its icon clicked, while it holds the main window's
// keyboard, hands it on once: to the window used before it, or, where none is left, to the main
// window with no child window active. A hand-over starts no other. A frame hidden together with
// the main window keeps the keyboard for when both come back, and one the workspace hides only for
// a moment while it maximises, restores or minimises it hands nothing on: no other window is
// activated on the way. A frame activated (opened, restored, given the keyboard back) takes it into
// the control the user left in it, else where the workspace puts it on opening: its first control
// that takes Tab, where that control is enabled; where it is disabled, the frame holds the keyboard
// itself. User-interface thread only.
#include <QMdiSubWindow>
#include <functional>

namespace tavro {

class HidingSubWindow : public QMdiSubWindow {
  public:
    // `quitting` tells whether the program is shutting down.
    explicit HidingSubWindow(std::function<bool()> quitting = {});

    // Shows the frame for a window's entry: in its normal state, or where `keep_state` in the state
    // it has. A frame the user closed while maximised comes maximised again where `keep_state`,
    // filling the workspace as it is now: the workspace may have sized it while hidden, which drops
    // its maximised state without a word, and shown as it is it would maximise itself at the
    // workspace's old size.
    void show_for_entry(bool keep_state);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    bool quitting() const { return quitting_ && quitting_(); }
    bool holds_keyboard() const;
    void hand_on_keyboard();

    std::function<bool()> quitting_;
    // Whether the frame was maximised when it was last hidden.
    bool maximised_at_last_hide_ = false;
    // Set while the workspace changes the frame's state: it hides the frame for a moment then.
    bool changing_state_ = false;
};

}  // namespace tavro
