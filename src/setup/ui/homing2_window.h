#pragma once
// The Homing2 window ("Homing Definition"): on the left the method composer (the trigger buttons
// Option1(0..4) and the option frame of the chosen trigger), the method's picture (Image1) and
// description (RichTextBox1); on the right the method box Text1 with Write Down (Command1) and
// the nine polled homing parameters. Layout and forwarding only: the method number, the help
// files, the key filters, the conversions and the writes are the HomingPage model's.
//
// Only the user's clicks, picks and Enter write; a polled value or a selection made by the
// program never does. A missing or short key file leaves the parameters disabled; the composer
// still works. User-interface thread only.
#include <QPixmap>
#include <array>
#include <memory>
#include <vector>

#include "setup/homing_page.h"
#include "setup/ui/setup_window.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace tavro {

class PolledControl;

class Homing2Window : public SetupWindow {
    Q_OBJECT
  public:
    explicit Homing2Window(PageWriter& writer, QWidget* parent = nullptr);
    ~Homing2Window() override;

    void change_my_language() override;
    PolledWindow* polled() override { return model_.get(); }

    HomingPage& model() { return *model_; }

    // The method from the composer into Text1, with its picture and description.
    void Get_Home_Method();

    // Composer.
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 5> Option1{};
    std::array<QGroupBox*, 5> option_frames{};  // Frame11 to Frame15
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr, *Check7 = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame10 = nullptr;
    // Option2 to Option21 by their number (0 and 1 unused).
    std::array<QRadioButton*, 22> Option{};
    QLabel* Image1 = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    QPixmap picture;  // what Image1 shows, unscaled; null when cleared

    // Method and parameters.
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label6 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr;
    QCheckBox* Check4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The parameters' labels and what stands right of them, with its designed left in twips.
    std::vector<QLabel*> param_labels_;
    std::vector<std::pair<QWidget*, int>> param_values_;
    void lay_out_parameters();
    void build_composer();
    void build_parameters();
    QRadioButton* option(int number, QWidget* frame, int left, int top, const char* lang_tag,
                         int width = 2000);
    void pair(int positive, int negative);
    void Option1_Click(int index);
    void option_clicked(QAbstractButton* b);
    HomingChoice read_choice() const;
    void show_help(const HomingHelp& help);
    void Text1_Enter();
    void param_enter(QLineEdit* box);
    int entry_of(const QLineEdit* box) const;

    std::vector<std::unique_ptr<PolledControl>> controls_;
    std::unique_ptr<HomingPage> model_;
    QButtonGroup* trigger_ = nullptr;
};

}  // namespace tavro
