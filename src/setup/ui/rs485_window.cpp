/*
 * Builds the RS485 window as five labelled combo rows and drives it through an Rs485Page model.
 * Rows 1, 4 and 5 are editable; each is wrapped in a ComboBoxControl that the model uses to show
 * values, and the user's picks reach the model through activated. Rows 2 and 3 stay disabled on
 * their first item and are never handed to the model. The model loads when the window is made,
 * unloads on a programmatic hide, and loads again on the next programmatic show. The window is
 * enabled only while the last load succeeded.
 */
#include "setup/ui/rs485_window.h"

#include <QComboBox>
#include <QHideEvent>
#include <QLabel>

namespace tavro {
namespace {

// Row geometry in twips: row n starts at 240 + (n - 1) * 495, so row 5 starts at 2220 and its
// 360-twip box ends at 2580, inside the 2775-twip window height.
constexpr int first_top = 240;
constexpr int row_pitch = 495;
constexpr int label_left = 330;
constexpr int label_width = 1155;
constexpr int box_left = 1530;
constexpr int box_width = 1500;
constexpr int row_height = 300;

}  // namespace

Rs485Window::Rs485Window(PageWriter& writer, QWidget* parent)
    : SetupWindow(QStringLiteral("RS485"), parent) {
    Combo1 = add_row(1, Rs485Page::items(0), true);
    Combo2 = add_row(2, Rs485Page::data_bits_items(), false);
    Combo3 = add_row(3, Rs485Page::parity_items(), false);
    Combo4 = add_row(4, Rs485Page::items(1), true);
    Combo5 = add_row(5, Rs485Page::items(2), true);
    // add_row leaves every box with no item shown, so the two fixed rows pick their first item
    // here; no other code sets them.
    Combo2->setCurrentIndex(0);
    Combo3->setCurrentIndex(0);
    c1_ = std::make_unique<ComboBoxControl>(*Combo1);
    c4_ = std::make_unique<ComboBoxControl>(*Combo4);
    c5_ = std::make_unique<ComboBoxControl>(*Combo5);
    model_ = std::make_unique<Rs485Page>(writer, *c1_, *c4_, *c5_);
    // Lets the model ask whether the frame is shown, where a minimised frame counts as shown.
    model_->visible_query = [this] { return frame_shown(); };
    set_lang_tag(model_->Tag());
    // Only the user's pick writes: activated is not raised by a programmatic selection.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { model_->baud_rate_chosen(i); });
    connect(Combo4, &QComboBox::activated, this, [this](int i) { model_->stop_bits_chosen(i); });
    connect(Combo5, &QComboBox::activated, this, [this](int i) { model_->protocol_chosen(i); });
    setFixedSize(tw(3315), tw(2775));
    // Loaded when made, like every window; a close discards it and its next show loads it again.
    loaded_ = true;
    // A failed load disables the whole window, not just the editable rows.
    setEnabled(model_->load());
}

QComboBox* Rs485Window::add_row(int row, const QStringList& items, bool enabled) {
    const int top = first_top + (row - 1) * row_pitch;
    auto* label = new QLabel(this);
    place(label, label_left, top, label_width, row_height);
    Label[static_cast<std::size_t>(row - 1)] = label;
    auto* box = new QComboBox(this);
    box->addItems(items);
    // Nothing is shown until the model's load or poll selects an item.
    box->setCurrentIndex(-1);
    box->setEnabled(enabled);
    place(box, box_left, top, box_width, row_height + 60);
    return box;
}

// Each label gets its text from the model's row_label for rows 1 to 5, which relies on add_row
// having filled all five Label slots.
void Rs485Window::change_my_language() {
    apply_lang_tags();
    for (int row = 1; row <= 5; ++row)
        Label[static_cast<std::size_t>(row - 1)]->setText(Rs485Page::row_label(row));
}

void Rs485Window::apply_edition(bool partner) {
    // Hides the MDI frame when there is a parent, else the window itself; the non-partner edition
    // leaves it as it is.
    if (partner) (parentWidget() ? parentWidget() : this)->hide();
}

void Rs485Window::showEvent(QShowEvent* e) {
    SetupWindow::showEvent(e);
    // Made afresh at its next use after a close: the key file is read again.
    if (!loaded_ && !e->spontaneous()) {
        loaded_ = true;
        setEnabled(model_->load());
    }
}

void Rs485Window::hideEvent(QHideEvent* e) {
    SetupWindow::hideEvent(e);
    if (!e->spontaneous() && loaded_) {
        loaded_ = false;
        model_->unload();
    }
}

}  // namespace tavro
