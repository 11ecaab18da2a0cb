#pragma once
// The widgets of a polled setup window as PolledControls: a line edit (text box), a label, a
// check box and a combo box. Every display update blocks the widget's signals, so that a polled
// value or a programmatic selection never reaches the window's user handlers (and never writes
// to the drive); a window connects its writes to user signals (QComboBox::activated,
// QAbstractButton::clicked, Enter in the line edit). User-interface thread only.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "setup/polled_control.h"

namespace tavro {

inline bool holds_focus(const QWidget& w, const QWidget* form) {
    return form ? form->focusWidget() == &w : w.hasFocus();
}

class LineEditControl : public PolledControl {
  public:
    explicit LineEditControl(QLineEdit& w, const QWidget* form = nullptr) : w_(w), form_(form) {}
    Kind kind() const override { return Kind::text_box; }
    bool has_focus() const override { return holds_focus(w_, form_); }
    void show_text(const QString& text) override {
        const QSignalBlocker block(&w_);
        w_.setText(text);
    }

  private:
    QLineEdit& w_;
    const QWidget* form_;
};

class LabelControl : public PolledControl {
  public:
    explicit LabelControl(QLabel& w, const QWidget* form = nullptr) : w_(w), form_(form) {}
    Kind kind() const override { return Kind::label; }
    bool has_focus() const override { return holds_focus(w_, form_); }
    void show_text(const QString& text) override { w_.setText(text); }

  private:
    QLabel& w_;
    const QWidget* form_;
};

class CheckBoxControl : public PolledControl {
  public:
    explicit CheckBoxControl(QCheckBox& w, const QWidget* form = nullptr) : w_(w), form_(form) {}
    Kind kind() const override { return Kind::check_box; }
    bool has_focus() const override { return holds_focus(w_, form_); }
    void show_checked(bool checked) override {
        const QSignalBlocker block(&w_);
        w_.setChecked(checked);
    }

  private:
    QCheckBox& w_;
    const QWidget* form_;
};

class ComboBoxControl : public PolledControl {
  public:
    explicit ComboBoxControl(QComboBox& w, const QWidget* form = nullptr) : w_(w), form_(form) {}
    Kind kind() const override { return Kind::combo_box; }
    bool has_focus() const override { return holds_focus(w_, form_); }
    int item_count() const override { return w_.count(); }
    int list_index() const override { return w_.currentIndex(); }
    void show_list_index(int index) override {
        const QSignalBlocker block(&w_);
        w_.setCurrentIndex(index);
    }

  private:
    QComboBox& w_;
    const QWidget* form_;
};

}  // namespace tavro
