#pragma once
// DigitalIO, the digital I/O window: the input rows DIN1..DIN8 and output rows OUT1..OUT8 with
// their function names, the function picker (">>", OK, X, clear buttons), the simulate and
// polarity switches and the live state pictures. Layout and forwarding only: DioAssignment
// composes and writes function words, DioSwitches the switch words, and the background cycle
// keeps the rows in LiveStatus, whether the window is shown or not.
//
// The picker's boxes are built from the function list the start-up loaded (DioFunctionSlot)
// when the window is made. The switches stay disabled until their word has been read
// after each connection. The partner edition hides DIN8 and OUT6..OUT8 and reserves some
// functions. User-interface thread only.
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

#include "setup/dio_assignment.h"
#include "setup/dio_switches.h"
#include "setup/ui/click_picture.h"
#include "setup/ui/setup_window.h"

class QCheckBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tavro {

class LiveStatus;
struct DioFunctionSlot;

class DigitalIOWindow : public SetupWindow {
    Q_OBJECT
  public:
    DigitalIOWindow(DioFunctionSlot& functions, DriveLink& link, LinkState& st, LiveStatus& live,
                    QWidget* parent = nullptr);
    ~DigitalIOWindow() override;

    void change_my_language() override;
    void apply_edition(bool partner) override;
    void Form_Deactivate() override;

    // Builds the picker's boxes from the list the start-up loaded.
    void functions_loaded();
    // Redraws every row from LiveStatus: names, pictures, which switches may be clicked.
    void refresh_rows();

    // The controls by row (0..7 DIN1..DIN8, 8..15 OUT1..OUT8).
    struct Row {
        QLabel* Label2 = nullptr;
        QLineEdit* Text1 = nullptr;
        QPushButton* Command1 = nullptr;  // ">>"
        QPushButton* Command6 = nullptr;  // clear
        ClickPicture* Image1 = nullptr;   // simulate switch
        QLabel* Image2 = nullptr;         // real input / internal output state (hidden)
        ClickPicture* Image3 = nullptr;   // polarity switch
        QLabel* Image4 = nullptr;         // effective input / real output state
        // Under "Real" stand an input's Image2 and an output's Image4.
    };
    std::array<Row, dio_rows> rows;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command7 = nullptr;  // clear all inputs
    QPushButton* Command8 = nullptr;  // clear all outputs
    QWidget* Picture1 = nullptr;      // input picker
    QWidget* Picture2 = nullptr;      // output picker
    QPushButton* Command2 = nullptr;  // OK, inputs
    QPushButton* Command3 = nullptr;  // X, inputs
    QPushButton* Command4 = nullptr;  // X, outputs
    QPushButton* Command5 = nullptr;  // OK, outputs
    QScrollBar* VScroll1 = nullptr;
    std::vector<QCheckBox*> checkboxdin;
    std::vector<QCheckBox*> checkboxdout;
    QTimer Timer1;  // the picker's flash
    // The picker's row, -1 when none; the model's when the list is loaded.
    int open_io_row() const { return assignment_ ? assignment_->open_io_row : -1; }

    // The events, as the controls send them.
    void Command1_Click(int r);
    void ok_click();
    void close_picker(bool output);

  private:
    // The headings over each frame's columns; those over the pictures are centred on them.
    std::array<std::array<QLabel*, 6>, 2> headings_{};
    void place_headings();
    void build_frame(QGroupBox* frame, bool output);
    void build_pickers();
    void place_picker(int r);
    void show_ticks();
    void set_highlight(int r, bool on);
    void flash_tick();
    void scroll_inputs(int value);
    void focus_moved(QWidget* old_focus, QWidget* now);
    void lay_out_edition();
    void show_picture(QLabel* image, DioPicture p);
    std::vector<QCheckBox*>& boxes(bool output) { return output ? checkboxdout : checkboxdin; }

    DioFunctionSlot& functions_;
    LinkState& st_;
    LiveStatus& live_;
    std::optional<DioAssignment> assignment_;
    DioSwitches switches_;
    DriveLink& link_;
    bool partner_ = false;
    int flash_step_ = 0;
    int din_scroll_value_ = 0;
};

}  // namespace tavro
