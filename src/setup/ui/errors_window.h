#pragma once
// Errors, the live error window: both error state words as four hex digits and 32 lamps beside
// the fault texts, and the two mask words as 32 boxes. Layout and forwarding only: the background
// cycle fills LiveStatus whether the window is shown or not, and only a user's click on a box
// writes its whole mask word (ErrorMasks). The boxes stay disabled until both masks have been
// read after each connection; the partner edition's reserved rows read "Reserved"/"保留" and
// their boxes stay disabled. User-interface thread only.
#include <array>

#include "link/live_status.h"
#include "setup/error_masks.h"
#include "setup/ui/setup_window.h"

class QCheckBox;
class QLabel;
class QGroupBox;

namespace tavro {

class ErrorsWindow : public SetupWindow {
    Q_OBJECT
  public:
    ErrorsWindow(DriveLink& link, LinkState& st, LiveStatus& live, QWidget* parent = nullptr);

    void change_my_language() override;
    void apply_edition(bool partner) override;

    // Shows LiveStatus: the words, the lamps, the boxes and which boxes may be clicked.
    void refresh();

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label39 = nullptr;  // error word 1
    QLabel* Label40 = nullptr;  // error word 2
    std::array<QCheckBox*, error_boxes> Check1{};
    std::array<QLabel*, error_boxes> Image1{};
    std::array<QLabel*, error_boxes> labels{};  // the fault texts, by box

  private:
    QGroupBox* build_frame(int word);
    // The two-line texts stand centred on their lamps.
    void arrange_error_labels();

    LiveStatus& live_;
    ErrorMasks masks_;
    bool partner_ = false;
};

}  // namespace tavro
