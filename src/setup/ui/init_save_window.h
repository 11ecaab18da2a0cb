#pragma once
// The InitSave window: Save Control Parameters, Save Motor Parameters, Init Control Parameters and
// Reboot, one button each. Layout and event forwarding only: InitSave sends the command, awaits
// the drive's answer, reports it and locks the buttons meanwhile.
#include "setup/ui/setup_window.h"

class QPushButton;

namespace tavro {

class InitSave;

class InitSaveWindow : public SetupWindow {
    Q_OBJECT
  public:
    explicit InitSaveWindow(InitSave& model, QWidget* parent = nullptr);

    void change_my_language() override;
    void refresh_view();

    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

  private:
    InitSave& model_;
};

}  // namespace tavro
