#pragma once
// The controls a PolledPage shows its entries in, as the page model sees them: a text box, a
// label, a check box or a combo box. The window wraps its widgets in these; tests use fakes.
//
// Every show_* call is a display update from the program: it must not run the control's own
// user handler (no write to the drive follows a polled value or a programmatic selection).
// User-interface thread only.
#include <QString>

namespace tavro {

class PolledControl {
  public:
    enum class Kind { text_box, label, check_box, combo_box, other };

    virtual ~PolledControl() = default;
    virtual Kind kind() const = 0;
    // The control holds the window's keyboard focus.
    virtual bool has_focus() const { return false; }
    // Text box and label.
    virtual void show_text(const QString& /*text*/) {}
    // Check box.
    virtual void show_checked(bool /*checked*/) {}
    // Combo box: the number of items, the selected item (-1 none), and a new selection (-1 clears).
    virtual int item_count() const { return 0; }
    virtual int list_index() const { return -1; }
    virtual void show_list_index(int /*index*/) {}
};

}  // namespace tavro
