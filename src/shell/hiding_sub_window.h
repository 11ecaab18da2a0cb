#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it.
//
// The keyboard follows what the user can see. A frame hidden on its own (the user's close, Ctrl+W,
// File/New, a pick, the program) or minimised, while it holds the main window's keyboard, hands it
// to the window used before it, or to the main window; a frame hidden together with the main window
// keeps it for when both come back. A frame activated (opened, restored, clicked) takes the
// keyboard into the control the user left in it, else into its first control that takes Tab, and
// holds it itself only where no control can take it. User-interface thread only.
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
    bool hidden_maximised_ = false;
};

}  // namespace tavro
