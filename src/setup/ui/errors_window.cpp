/*
 * Builds the two error frames, each with its word's hex value and sixteen rows of mask box, lamp
 * and fault text, and mirrors LiveStatus into them. refresh redraws on every error change and on
 * every toolbar change. A click on a box is handed to ErrorMasks together with the edition. Box k
 * stands for bit k of the 32, with k = word * 16 + row, so boxes 0..15 sit in Frame1 and 16..31 in
 * Frame2. A language or edition change rewrites the fault texts and re-centres the two-line ones
 * on their lamps.
 */
#include "setup/ui/errors_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include "link/live_status.h"
#include "platform/lines_apart.h"
#include "setup/ui/setup_pictures.h"

namespace tavro {
namespace {

// Layout in twips.
constexpr int frame_width = 3660;
constexpr int frame_height = 7700;
// Row i's top is first_row + row_step * i; for example, row 3 starts at 555 + 3 * 445 = 1890
// twips.
constexpr int first_row = 555;
constexpr int row_step = 445;
constexpr int lamp_side = 345;
constexpr int text_height = 285;
// The rows are placed against this row's label and lamp, so both must already have their final
// geometry when arrange_error_labels runs.
constexpr int reference_bit = 13;  // the row the two-line texts are laid out against

const char* const frame_tags[] = {"错误状态字1/Error_State 1", "错误状态字2/Error_State 2"};

// The fault texts keep the original label ids, by the bit they name.
struct FaultLabel {
    ErrorBit bit;
    const char* id;
};
// One entry per box. Lookup goes by bit, not by position, so the entries may stand in any order.
constexpr FaultLabel fault_labels[error_boxes] = {
    {ErrorBit::extended_error, "Label4"},
    {ErrorBit::encoder_abz, "Label5"},
    {ErrorBit::encoder_uvw, "Label6"},
    {ErrorBit::encoder_counting, "Label7"},
    {ErrorBit::driver_temperature, "Label8"},
    {ErrorBit::overvoltage, "Label9"},
    {ErrorBit::undervoltage, "Label10"},
    {ErrorBit::overcurrent, "Label11"},
    {ErrorBit::chop_resistor, "Label12"},
    {ErrorBit::following_error, "Label13"},
    {ErrorBit::low_logic_voltage, "Label14"},
    {ErrorBit::iit, "Label15"},
    {ErrorBit::overfrequency, "Label16"},
    {ErrorBit::motor_temperature, "Label17"},
    {ErrorBit::encoder_information, "Label18"},
    {ErrorBit::eeprom_data, "Label19"},
    {ErrorBit::current_sensor, "Label35"},
    {ErrorBit::watchdog, "Label34"},
    {ErrorBit::wrong_interrupt, "Label33"},
    {ErrorBit::mcu_id, "Label32"},
    {ErrorBit::motor_configuration, "Label31"},
    {ErrorBit::logic_output, "Label30"},
    {ErrorBit::sto1, "Label29"},
    {ErrorBit::sto2, "Label28"},
    {ErrorBit::external_enable, "Label27"},
    {ErrorBit::positive_limit, "Label26"},
    {ErrorBit::negative_limit, "Label25"},
    {ErrorBit::spi_internal, "Label24"},
    {ErrorBit::can_abort, "Label23"},
    {ErrorBit::closed_loop_direction, "Label22"},
    {ErrorBit::master_abz, "Label21"},
    {ErrorBit::master_counting, "Label20"},
};

// A linear search by bit number; a bit with no entry gets an empty object name.
const char* fault_label_id(int k) {
    for (const FaultLabel& f : fault_labels)
        if (static_cast<int>(f.bit) == k) return f.id;
    return "";
}

}  // namespace

ErrorsWindow::ErrorsWindow(DriveLink& link, LinkState& st, LiveStatus& live, QWidget* parent)
    : SetupWindow("Errors", parent), live_(live), masks_(link, st, live) {
    // Wide enough for both frames side by side, with the second one starting at 3780 twips.
    setFixedSize(tw(3780 + frame_width + 15), tw(60 + frame_height + 30));
    Frame1 = build_frame(0);
    Frame2 = build_frame(1);
    place(Frame1, 30, 60, frame_width, frame_height);
    place(Frame2, 3780, 60, frame_width, frame_height);
    connect(&live_, &LiveStatus::errors_changed, this, &ErrorsWindow::refresh);
    // A connection or a port close starts the reading afresh: the boxes wait for it.
    connect(&live_, &LiveStatus::toolbar_changed, this, &ErrorsWindow::refresh);
    refresh();
}

QGroupBox* ErrorsWindow::build_frame(int word) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(word == 0 ? "Frame1" : "Frame2");
    tagged(frame, frame_tags[word]);
    place(tagged(new QLabel(frame), "屏蔽/Mask"), 0, 255, 640, 240);
    place(tagged(new QLabel(frame), "状态/State"), 660, 255, 640, 240);
    auto* value = new QLabel("0000", frame);
    place(value, 1440, 240, 900, 240);
    (word == 0 ? Label39 : Label40) = value;
    for (int i = 0; i < 16; ++i) {
        const int k = word * 16 + i;
        const int top = first_row + row_step * i;
        // For word w and row i the box is k = w * 16 + i; for example, word 1, row 2 is box 18.
        Check1[k] = new QCheckBox(error_box_caption(k), frame);
        place(Check1[k], 50, top + 30, 700, 285);
        Image1[k] = new QLabel(frame);
        Image1[k]->setScaledContents(true);
        place(Image1[k], 750, top, lamp_side, lamp_side);
        labels[k] = new QLabel(frame);
        labels[k]->setObjectName(fault_label_id(k));
        place(labels[k], 1215, top + 30, 2400, text_height);
        labels[k]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The edition is read at click time, so a later apply_edition takes effect without
        // reconnecting.
        connect(Check1[k], &QCheckBox::clicked, this,
                [this, k](bool checked) { masks_.mask_box_clicked(k, checked, partner_); });
    }
    return frame;
}

void ErrorsWindow::refresh() {
    // An empty word text shows 0000, as the label was built.
    Label39->setText(live_.error_labels[0].isEmpty() ? "0000" : live_.error_labels[0]);
    Label40->setText(live_.error_labels[1].isEmpty() ? "0000" : live_.error_labels[1]);
    for (int k = 0; k < error_boxes; ++k) {
        // The lamp shown is remembered in a dynamic property, so the pixmap is rebuilt only when
        // the state changes; an unset property forces the first draw.
        const QVariant shown = Image1[k]->property("lamp");
        if (!shown.isValid() || shown.toInt() != static_cast<int>(live_.error_lamps[k])) {
            Image1[k]->setPixmap(lamp_picture(live_.error_lamps[k]));
            Image1[k]->setProperty("lamp", static_cast<int>(live_.error_lamps[k]));
        }
        // The box's signals are blocked while it is set from LiveStatus, so that only a user's
        // click reaches ErrorMasks.
        const QSignalBlocker block(Check1[k]);
        Check1[k]->setChecked(live_.mask_boxes[k]);
        // Whether a box is enabled comes from ErrorMasks, given the box and the edition.
        Check1[k]->setEnabled(masks_.box_enabled(k, partner_));
    }
}

void ErrorsWindow::change_my_language() {
    apply_lang_tags();
    // A two-line text breaks where its CR LF stands, its lines apart in the new font.
    for (int k = 0; k < error_boxes; ++k)
        show_lines_apart(labels[k], error_caption(k, partner_).replace("\r\n", "\n"));
    // Must follow the new texts, because it tells one-line labels from two-line ones by their
    // newline.
    arrange_error_labels();
}

void ErrorsWindow::apply_edition(bool partner) {
    partner_ = partner;
    // The texts come first, then refresh sets each box's enabled state; both depend on the
    // edition.
    change_my_language();
    refresh();
}

void ErrorsWindow::arrange_error_labels() {
    const QLabel* reference = labels[reference_bit];
    // Rows 0..15 are lined up against the reference row.
    for (int k = 0; k < 16; ++k) {
        QLabel* l = labels[k];
        // The one-line top is the reference label's top, moved by this row's lamp offset from the
        // reference lamp; for example, row 15 sits 2 * 445 = 890 twips below row 13.
        const int one_line_top = reference->y() + (Image1[k]->y() - Image1[reference_bit]->y());
        // A two-line text is twice the reference height and starts half a height higher, so its
        // middle stays where a one-line text's would be.
        if (l->text().contains('\n'))
            l->setGeometry(l->x(), one_line_top - reference->height() / 2, l->width(),
                           2 * reference->height());
        else
            l->setGeometry(l->x(), one_line_top, l->width(), reference->height());
    }
}

}  // namespace tavro
