#pragma once
// Scope, the oscilloscope window: the plot, four channel rows, the capture and trigger settings,
// Start/Stop, Reread, Export, Import, Single, the progress bar and the cursor frame, placed as the
// window was designed (twips / 15 = pixels), except that the object lists are as wide as the
// dictionary's widest name in the language shown, the window and its plot wider by as much. It
// only places widgets, forwards every user event to the ScopeModel and shows the model's fields
// again after each change; the model writes to the drive, and only for a user's action.
//
// The model is loaded (default objects, first positions) at the window's first language step,
// which it takes when it is made, the dictionary loaded by then.
// User-interface thread only.
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/workspace_widget.h"
#include "scope/scope_setup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tavro {

class ScopeModel;
class ScopePlot;

class ScopeWindow : public WorkspaceWidget {
    Q_OBJECT
  public:
    // `show_picker` opens the dictionary browser as the picker of a channel (show_reason 2..6).
    ScopeWindow(ScopeModel& model, std::function<void(std::uint8_t)> show_picker,
                QWidget* parent = nullptr);
    // The model outlives the window: its hooks into the window go with it.
    ~ScopeWindow() override;

    // The window contract.
    void change_my_language() override;
    void keep_english_captions() override;

    // File names for Export and Import; the file dialogs unless a test puts its own.
    std::function<QString()> save_file_name;
    std::function<QString()> open_file_name;

    // Shows the model's fields in the widgets (signals blocked: nothing is written by showing).
    void refresh();
    ScopeModel& model() { return model_; }

    // Controls under the names the window was designed with; arrays by channel CH1..CH4 (and
    // the trigger source as element 4 of the object and unit lists).
    ScopePlot* Picture1;
    std::array<QCheckBox*, 4> enable_box{};       // Check14, Check13, Check12, Check11
    std::array<QComboBox*, 5> object_list{};      // Combo1..Combo4, Combo9
    std::array<QPushButton*, 5> picker_button{};  // Command1..Command5
    std::array<QLabel*, 4> value_label{};         // Label7..Label10
    std::array<QComboBox*, 5> unit_list{};        // Combo5..Combo8, Combo11
    std::array<QCheckBox*, 4> hide_box{};         // Check1..Check4
    std::array<QLineEdit*, 4> scale_box{};        // Text5..Text8
    std::array<QToolButton*, 4> scale_up{};       // Command9
    std::array<QToolButton*, 4> scale_down{};     // Command10
    std::array<QLineEdit*, 4> offset_box{};       // Text9..Text12
    std::array<QToolButton*, 4> offset_up{};      // Command11
    std::array<QToolButton*, 4> offset_down{};    // Command12
    std::array<QCheckBox*, 4> auto_box{};         // Check6..Check9
    QCheckBox* Check10;                           // Small Scale
    QLineEdit* Text1;                             // sample period
    QLabel* Label18;
    QLineEdit* Text3;  // samples
    QLineEdit* Text2;  // trigger offset
    QLineEdit* Text4;  // trigger level
    QLabel* Image5;    // trigger edge picture
    QComboBox* Combo13;
    QCheckBox* Check15;
    QLineEdit* Text13;
    QPushButton* Command6;   // Start/Stop
    QPushButton* Command7;   // Reread
    QPushButton* Command8;   // Export
    QPushButton* Command13;  // Import
    QCheckBox* Check5;       // Single
    QProgressBar* ProgressBar1;
    QGroupBox* Frame1;
    std::array<QToolButton*, 4> cursor_button{};  // Image1..Image4: X1, X2, Y1, Y2
    QToolButton* Image8;                          // pan mode
    QPushButton* Command14;                       // Copy
    QComboBox* Combo12;
    // Read-outs: X1, X2, dX, time unit; Y1, Y2, dY, value unit; and their headings.
    QLabel *Label25, *Label27, *Label29, *Label31, *Label35, *Label34, *Label33, *Label32;
    QLabel *Label24, *Label26, *Label28, *Label30, *Label39, *Label38, *Label37, *Label36;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build_channel_rows();
    void build_settings();
    void build_buttons();
    void build_cursor_frame();
    void connect_model();
    void ensure_loaded();
    void export_click();
    void import_click();
    void copy_click();
    bool setup_key(SetupBox which, QKeyEvent* e);
    bool offset_key(int ch, QKeyEvent* e);
    void apply_captions();
    void changed();
    // Room for the texts in the font in force: the header row and the sample-period label grow
    // to their texts and the controls right of them step aside; the read-out rows the same way,
    // in a smaller size only where the cursor frame cannot hold them otherwise.
    void fit_header_row();
    void fit_cursor_buttons();
    void fit_readouts();
    // Room for the widest name an object list can come to show, in the font in force, as far as
    // the workspace has room beside the window's designed width: the lists grow, the controls
    // right of them step aside, and the window and its plot grow with them. A name the lists
    // then have no room for shows elided, whole in the list's tooltip.
    void fit_object_lists();
    // The lists and the rows laid out by their columns, again for the room the workspace has.
    void lay_out_columns();
    // Where a control designed `designed_x` px from the window's left stands, the lists grown.
    int column_x(int designed_x) const;

    ScopeModel& model_;
    std::function<void(std::uint8_t)> show_picker_;
    std::vector<QWidget*> tagged_;  // widgets whose captions come from their Tag
    std::vector<std::pair<QWidget*, QRect>> designed_;  // the window's controls, as designed
    int trigger_list_growth_ = 0;                       // px the trigger source's list gained
    int object_list_growth_ = 0;                        // px each channel's object list gained
    QWidget* watched_workspace_ = nullptr;              // whose width the lists follow
    int workspace_width_ = -1;                          // its width the lists were fitted to
    bool loaded_ = false;
    bool refreshing_ = false;
    // The items last shown by the object lists, the unit lists and the comparison list.
    std::array<QStringList, 11> shown_items_;
};

}  // namespace tavro
