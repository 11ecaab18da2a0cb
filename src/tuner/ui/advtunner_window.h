#pragma once
// ADVtunner, the advanced tuner window: the Bode plot (Picture1), the sweep settings with Unlock,
// Start, Load and Save (Frame1), six filter tabs (SSTab1), the loop gains and Simulation, and the
// curve and plot switches with the cursor read-out (Frame2). Layout and event forwarding only:
// TunerModel holds the sweep, its data and files, LoopSimulation the filters and simulated loops,
// and the plot is drawn from tuner_bode_curves.
//
// Controls keep the system's names (Text1, Check3, Combo2...) and are reached by number. Fixed
// size; closing only hides it, so texts, curves and status survive. User-interface thread only.
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "platform/workspace_widget.h"
#include "tuner/filter_tabs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavro {

class BodePlotWidget;
class LoopSimulation;
class TabRows;
class TunerModel;

class ADVtunnerWindow : public WorkspaceWidget {
    Q_OBJECT
  public:
    ADVtunnerWindow(TunerModel& model, LoopSimulation& simulation, QWidget* parent = nullptr);

    // The window contract.
    // The LangTag halves of the current language, then change_meform_language.
    void change_my_language() override;
    // Status, tab captions and filter lists in the current language.
    void change_meform_language();

    // The Bode plot is redrawn (its Paint).
    void draw_tunner_screen();

    // The file dialog of Load (save false) and Save (true): the chosen path, empty when cancelled.
    // A QFileDialog by default; tests put their own.
    std::function<QString(bool save)> CommonDialog1;

    // Controls by their numbers; null for a number the window does not have.
    QLineEdit* Text(int n) const;
    QCheckBox* Check(int n) const;
    QComboBox* Combo(int n) const;
    QLabel* Label(int n) const;
    QPushButton* Command(int n) const;
    BodePlotWidget* Picture1 = nullptr;
    // The six filter tabs in two rows of three, so every tab is in view; SSTab1 holds the pages.
    TabRows* filter_tab_rows = nullptr;
    QTabWidget* SSTab1 = nullptr;

  private:
    struct FilterTab {
        int combo;
        int apply;
        std::array<int, 4> labels;
        std::array<int, 4> texts;
    };
    static const std::array<FilterTab, filter_tab_count>& filter_tabs();

    void build_frame1();
    void build_filter_tabs();
    void build_gains();
    void build_frame2();
    QLineEdit* add_text(int n, QWidget* parent, QRect twips, const QString& text = {});
    QLabel* add_label(int n, QWidget* parent, QRect twips, const QString& tag_or_caption,
                      bool tagged);
    QCheckBox* add_check(int n, QWidget* parent, QRect twips, const QString& tag);
    QPushButton* add_command(int n, QWidget* parent, QRect twips, const QString& tag);
    void set_filter_fields(int tab);
    void refresh_view();
    void show_settings();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    QString file_dialog(bool save);

    TunerModel& model_;
    LoopSimulation& simulation_;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::map<int, QLineEdit*> texts_;
    std::map<int, QCheckBox*> checks_;
    std::map<int, QComboBox*> combos_;
    std::map<int, QLabel*> labels_;
    std::map<int, QPushButton*> commands_;
    int db_per_quarter_ = 40;
};

}  // namespace tavro
