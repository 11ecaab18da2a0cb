#pragma once
// Form1, the communication settings window: port list, baud list, node id, Refresh and the
// Open/Close button. Layout and event forwarding only; CommSettings holds the state and the work.
#include <QVariant>
#include <QWidget>

#include "platform/workspace_widget.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace tavro {

class CommSettings;

class Form1Window : public WorkspaceWidget {
    Q_OBJECT
  public:
    explicit Form1Window(CommSettings& model, QWidget* parent = nullptr);

    // The window contract.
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
};

}  // namespace tavro
