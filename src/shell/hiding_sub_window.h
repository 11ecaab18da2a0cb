#pragma once
// A child window of the main window that the user's close only hides, so pages keep their rows
// and values; the program's own shutdown really closes it. A frame the user can no longer see
// (hidden by any way, or minimised) keeps no keyboard: the window used before it takes it over.
// User-interface thread only.
#include <QMdiSubWindow>
#include <functional>

namespace tavro {

class HidingSubWindow : public QMdiSubWindow {
  public:
    // `quitting` tells whether the program is shutting down.
    explicit HidingSubWindow(std::function<bool()> quitting = {});

    // Hidden, and maximised when it was hidden. The workspace may size a hidden maximised frame,
    // which drops its maximised state without a word; once shown, the frame is maximised again, at
    // the size the workspace had then. The main window settles its state when it shows it.
    bool hidden_maximised() const { return !isVisible() && hidden_maximised_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    bool quitting() const { return quitting_ && quitting_(); }
    bool holds_keyboard() const;
    void hand_on_keyboard();
    void take_focus_if_none();

    std::function<bool()> quitting_;
    bool hidden_maximised_ = false;
    bool changing_state_ = false;
};

}  // namespace tavro
