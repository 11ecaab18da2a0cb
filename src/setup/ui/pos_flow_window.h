#pragma once
// PosFlow, the position-table window: the bit-field grid MSHFlexGrid3, the segment grid
// MSHFlexGrid2, the acc/dec grid MSHFlexGrid1, the current segment Text1, the buttons Read,
// Write, Import, Export and Clear Table, the status labels and the progress bar. Layout and event
// forwarding only: the table, its editors' ranges, the transfer and the file are the models'
// (setup/pos_table*.h, setup/pos_flow_model.h).
//
// A press selects a segment; a second left press on the selected segment opens the column's list
// (MODE, StartCond.) or its text editor Text2. Text3 edits a bit field of the selected segment,
// Text4 an acc/dec cell. Every edit and pick goes to the selected segment, wherever the grid's
// current cell has moved since. A right press offers Copy Row and Paste Row for the row under the
// mouse. Read Table and Write Table are disabled while a transfer of this window runs.
//
// The window is polled (poll slot 21) while it is shown. User-interface thread only.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/workspace_widget.h"
#include "setup/pos_table_editors.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tavro {

struct PosFlowModel;

class PosFlowWindow : public WorkspaceWidget {
    Q_OBJECT
  public:
    // The window's load: grids, texts, segment 0 selected, the key file PosFlow.ini.
    explicit PosFlowWindow(PosFlowModel& model, QWidget* parent = nullptr);
    // The models outlive the window: they are told it is gone.
    ~PosFlowWindow() override;

    // The window contract.
    void change_my_language() override;
    void Form_Deactivate() override;
    // The first show in a workspace `main` large: all 33 segment rows where it is tall enough.
    void size_for_first_show(QSize main) override;
    PolledWindow* polled() override;

    PosFlowModel& model() const { return model_; }

    // Presses, in the models' rows: segment grid rows 1..32 and columns 0..10, acc/dec grid rows
    // 1..8 and columns 0..2, bit-field grid row 2 and fields 0..9. A left press also makes the
    // cell the grid's current one.
    void MSHFlexGrid2_MouseDown(Qt::MouseButton button, int row, int col, QPoint global = {});
    void MSHFlexGrid1_MouseDown(Qt::MouseButton button, int row, int col);
    void MSHFlexGrid3_MouseDown(Qt::MouseButton button, int row, int col);
    // Enter on a grid: a left press on its current cell.
    void grid_enter(QTableWidget* grid);
    // Enter in an editor: check, store, close (a refusal empties it and leaves it open).
    void commit(PosEditor editor);
    // A user's pick in the MODE or start-condition list.
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Command1_Click();  // Read Table
    void Command2_Click();  // Write Table
    void Command3_Click();  // Import Table
    void Command4_Click();  // Export Table
    void Command5_Click();  // Clear Table
    void copyline_Click();
    void pasteline_Click();

    // The file dialogs: the chosen path, empty when cancelled. Tests replace them.
    std::function<QString()> choose_export_path;
    std::function<QString()> choose_import_path;

    // Shows the models' texts.
    void refresh_view();

    QTableWidget* MSHFlexGrid1 = nullptr;  // acc/dec pairs
    QTableWidget* MSHFlexGrid2 = nullptr;  // segments
    QTableWidget* MSHFlexGrid3 = nullptr;  // bit fields of the selected segment
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QMenu* xpop = nullptr;
    QAction* copyline = nullptr;
    QAction* pasteline = nullptr;

    // What the last press on each grid opened (0 nothing, 1 the text editor, 2 a list).
    std::uint8_t click_just_happend = 0;
    std::uint8_t click_just_happend2 = 0;
    std::uint8_t click_just_happend3 = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build_grids();
    void build_controls();
    void lay_out();
    void lay_out_columns();
    // The height the window may take inside the workspace (0 while that is not known), and
    // what its frame adds to its height.
    int room_in_workspace() const;
    int frame_extra() const;
    std::vector<QWidget*> children_on_right() const;
    void open_list(QComboBox* list, int row, int col);
    void hide_editors();
    bool editor_key(PosEditor editor, QKeyEvent* e);
    void keep_filtered(PosEditor editor);
    // An editor, the grid it lies over and the column (or field) it was opened on.
    struct EditorParts {
        QLineEdit* edit;
        QTableWidget* grid;
        int column;
    };
    EditorParts parts(PosEditor editor) const;
    int editor_column(PosEditor editor) const;
    QLineEdit* editor_widget(PosEditor editor) const;
    QTableWidget* editor_grid(PosEditor editor) const;
    void show_segment_row(int row);

    PosFlowModel& model_;
    // The cell each editor was opened on (model rows and columns).
    int text2_col_ = 0;
    int text3_field_ = 0;
    int text4_row_ = 1;
    int text4_col_ = 1;
    int highlighted_row_ = 0;
    int workspace_height_ = 0;  // the workspace's height at the first show
};

}  // namespace tavro
