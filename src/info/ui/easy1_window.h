#pragma once
// EASY1, the set-up wizard: the control method with its frame of settings, the default I/O
// functions of that method, the application settings and the motor. Nothing entered here goes to
// the drive or to another window. Its caption "EASY Setup Wizard" stays in both languages; its
// frames, labels, options and boxes carry LangTags. Only a project file shows it; a close by the
// user discards what was entered, and the next show starts from the design values again.
// User-interface thread only.
#include <array>
#include <utility>
#include <vector>

#include "info/ui/info_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavro {

class Easy1Window : public InfoWindow {
    Q_OBJECT
  public:
    explicit Easy1Window(QWidget* parent = nullptr);

    // The wrapped labels in the new font: their lines apart, as tall as their lines need.
    void change_my_language() override;

    // The design values of every input, the pin grid, the first method.
    void Form_Load();
    // The frame of the method chosen in Combo1, at its place; the other three hidden.
    void Combo1_Click();
    // Ticked: the pulse calculation boxes are enabled and the gear boxes disabled; else reverse.
    void Check1_Click();

    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo3;
    QCheckBox* Check1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7;
    QRadioButton *Option1, *Option2;
    std::array<QGroupBox*, 4> method_frames{};  // pulse, analog speed, communication, table
    QTableWidget* MSHFlexGrid1;
    QPushButton* Command1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private:
    std::array<QRadioButton*, 3> load_type_{};
    std::array<QRadioButton*, 3> application_{};
    std::array<QCheckBox*, 2> others_{};
    std::vector<std::pair<QLabel*, int>> wrapped_;  // each with its designed height
    bool closed_ = false;
};

}  // namespace tavro
