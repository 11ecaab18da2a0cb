/*
 * Builds the digital I/O window: an input frame and an output frame of eight rows each (rows 0–7
 * inputs, 8–15 outputs), each row with a function text, a ">>" picker button, a clear button, two
 * clickable switch pictures and two state pictures, plus one check-box picker panel per frame.
 * LiveStatus signals redraw the rows through refresh_rows; switch clicks go to switches_, and
 * function assignment goes through assignment_, which exists only once the function list has
 * loaded. A picker opens from Command1_Click and flashes through Timer1. It closes on OK, on X,
 * when the focus moves out of it within this window, or in Form_Deactivate. apply_edition switches
 * between the standard and the partner layout.
 */
#include "setup/ui/digital_io_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "platform/back_color.h"
#include "platform/frame_size.h"
#include "platform/language.h"
#include "setup/dio_function_list.h"
#include "setup/dio_function_slot.h"
#include "setup/ui/setup_pictures.h"

namespace tavro {
namespace {

// Layout in twips.
constexpr int frame_width = 7250;
constexpr int frame_height = 3735;
constexpr int frame1_top = 60;
constexpr int frame2_top = 3840;
// The window adds 350 twips of margin to the frame width.
constexpr int window_width = frame_width + 350;
// Standard height: 3840 + 3735 + 60 = 7635 twips.
constexpr int window_height = frame2_top + frame_height + 60;
constexpr int row_top = 600;
constexpr int row_step = 390;
constexpr int command1_left = 3450;
constexpr int button_width = 335;
constexpr int button_height = 300;
constexpr int box_width = 1700;
constexpr int box_height = 255;
constexpr int box_step = 275;    // one step of the input picker's scroll bar
constexpr int real_left = 5130;  // the state pictures' columns
constexpr int internal_left = 6570;
// The partner edition's shorter layout.
constexpr int partner_frame1_less = 360;
constexpr int partner_frame2_up = 360;
constexpr int partner_frame2_less = 1160;

// Grey is the panels' normal background; blue alternates with it while a picker flashes and marks
// the open row's ">>" button.
const QColor panel_grey(224, 224, 224);
const QColor panel_blue(209, 216, 239);
// With 75 ms ticks and steps 0 to 5, a flash lasts six ticks, about 450 ms.
constexpr int flash_ms = 75;
constexpr int flash_last_step = 5;

// One column heading: its left edge in twips and its input and output tags.
struct Heading {
    int left;
    const char* in_tag;
    const char* out_tag;
};
const Heading headings[] = {
    {180, "编号/Num", "编号/Num"},
    {720, "功能/Function", "功能/Function"},
    {4300, "仿真/Simulate", "仿真/Simulate"},
    {5000, "实际输入/Real", "有效输出/Real"},
    {5720, "电平/Polarity", "电平/Polarity"},
    {6400, "有效输入/Internal", "系统输出/Internal"},
};
// Index into headings of the internal column.
constexpr int internal_heading = 5;  // hidden over the outputs

const char* clear_all_tag = "清除全部/Clear all";
const char* clear_tag = "清除/Clear";

// True when w is parent itself or one of its descendants; a null w is never inside.
bool inside(const QWidget* w, const QWidget* parent) {
    return w && (w == parent || parent->isAncestorOf(w));
}

}  // namespace

// The rows are built before lay_out_edition, which sets their visibility. functions_loaded runs at
// once when the list is already there, otherwise later through the loaded callback. The final
// refresh_rows draws the first state.
DigitalIOWindow::DigitalIOWindow(DioFunctionSlot& functions, DriveLink& link, LinkState& st,
                                 LiveStatus& live, QWidget* parent)
    : SetupWindow("DigitalIO", parent),
      functions_(functions),
      st_(st),
      live_(live),
      switches_(link, st, live),
      link_(link) {
    // Replaced by lay_out_edition according to the edition.
    setFixedSize(tw(window_width), tw(window_height));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    tagged(Frame1, "数字输入/Digital Input");
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    tagged(Frame2, "数字输出/Digital Output");
    build_frame(Frame1, false);
    build_frame(Frame2, true);
    lay_out_edition();
    build_pickers();

    Timer1.setInterval(flash_ms);
    connect(&Timer1, &QTimer::timeout, this, &DigitalIOWindow::flash_tick);
    connect(&live_, &LiveStatus::io_changed, this, &DigitalIOWindow::refresh_rows);
    // A connection or a port close starts the reading afresh: the switches wait for it.
    connect(&live_, &LiveStatus::toolbar_changed, this, &DigitalIOWindow::refresh_rows);
    connect(qApp, &QApplication::focusChanged, this, &DigitalIOWindow::focus_moved);
    // Cleared in the destructor so the slot no longer calls into this window.
    functions_.loaded = [this] { functions_loaded(); };
    if (functions_.list) functions_loaded();
    refresh_rows();
}

DigitalIOWindow::~DigitalIOWindow() {
    functions_.loaded = nullptr;
    // Closing the widget in the base destructor moves the focus: by then this window's own part
    // is gone, so it must hear no more of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Builds one frame's headings, its clear-all button and its eight rows; the output frame's rows
// are 8 to 15.
void DigitalIOWindow::build_frame(QGroupBox* frame, bool output) {
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        const Heading& h = headings[i];
        auto* l = tagged(new QLabel(frame), output ? h.out_tag : h.in_tag);
        place(l, h.left, 300, 1000, 240);
        if (output && i == internal_heading) l->hide();
        headings_[output ? 1 : 0][i] = l;
    }
    auto* clear_all = new QPushButton(frame);
    clear_all->setIcon(clear_picture());
    // The clear-all button stands in the same column as the rows' clear buttons.
    place(clear_all, 3870, 240, button_width, button_height);
    if (output) {
        Command8 = clear_all;
        Command8->setObjectName("Command8");
        connect(Command8, &QPushButton::clicked, this, [this] {
            // assignment_ is checked because the function list may not have loaded yet.
            if (assignment_) assignment_->clear_outputs();
        });
    } else {
        Command7 = clear_all;
        Command7->setObjectName("Command7");
        connect(Command7, &QPushButton::clicked, this, [this] {
            if (assignment_) assignment_->clear_inputs();
        });
    }
    const int first = output ? 8 : 0;
    for (int i = 0; i < 8; ++i) {
        const int r = first + i;
        // For example, the fourth row (i = 3) has top = 600 + 390 × 3 = 1770 twips.
        const int top = row_top + row_step * i;
        Row& row = rows[r];
        row.Label2 =
            new QLabel(output ? QString("OUT%1").arg(i + 1) : QString("DIN%1").arg(i + 1), frame);
        place(row.Label2, 180, top + 15, 465, 240);
        row.Text1 = new QLineEdit(frame);
        row.Text1->setReadOnly(true);
        place(row.Text1, 720, top, 2695, 270);
        row.Command1 = new QPushButton(">>", frame);
        place(row.Command1, command1_left, top - 15, button_width, button_height);
        row.Command6 = new QPushButton(frame);
        row.Command6->setIcon(clear_picture());
        place(row.Command6, 3870, top - 15, button_width, button_height);
        row.Image1 = new ClickPicture(frame);
        row.Image1->setFrameShape(QFrame::Box);
        place(row.Image1, 4440, top - 22, 315, 315);
        row.Image3 = new ClickPicture(frame);
        row.Image3->setFrameShape(QFrame::Box);
        place(row.Image3, 5850, top - 22, 315, 315);
        row.Image2 = new QLabel(frame);
        row.Image4 = new QLabel(frame);
        // The real state stands under "Real": an input's Image2, an output's Image4; the other
        // picture takes the right-hand column, hidden for an output.
        place(output ? row.Image4 : row.Image2, real_left, top - 37, 345, 345);
        place(output ? row.Image2 : row.Image4, internal_left, top - 37, 345, 345);
        for (QLabel* image : {static_cast<QLabel*>(row.Image1), row.Image2,
                              static_cast<QLabel*>(row.Image3), row.Image4}) {
            image->setScaledContents(true);
            image->setAlignment(Qt::AlignCenter);
        }
        // The OUT8 row has no function, only its switches and states; its internal state is
        // never shown, as for every output.
        if (output) row.Image2->hide();
        if (r == dio_out8_row) {
            row.Label2->setEnabled(false);
            row.Command1->setEnabled(false);
        }
        connect(row.Command1, &QPushButton::clicked, this, [this, r] { Command1_Click(r); });
        connect(row.Command6, &QPushButton::clicked, this, [this, r] {
            if (assignment_) assignment_->clear_row(r);
        });
        // partner_ is read at click time, so the current edition applies.
        connect(row.Image1, &ClickPicture::released, this,
                [this, r] { switches_.click(r, DioSwitch::simulate, partner_); });
        connect(row.Image3, &ClickPicture::released, this,
                [this, r] { switches_.click(r, DioSwitch::polarity, partner_); });
    }
}

void DigitalIOWindow::build_pickers() {
    // Both panels are created hidden; ClickFocus lets a panel take focus, which focus_moved uses
    // to notice the focus leaving it.
    auto panel = [this](const char* name, int height) {
        auto* p = new QWidget(this);
        p->setObjectName(name);
        set_back_color(p, panel_grey);
        p->resize(tw(3640), tw(height));
        p->setFocusPolicy(Qt::ClickFocus);
        p->hide();
        return p;
    };
    auto button = [](QWidget* parent, const char* name, const char* text, int left, int top) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        place(b, left, top, 410, 305);
        return b;
    };
    // Picture1 is the input picker, taller to hold the scroll bar; Picture2 is the output picker.
    Picture1 = panel("Picture1", 4695);
    Picture2 = panel("Picture2", 2805);
    Command2 = button(Picture1, "Command2", "OK", 3210, 3990);
    Command3 = button(Picture1, "Command3", "X", 3210, 4350);
    Command5 = button(Picture2, "Command5", "OK", 3210, 2070);
    Command4 = button(Picture2, "Command4", "X", 3210, 2430);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    VScroll1->setObjectName("VScroll1");
    place(VScroll1, 3360, 0, 255, 3915);
    // No scroll range until the function list says the inputs need one.
    VScroll1->setRange(0, 0);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &DigitalIOWindow::scroll_inputs);
    connect(Command2, &QPushButton::clicked, this, &DigitalIOWindow::ok_click);
    connect(Command5, &QPushButton::clicked, this, &DigitalIOWindow::ok_click);
    // Each panel's X button closes its own kind of picker: Command3 on the inputs, Command4 on the
    // outputs.
    connect(Command3, &QPushButton::clicked, this, [this] { close_picker(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { close_picker(true); });
}

void DigitalIOWindow::functions_loaded() {
    const DioFunctionList& list = *functions_.list;
    // Each load replaces the assignment state and rebuilds both panels' check boxes, deleting the
    // old ones.
    assignment_.emplace(list, link_, st_, live_);
    for (const bool output : {false, true}) {
        QWidget* panel = output ? Picture2 : Picture1;
        for (QCheckBox* b : boxes(output)) delete b;
        boxes(output).clear();
        for (int j = 0; j < list.entry_count(output); ++j) {
            auto* b = new QCheckBox(panel);
            b->setObjectName(output ? "checkboxdout" : "checkboxdin");
            b->setProperty("Tag", list.lang_tag(output, j));
            const QPoint at = DioFunctionList::box_position(output, j);
            place(b, at.x(), at.y(), box_width, box_height);
            set_back_color(b, panel_grey);
            // A tick reaches the assignment only while a picker of the same kind is open.
            connect(b, &QCheckBox::clicked, this, [this, output, j](bool on) {
                if (assignment_ && assignment_->picker_open() &&
                    assignment_->picker_is_output() == output)
                    assignment_->set_tick(j, on);
            });
            boxes(output).push_back(b);
        }
    }
    din_scroll_value_ = 0;
    // The range is at most 0..1: a single step that moves the boxes box_step twips.
    VScroll1->setRange(0, list.input_scroll_needed() ? 1 : 0);
    VScroll1->setValue(0);
    VScroll1->setVisible(list.input_scroll_needed());
    // Boxes created later would stack above these widgets, so the scroll bar and buttons are
    // raised over them.
    for (QWidget* w : {static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4),
                       static_cast<QWidget*>(Command5)})
        w->raise();
    // Gives the new boxes their captions and enabled states.
    change_my_language();
}

void DigitalIOWindow::place_headings() {
    // Each picture column's heading stands centred over its pictures, as wide as its text, so
    // that neighbouring headings never run together.
    struct Column {
        int left, width;
    };
    constexpr Column pictures[] = {
        {4440, 315}, {real_left, 345}, {5850, 315}, {internal_left, 345}};
    constexpr std::size_t first_picture_heading = 2;
    // For both frames, k walks the picture columns, which are headings 2 to 5.
    for (const auto& frame : headings_)
        for (std::size_t k = 0; k < std::size(pictures); ++k) {
            QLabel* l = frame[first_picture_heading + k];
            const int w = l->sizeHint().width();
            // E.g. a 60-pixel heading over the first column gets left = tw(4440) + tw(315)/2 − 30.
            const int centre = tw(pictures[k].left) + tw(pictures[k].width) / 2;
            l->setGeometry(centre - w / 2, l->y(), w, l->height());
        }
}

void DigitalIOWindow::change_my_language() {
    apply_lang_tags();
    place_headings();
    for (int r = 0; r < dio_rows; ++r)
        rows[r].Command6->setToolTip(lang_tag_text(QString::fromUtf8(clear_tag)));
    Command7->setToolTip(lang_tag_text(QString::fromUtf8(clear_all_tag)));
    // Both clear-all buttons share one tooltip.
    Command8->setToolTip(Command7->toolTip());
    if (!functions_.list) return;
    // The partner edition's reserved functions read "保留"/"Reserved" and cannot be ticked.
    for (const bool output : {false, true}) {
        for (int j = 0; j < static_cast<int>(boxes(output).size()); ++j) {
            boxes(output)[j]->setText(functions_.list->entry_caption(output, j));
            boxes(output)[j]->setEnabled(!functions_.list->reserved(output, j));
        }
    }
}

void DigitalIOWindow::apply_edition(bool partner) {
    partner_ = partner;
    // The list learns the edition first, so the captions and reserved states set by
    // change_my_language follow it; refresh_rows then re-reads the switches' enabled states for
    // the edition.
    if (functions_.list) functions_.list->set_partner(partner);
    lay_out_edition();
    change_my_language();
    refresh_rows();
}

void DigitalIOWindow::lay_out_edition() {
    // The partner edition offers DIN1..DIN7 and OUT1..OUT5 in shorter frames.
    place(Frame1, 60, frame1_top, frame_width, frame_height - (partner_ ? partner_frame1_less : 0));
    place(Frame2, 60, frame2_top - (partner_ ? partner_frame2_up : 0), frame_width,
          frame_height - (partner_ ? partner_frame2_less : 0));
    // The partner edition's window is shorter by less than its frames move up and shrink
    // together, so that the output frame ends inside it as in the standard edition.
    setFixedSize(tw(window_width),
                 tw(window_height - (partner_ ? partner_frame2_up + partner_frame2_less : 0)));
    frame_follows_window(this);
    for (int r = 0; r < dio_rows; ++r) {
        const Row& row = rows[r];
        for (QWidget* w : {static_cast<QWidget*>(row.Label2), static_cast<QWidget*>(row.Text1),
                           static_cast<QWidget*>(row.Command1), static_cast<QWidget*>(row.Command6),
                           static_cast<QWidget*>(row.Image1), static_cast<QWidget*>(row.Image3),
                           static_cast<QWidget*>(row.Image4)})
            w->setVisible(dio_row_shown(r, partner_));
        // Image2 is shown only on input rows.
        row.Image2->setVisible(!dio_row_is_output(r) && dio_row_shown(r, partner_));
    }
}

void DigitalIOWindow::show_picture(QLabel* image, DioPicture p) {
    // Every monitor answer redraws the rows: only a changed picture is painted again.
    const QVariant shown = image->property("picture");
    // A label that has never been painted has no valid property, so its first picture is always
    // set.
    if (shown.isValid() && shown.toInt() == static_cast<int>(p)) return;
    image->setPixmap(dio_picture(p));
    image->setProperty("picture", static_cast<int>(p));
}

void DigitalIOWindow::refresh_rows() {
    for (int r = 0; r < dio_rows; ++r) {
        const Row& row = rows[r];
        const IoRow& live = live_.io_rows[r];
        // The OUT8 row's text is never set; comparing first avoids resetting an unchanged text.
        if (r != dio_out8_row && row.Text1->text() != live.text) row.Text1->setText(live.text);
        // Entries 0 to 3 go to Image1 to Image4 in that order.
        const auto pictures = dio_row_pictures(live, dio_row_is_output(r));
        show_picture(row.Image1, pictures[0]);
        show_picture(row.Image2, pictures[1]);
        show_picture(row.Image3, pictures[2]);
        show_picture(row.Image4, pictures[3]);
        row.Image1->setEnabled(switches_.enabled(r, DioSwitch::simulate, partner_));
        row.Image3->setEnabled(switches_.enabled(r, DioSwitch::polarity, partner_));
    }
}

void DigitalIOWindow::set_highlight(int r, bool on) {
    // An out-of-range row is ignored, so callers pass open_io_row without checking it.
    if (r < 0 || r >= dio_rows) return;
    set_button_color(rows[r].Command1, on ? panel_blue : QColor());
    rows[r].Command1->setProperty("highlighted", on);
}

void DigitalIOWindow::Command1_Click(int r) {
    // r >= dio_out8_row rejects the OUT8 row and anything beyond it.
    if (!assignment_ || r < 0 || r >= dio_out8_row) return;
    const int was_open = assignment_->open_io_row;
    if (r == was_open) {
        // A second click on the open row's button closes its picker.
        assignment_->open_picker(r);
        set_highlight(r, false);
        Picture1->hide();
        Picture2->hide();
        return;
    }
    const bool output = dio_row_is_output(r);
    (output ? Picture1 : Picture2)->hide();
    set_highlight(was_open, false);
    // The picker is opened before show_ticks, which reads the ticks it sets up.
    assignment_->open_picker(r);
    show_ticks();
    place_picker(r);
    set_highlight(r, true);
    // A running flash is not restarted; it simply continues.
    if (!Timer1.isActive()) Timer1.start();
    QWidget* panel = output ? Picture2 : Picture1;
    panel->show();
    panel->raise();
    // The focus goes into the panel so that focus_moved later sees it leave.
    if (!boxes(output).empty()) boxes(output).front()->setFocus();
}

void DigitalIOWindow::show_ticks() {
    const bool output = assignment_->picker_is_output();
    for (int j = 0; j < static_cast<int>(boxes(output).size()); ++j)
        boxes(output)[j]->setChecked(j < static_cast<int>(assignment_->ticks.size()) &&
                                     assignment_->ticks[j]);
}

void DigitalIOWindow::place_picker(int r) {
    const bool output = dio_row_is_output(r);
    const QPushButton* cmd = rows[r].Command1;
    const QGroupBox* frame = output ? Frame2 : Frame1;
    QWidget* panel = output ? Picture2 : Picture1;
    // The panel stands 100 twips right of the row's ">>" button.
    const int left = frame->x() + cmd->x() + cmd->width() + tw(100);
    int top = 0;
    if (output) {
        // An output panel's bottom lines up with the button's bottom, 50 twips higher in the
        // partner layout.
        top = frame->y() + cmd->y() + cmd->height() - panel->height() - (partner_ ? tw(50) : 0);
    } else {
        const int i = r;
        int above = 0;
        // Lower input rows raise the panel, e.g. standard row 6 is lifted 250 twips and partner
        // row 4 is lifted 1450.
        if (partner_)
            above = i <= 3 ? 300 : 1450;
        else
            above = i <= 5 ? 0 : 250;
        top = frame->y() + cmd->y() - tw(above);
    }
    // The panel stays inside the window.
    top = std::clamp(top, 0, std::max(0, height() - panel->height()));
    panel->move(left, top);
}

void DigitalIOWindow::flash_tick() {
    // Even steps paint grey and odd steps blue; the last tick, step 5, paints blue before the
    // timer stops.
    const QColor c = flash_step_ % 2 == 0 ? panel_grey : panel_blue;
    set_back_color(Picture1, c);
    set_back_color(Picture2, c);
    if (++flash_step_ > flash_last_step) {
        flash_step_ = 0;
        Timer1.stop();
    }
}

void DigitalIOWindow::scroll_inputs(int value) {
    for (QCheckBox* b : checkboxdin)
        b->move(b->x(), b->y() + tw((din_scroll_value_ - value) * box_step));
    din_scroll_value_ = value;
}

void DigitalIOWindow::ok_click() {
    if (!assignment_ || !assignment_->picker_open()) return;
    // The row is read before ok_click, which may close the picker.
    const int r = assignment_->open_io_row;
    assignment_->ok_click();
    if (assignment_->picker_open()) return;  // ticks in two groups: the picker stays
    set_highlight(r, false);
    Picture1->hide();
    Picture2->hide();
}

void DigitalIOWindow::close_picker(bool output) {
    (output ? Picture2 : Picture1)->hide();
    if (!assignment_ || !assignment_->picker_open()) return;
    set_highlight(assignment_->open_io_row, false);
    assignment_->close_picker();
}

void DigitalIOWindow::focus_moved(QWidget* old_focus, QWidget* now) {
    if (!assignment_) return;
    // The focus leaving for another top-level window (the picker's own message box, another
    // program) is no click elsewhere in this window: the picker keeps its ticks.
    if (!now || now->window() != window()) return;
    for (QWidget* panel : {Picture1, Picture2}) {
        // Acts only on a visible panel that held the focus and lost it to a widget outside it.
        if (!panel->isVisible() || !inside(old_focus, panel) || inside(now, panel)) continue;
        panel->hide();
        set_highlight(assignment_->open_io_row, false);
        // A press on a ">>" button comes next: on the open row's own it closes the picker.
        bool to_command1 = false;
        // Closing is left to Command1_Click when the focus went to a ">>" button.
        for (const Row& row : rows) to_command1 = to_command1 || now == row.Command1;
        if (!to_command1) assignment_->close_picker();
    }
}

void DigitalIOWindow::Form_Deactivate() {
    // Both panels are hidden and any open picker is closed without applying its ticks.
    Picture1->hide();
    Picture2->hide();
    if (!assignment_ || !assignment_->picker_open()) return;
    set_highlight(assignment_->open_io_row, false);
    assignment_->close_picker();
}

}  // namespace tavro
