#pragma once
// Form1, the communication settings window: port list, baud list, node id, Refresh and the
// Open/Close button. Layout and event forwarding only; CommSettings holds the state and the work.
#include <QVariant>
#include <QWidget>

#include "platform/workspace_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace tavro {

class CommSettings;

class Form1Window : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    explicit Form1Window(CommSettings& model, QWidget* parent = nullptr);

    // The window contract.
    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return property("Tag").toString(); }
    void set_lang_tag(const QString& tag) override { setProperty("Tag", tag); }
    void keep_english_captions() override;

    // Shows the model's fields.
    void refresh_view();
    // Captions of the current language.
    void change_my_language() override;

    QComboBox* Combo1;
    QComboBox* Combo2;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

  private:
    CommSettings& model_;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    bool updating_ = false;
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
