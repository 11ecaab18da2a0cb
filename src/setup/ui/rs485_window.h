#pragma once
// The RS485 window: baud rate (Combo1), data bits (Combo2, fixed 8), parity (Combo3, fixed
// NONE), stop bits (Combo4) and protocol (Combo5), over the Rs485Page model. A user's pick
// (QComboBox::activated) is forwarded to the model, which writes it; polled values reach the boxes
// through the model without a write.
//
// The window loads (reads its key file) when made; closing it discards its state: the boxes are
// cleared and the key file is read again at the next show. A missing or short key file leaves the
// window disabled. Hidden in the partner edition. User-interface thread only.
#include <array>
#include <memory>

#include "setup/rs485_page.h"
#include "setup/ui/setup_window.h"
#include "setup/ui/widget_controls.h"

class QComboBox;
class QLabel;

namespace tavro {

class Rs485Window : public SetupWindow {
    Q_OBJECT
  public:
    explicit Rs485Window(PageWriter& writer, QWidget* parent = nullptr);

    void change_my_language() override;
    void apply_edition(bool partner) override;
    PolledWindow* polled() override { return model_.get(); }

    Rs485Page& model() { return *model_; }

    // The five rows' labels and boxes (index 0 = row 1).
    std::array<QLabel*, 5> Label{};
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    QComboBox* add_row(int row, const QStringList& items, bool enabled);

    std::unique_ptr<ComboBoxControl> c1_, c4_, c5_;
    std::unique_ptr<Rs485Page> model_;
    bool loaded_ = false;
};

}  // namespace tavro
