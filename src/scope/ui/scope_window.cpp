/*
 * Builds the Scope window from controls placed in twips, turned into pixels, and ties them to a
 * ScopeModel both ways. User actions write straight into the model's setup, display, acquisition
 * or cursors, then usually call refresh. refresh copies the model's state back into every control,
 * with signals blocked, and writes only what differs. The model reaches the window through
 * callbacks set in connect_model and cleared in the destructor. The fit_ functions widen the
 * object lists as far as the workspace allows and move each column from its designed place. They
 * also size the header row, the cursor buttons and the read-outs to their texts;
 * change_my_language reruns captions, layout and refresh in that order.
 */
#include "scope/ui/scope_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <optional>

#include "pages/object_picker.h"
#include "platform/eliding_combo_box.h"
#include "platform/frame_size.h"
#include "platform/language.h"
#include "scope/readout_columns.h"
#include "scope/scope_model.h"
#include "scope/ui/edge_pictures.h"
#include "scope/ui/scope_plot.h"

namespace tavro {
namespace {
// Every designed position is in twips and is divided by this, so a 300-twip row is 20 px high.
constexpr double twips_per_px = 15;
// 14070 x 8880 twips gives a 938 x 592 px window before fit_object_lists adds the lists' growth.
constexpr int window_w = 14070, window_h = 8880;
constexpr int row_h = 300;  // one control row
// The object lists as designed: the trigger source's at the window's left, the channels' in their
// rows; what stands right of either moves over as far as it grows.
constexpr double trigger_list_w = 2160;
// Their sum, 4815 twips (321 px), is where the picker buttons stand; column_x shifts everything
// from there on by the channel lists' growth.
constexpr double object_list_left = 3120, object_list_w = 1695;
// fit_readouts starts each read-out row at this size and steps down by 0.5 to no less than the
// minimum below.
constexpr double readout_point_size = 10.5;
constexpr double min_readout_point_size = 6;
// Where the read-out columns stand as designed (twips in the cursor frame).
constexpr std::array<double, 4> readout_cols{90, 915, 1740, 2565};
// Top of the CH1..CH4 rows, 330 twips apart, indexed by channel.
const std::array<int, 4> row_top{6750, 7080, 7410, 7740};
// Text colours of the channel number tags, one per channel, drawn on the matching trace_colors
// background in build_channel_rows.
const std::array<QColor, 4> tag_text_colors{QColor(Qt::black), QColor(Qt::white),
                                            QColor(255, 255, 192), QColor(Qt::black)};
// Offered by both the export and the import file dialogs.
const QString qt_scope_filter = QStringLiteral("scope (*.scope)");

// Rounds half up for non-negative twips: 1250 twips is 83.3 px and gives 83, and 1695 gives
// exactly 113.
int px(double twips) {
    return static_cast<int>(twips / twips_per_px + 0.5);
}
// Each of the four values is rounded on its own, so the right edge can differ by a pixel from px(l
// + wd).
void place(QWidget* w, double l, double t, double wd, double h) {
    w->setGeometry(px(l), px(t), px(wd), px(h));
}
// A font that sets the size alone: the face still comes from the window, whatever language.
QFont size_alone(double points) {
    // Only the point size is set, so the face and other attributes are still resolved from the
    // widget the font is set on.
    QFont f;
    f.setPointSizeF(points);
    return f;
}
// For example ("Label", 3) gives "Label3"; the channel loops use it for names offset from the
// channel index.
QString name_of(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

// The caption a Tag gives in the current language: the part before the first "\" split at "/";
// a Tag without "/" is the Chinese caption and leaves the English one as it is.
QString tag_caption(const QString& tag, const QString& current) {
    // Everything before the first backslash, or the whole tag if it has none.
    const QString t = tag.section('\\', 0, 0);
    // Language 0 takes the part before the first "/", and any other language takes the part after
    // it, up to the next "/".
    if (t.contains('/')) return t.section('/', cur_lang == 0 ? 0 : 1, cur_lang == 0 ? 0 : 1);
    // An empty tag, or any language but 0, keeps the caption the widget already shows.
    return cur_lang == 0 && !t.isEmpty() ? t : current;
}

// The character a key types, as a key filter sees it: Enter 13, Backspace 8, else the printable
// character; nothing for keys that type nothing (arrows, Delete, shortcuts).
std::optional<QChar> key_char(const QKeyEvent* e) {
    // Enter and Return both map to 13, so the model sees one end-of-entry character whichever key
    // was used.
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QChar(13);
        case Qt::Key_Backspace:
            return QChar(8);
        default:
            break;
    }
    const QString t = e->text();
    // Text of more than one unit, control characters below 32 (Tab 9, Escape 27) and DEL 127 give
    // nothing, so those keys pass through the filters untouched.
    if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) return t[0];
    return std::nullopt;
}

// `shown` holds the items as last put into the list: a list whose items are the same (most often
// the very same shared list) is not read back item by item, which refresh would otherwise do for
// every segment of an upload.
void show_items(QComboBox* box, QStringList& shown, const QStringList& items, int index) {
    // While the model's state is pushed in, none of the box's signals reach the window's slots.
    const QSignalBlocker block(box);
    // If the count matches and the last shown list equals the new one, nothing is read back at
    // all; otherwise the texts are compared before anything is rebuilt.
    if (box->count() != items.size() || shown != items) {
        bool same = box->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i) same = box->itemText(i) == items[i];
        // Equal texts under a stale shown copy leave the box alone, so an open popup and the
        // current item survive.
        if (!same) {
            box->clear();
            box->addItems(items);
        }
        shown = items;
    }
    // An index of -1 leaves the box with no current item.
    if (box->currentIndex() != index) box->setCurrentIndex(index);
}
// Writing only on a difference keeps the caret and any selection while the user types, because
// setText would move the caret to the end.
void show_text(QLineEdit* e, const QString& t) {
    if (e->text() != t) {
        const QSignalBlocker block(e);
        e->setText(t);
    }
}
// A label emits nothing the window listens to, so it needs no blocker.
void show_text(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}
// Used for check boxes and checkable tool buttons; the blocker keeps toggled from firing, and
// clicked only comes from the user.
template <class B>
void show_checked(B* b, bool on) {
    if (b->isChecked() != on) {
        const QSignalBlocker block(b);
        b->setChecked(on);
    }
}
}  // namespace

// Builds every control at its designed place, records the designed geometries, and only then
// connects the model, so no model callback reaches a half-built window.
ScopeWindow::ScopeWindow(ScopeModel& model, std::function<void(std::uint8_t)> show_picker,
                         QWidget* parent)
    : WorkspaceWidget("Scope", parent), model_(model), show_picker_(std::move(show_picker)) {
    setProperty("Tag", QString::fromUtf8("示波器/Scope"));
    setWindowTitle(QString::fromUtf8("示波器"));
    // Fixed at the designed size; fit_object_lists widens it later by the lists' growth.
    setFixedSize(px(window_w), px(window_h));
    // Picture1 at x = 2 px never moves in fit_object_lists, since 2 px is left of every growth
    // threshold.
    Picture1 = new ScopePlot(model_, this);
    place(Picture1, 30, 0, plot_width, plot_height);
    build_channel_rows();
    build_settings();
    build_buttons();
    build_cursor_frame();
    // Only direct children are recorded, so the cursor frame moves as a whole and its own children
    // keep their frame-relative places; fit_object_lists always shifts from these designed
    // rectangles, so repeated layouts do not add up.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        designed_.emplace_back(w, w->geometry());
    connect_model();
}

// Every callback captures this; clearing all six stops the model from calling into a window that
// no longer exists.
ScopeWindow::~ScopeWindow() {
    model_.changed = nullptr;
    model_.display.changed = nullptr;
    model_.acquisition.changed = nullptr;
    model_.acquisition.progressed = nullptr;
    model_.acquisition.box_has_focus = nullptr;
    model_.cursors.changed = nullptr;
}

void ScopeWindow::build_channel_rows() {
    // Headers start with the first part of their tag and are kept in tagged_ so apply_captions can
    // switch their language later.
    auto header = [&](const char* name, const char* tag, double left, double width) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setProperty("Tag", QString::fromUtf8(tag));
        l->setText(QString::fromUtf8(tag).section('/', 0, 0));
        // All headers sit at 6450 twips, one row above CH1 at 6750.
        place(l, left, 6450, width, row_h);
        tagged_.push_back(l);
    };
    header("Label5", "通道/CH", 2640, 480);
    header("Label6", "对象/Object", 3120, 1695);
    header("Label11", "值/Value", 5070, 960);
    header("Label12", "单位/Unit", 6030, 1100);
    header("Label13", "隐藏/Hide", 7140, 300);
    header("Label41", "Y轴偏移/Y Offset", 8580, 1250);
    header("Label42", "自动/Auto", 10320, 600);
    Check10 = new QCheckBox(QString::fromUtf8("小刻度"), this);
    Check10->setObjectName("Check10");
    Check10->setProperty("Tag", QString::fromUtf8("小刻度/Small Scale"));
    // Clicking writes small_scale straight into the display model; refresh shows it back through
    // show_checked.
    place(Check10, 7470, 6450, 1100, row_h);  // clear of "Hide" in the wider Latin font
    tagged_.push_back(Check10);
    connect(Check10, &QCheckBox::clicked, this,
            [this](bool on) { model_.display.small_scale = on; });

    // An arrow button of a scale or offset box: one step, then the boxes show the result.
    auto arrow = [this](const QString& name, double left, double top, bool up,
                        std::function<void()> step) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        place(b, left, top, 210, row_h);
        connect(b, &QToolButton::clicked, this, [this, step = std::move(step)] {
            step();
            refresh();
        });
        return b;
    };
    // The enable boxes are named in reverse: CH1 is Check14 and CH4 is Check11.
    const std::array<const char*, 4> enable_names{"Check14", "Check13", "Check12", "Check11"};
    for (int ch = 0; ch < 4; ++ch) {
        const double top = row_top[static_cast<std::size_t>(ch)];
        const auto k = static_cast<std::size_t>(ch);
        enable_box[k] = new QCheckBox(this);
        enable_box[k]->setObjectName(enable_names[k]);
        place(enable_box[k], 2640, top, 240, row_h);
        // The window filters the box's presses so enable_box_pressed runs before the click toggles
        // the box.
        enable_box[k]->installEventFilter(this);
        connect(enable_box[k], &QCheckBox::clicked, this, [this, ch](bool on) {
            // The mapping went out at the press; the box only changes here.
            model_.setup.channels[static_cast<std::size_t>(ch)].enabled = on;
            // Refreshing after the change shows whatever else the model changed along with
            // enabled.
            refresh();
        });

        // A channel's number tag, Label1..Label4, with the trace colour behind it; it takes no
        // input.
        auto* tag = new QLabel(QString::number(ch + 1), this);
        tag->setObjectName(name_of("Label", ch + 1));
        tag->setAlignment(Qt::AlignCenter);
        tag->setAutoFillBackground(true);
        QPalette pal = tag->palette();
        pal.setColor(QPalette::Window, trace_colors[k]);
        pal.setColor(QPalette::WindowText, tag_text_colors[k]);
        tag->setPalette(pal);
        QFont f = tag->font();
        f.setUnderline(true);
        tag->setFont(f);
        place(tag, 2880, top, 225, row_h);

        // Value labels are Label7..Label10 (channel + 7); the text comes from value_text in
        // refresh.
        value_label[k] = new QLabel(this);
        value_label[k]->setObjectName(name_of("Label", ch + 7));
        value_label[k]->setAlignment(Qt::AlignCenter);
        value_label[k]->setAutoFillBackground(true);
        pal = value_label[k]->palette();
        pal.setColor(QPalette::Window, QColor(245, 245, 245));
        pal.setColor(QPalette::WindowText, value_label_colors[k]);
        value_label[k]->setPalette(pal);
        place(value_label[k], 5070, top, 945, row_h);

        // Hide boxes are Check1..Check4 and auto boxes Check6..Check9, each handed to the display
        // model on click.
        hide_box[k] = new QCheckBox(this);
        hide_box[k]->setObjectName(name_of("Check", ch + 1));
        place(hide_box[k], 7140, top, 240, row_h);
        connect(hide_box[k], &QCheckBox::clicked, this,
                [this, ch](bool on) { model_.display.hide_changed(ch, on); });

        // Read-only: only its arrows change the scale, through display.scale_arrow, and refresh
        // shows the result.
        scale_box[k] = new QLineEdit(this);
        scale_box[k]->setObjectName(name_of("Text", ch + 5));
        scale_box[k]->setReadOnly(true);
        place(scale_box[k], 7380, top, 720, row_h);
        scale_up[k] = arrow(QStringLiteral("Command9_%1").arg(ch), 8130, top, true,
                            [this, ch] { model_.display.scale_arrow(ch, true); });
        scale_down[k] = arrow(QStringLiteral("Command10_%1").arg(ch), 8340, top, false,
                              [this, ch] { model_.display.scale_arrow(ch, false); });

        // The offset box takes typed text: textEdited copies each edit into offset_text, and the
        // event filter passes keys to offset_key.
        offset_box[k] = new QLineEdit(this);
        offset_box[k]->setObjectName(name_of("Text", ch + 9));
        place(offset_box[k], 8580, top, 1250, row_h);
        offset_box[k]->installEventFilter(this);
        // textEdited comes only from typing, so show_text in refresh never echoes back into the
        // model.
        connect(offset_box[k], &QLineEdit::textEdited, this, [this, ch](const QString& t) {
            model_.setup.channels[static_cast<std::size_t>(ch)].offset_text = t;
        });
        offset_up[k] = arrow(QStringLiteral("Command11_%1").arg(ch), 9870, top, true,
                             [this, ch] { model_.display.offset_arrow(ch, true); });
        offset_down[k] = arrow(QStringLiteral("Command12_%1").arg(ch), 10080, top, false,
                               [this, ch] { model_.display.offset_arrow(ch, false); });

        auto_box[k] = new QCheckBox(this);
        auto_box[k]->setObjectName(name_of("Check", ch + 6));
        place(auto_box[k], 10320, top, 240, row_h);
        connect(auto_box[k], &QCheckBox::clicked, this,
                [this, ch](bool on) { model_.display.auto_changed(ch, on); });
    }
    // Object lists, picker buttons and unit lists of CH1..CH4 and the trigger source.
    for (int ch = 0; ch < 5; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        const bool trig = ch == scope_trigger_channel;
        object_list[k] = new ElidingComboBox(this);
        // The trigger's lists are Combo9 and Combo11; the channels' are Combo1..Combo4 and
        // Combo5..Combo8.
        object_list[k]->setObjectName(trig ? "Combo9" : name_of("Combo", ch + 1));
        // Filtered so a FocusIn tells the model which list has focus, through list_focused.
        object_list[k]->installEventFilter(this);
        connect(object_list[k], &QComboBox::activated, this, [this, ch](int p) {
            model_.setup.object_chosen(ch, p);
            refresh();
        });
        // Picker buttons are Command1..Command5, the trigger's included.
        picker_button[k] = new QPushButton(">", this);
        picker_button[k]->setObjectName(name_of("Command", ch + 1));
        connect(picker_button[k], &QPushButton::clicked, this, [this, ch] {
            // The reason is scope_ch1 offset by the list's index; with no show_picker function a
            // click does nothing.
            if (show_picker_) show_picker_(static_cast<std::uint8_t>(show_reason::scope_ch1 + ch));
        });
        unit_list[k] = new QComboBox(this);
        unit_list[k]->setObjectName(trig ? "Combo11" : name_of("Combo", ch + 5));
        connect(unit_list[k], &QComboBox::activated, this, [this, ch, trig](int i) {
            // The trigger's unit goes straight into its setup channel, while a channel's unit goes
            // through the display model.
            if (trig)
                model_.setup.channels[scope_trigger_channel].unit_index = i;
            else
                model_.display.unit_chosen(ch, i);
            refresh();
        });
        // The trigger's widgets keep their default geometry here until build_settings places them.
        if (trig) continue;
        const double top = row_top[k];
        place(object_list[k], object_list_left, top, object_list_w, row_h);
        place(picker_button[k], 4815, top, 255, row_h);
        place(unit_list[k], 6030, top, 1100, row_h);
    }
    // All five ">" buttons take a 7.5-point font, derived from the first button's font.
    QFont small = picker_button[0]->font();
    small.setPointSizeF(7.5);
    for (QPushButton* b : picker_button) b->setFont(small);
}

void ScopeWindow::build_settings() {
    // Like the headers: first part of the tag as the start text, kept in tagged_ for
    // apply_captions.
    auto label = [&](const char* name, const char* tag, double l, double t, double w) {
        auto* x = new QLabel(QString::fromUtf8(tag).section('/', 0, 0), this);
        x->setObjectName(name);
        x->setProperty("Tag", QString::fromUtf8(tag));
        place(x, l, t, w, row_h);
        tagged_.push_back(x);
        return x;
    };
    // Each setup box writes every edit into the model's text for that box, through the reference
    // text_of returns, and routes its keys through the event filter to setup_key.
    auto edit = [&](const char* name, double l, double t, double w, SetupBox which) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAlignment(Qt::AlignRight);
        place(e, l, t, w, row_h);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this,
                [this, which](const QString& t) { model_.setup.text_of(which) = t; });
        return e;
    };
    label("Label17", "采样周期/Sample Time", 30, 6480, 1080);
    Text1 = edit("Text1", 2070, 6450, 470, SetupBox::period);
    // Label18 has no tag; refresh fills it with the model's period_caption.
    Label18 = new QLabel(this);
    Label18->setObjectName("Label18");
    place(Label18, 1110, 6480, 960, row_h);
    label("Label21", "采集个数/Samples", 1110, 6810, 990);
    Text3 = edit("Text3", 2100, 6765, 470, SetupBox::sample_count);
    label("Label19", "触发偏移/Trig Offset", 1110, 7140, 960);
    Text2 = edit("Text2", 2070, 7080, 470, SetupBox::trigger_offset);
    label("Label14", "触发源/Trig Source", 30, 7140, 1080);
    // The trigger list stands at the window's left edge, 2160 twips (144 px) wide; whatever it
    // grows by shifts every column at or beyond 144 px.
    place(object_list[scope_trigger_channel], 0, 7440, trigger_list_w, row_h);
    place(picker_button[scope_trigger_channel], 2220, 7440, 255, row_h);
    label("Label16", "触发电平/Trig Level", 30, 7830, 1500);
    Text4 = edit("Text4", 0, 8100, 790, SetupBox::level);
    place(unit_list[scope_trigger_channel], 840, 8100, 1170, row_h);

    // The edge picture: refresh paints it from s.edge, and a press on it reaches the event filter,
    // which calls edge_clicked.
    Image5 = new QLabel(this);
    Image5->setObjectName("Image5");
    Image5->setFrameShape(QFrame::Box);
    Image5->setScaledContents(true);
    Image5->setCursor(Qt::PointingHandCursor);
    Image5->installEventFilter(this);
    place(Image5, 2040, 7890, 510, 510);

    label("Label45", "比较类型/Comparison", 0, 8520, 1080);
    Combo13 = new QComboBox(this);
    Combo13->setObjectName("Combo13");
    place(Combo13, 1080, 8520, 1935, row_h);
    connect(Combo13, &QComboBox::activated, this, [this](int p) {
        model_.setup.comparison_chosen(p);
        refresh();
    });
    Check15 = new QCheckBox(this);
    Check15->setObjectName("Check15");
    place(Check15, 3240, 8520, 300, row_h);
    // The model decides what the mask box changes; refresh then sets Text13 on or off from
    // mask_enabled.
    connect(Check15, &QCheckBox::clicked, this, [this](bool on) {
        model_.setup.mask_box_changed(on);
        refresh();
    });
    label("Label46", "使用掩码/Using Mask", 3600, 8525, 960);
    // The mask box takes at most 8 characters and overrides edit's right alignment with left.
    Text13 = edit("Text13", 4560, 8500, 2055, SetupBox::mask);
    Text13->setMaxLength(8);
    Text13->setAlignment(Qt::AlignLeft);
}

void ScopeWindow::build_buttons() {
    // All four buttons share the 8060-twip top and a 365-twip height, taller than a control row.
    auto button = [&](const char* name, const char* tag, double l, double w) {
        auto* b = new QPushButton(QString::fromUtf8(tag).section('/', 0, 0), this);
        b->setObjectName(name);
        b->setProperty("Tag", QString::fromUtf8(tag));
        place(b, l, 8060, w, 365);
        return b;
    };
    // Command6 stays out of tagged_; its caption always comes from acquisition.start_caption().
    Command6 = button("Command6", "开始/Start|正在采集/Sampling", 2640, 1000);
    Command7 = button("Command7", "重读数据/Reread", 3743, 1000);
    Command8 = button("Command8", "导出/Export", 4846, 660);
    Command13 = button("Command13", "导入/Import", 5610, 660);
    for (QWidget* w : {static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command8),
                       static_cast<QWidget*>(Command13)})
        tagged_.push_back(w);
    connect(Command6, &QPushButton::clicked, this, [this] {
        model_.acquisition.start_or_stop();
        refresh();
    });
    connect(Command7, &QPushButton::clicked, this, [this] {
        model_.acquisition.reread();
        refresh();
    });
    connect(Command8, &QPushButton::clicked, this, &ScopeWindow::export_click);
    connect(Command13, &QPushButton::clicked, this, &ScopeWindow::import_click);

    // Check5 starts with an English text; apply_captions replaces it from its tag.
    Check5 = new QCheckBox("Single", this);
    Check5->setObjectName("Check5");
    Check5->setProperty("Tag", QString::fromUtf8("单次/Single"));
    place(Check5, 6300, 8130, 900, row_h);
    tagged_.push_back(Check5);
    connect(Check5, &QCheckBox::clicked, this, [this](bool on) { model_.acquisition.single = on; });
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // The bar runs 0..100 and shows capture.progress.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    place(ProgressBar1, 7200, 8130, 3315, row_h);
}

void ScopeWindow::build_cursor_frame() {
    // The cursor frame's children are placed in frame coordinates.
    Frame1 = new QGroupBox(QString::fromUtf8("光标"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setProperty("Tag", QString::fromUtf8("光标/Cursors"));
    place(Frame1, 10590, 6480, 3440, 1915);
    tagged_.push_back(Frame1);
    // Button i stands for Cursor value i, so the array order must follow the Cursor enum.
    static const char* const names[] = {"X1", "X2", "Y1", "Y2"};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        cursor_button[k] = new QToolButton(Frame1);
        cursor_button[k]->setObjectName(name_of("Image", i + 1));
        cursor_button[k]->setText(names[k]);
        cursor_button[k]->setCheckable(true);
        // Lefts 90, 480, 870 and 1260 twips, each 375 wide, leave 15 twips (1 px) between buttons;
        // fit_cursor_buttons keeps the same gap.
        place(cursor_button[k], 90 + i * 390, 240, 375, row_h);
        connect(cursor_button[k], &QToolButton::clicked, this,
                [this, i] { model_.cursors.cursor_button(static_cast<Cursor>(i)); });
    }
    Image8 = new QToolButton(Frame1);
    Image8->setObjectName("Image8");
    Image8->setText("Pan");
    Image8->setCheckable(true);
    place(Image8, 1650, 240, 510, row_h);
    connect(Image8, &QToolButton::clicked, this, [this] { model_.cursors.pan_button(); });
    Command14 = new QPushButton(QString::fromUtf8("复制"), Frame1);
    Command14->setObjectName("Command14");
    Command14->setProperty("Tag", QString::fromUtf8("复制/Copy"));
    place(Command14, 2400, 225, 960, 330);
    tagged_.push_back(Command14);
    connect(Command14, &QPushButton::clicked, this, &ScopeWindow::copy_click);

    auto* label23 = new QLabel(QString::fromUtf8("通道选择"), Frame1);
    label23->setObjectName("Label23");
    label23->setProperty("Tag", QString::fromUtf8("通道选择/Sel CH"));
    place(label23, 90, 600, 960, row_h);
    tagged_.push_back(label23);
    Combo12 = new QComboBox(Frame1);
    Combo12->setObjectName("Combo12");
    // Index 4 is "Null"; refresh sets the current index from cursors.channel().
    Combo12->addItems({"CH1", "CH2", "CH3", "CH4", "Null"});
    place(Combo12, 1080, 600, 1080, row_h);
    connect(Combo12, &QComboBox::activated, this, [this](int g) {
        model_.cursors.channel_chosen(g);
        refresh();
    });

    // Read-out rows: a header row, then the values (the value labels in a larger font).
    auto cell = [&](const char* name, const QString& text, const char* tag, double l, double t) {
        auto* x = new QLabel(text, Frame1);
        x->setObjectName(name);
        if (tag) {
            x->setProperty("Tag", QString::fromUtf8(tag));
            tagged_.push_back(x);
        }
        place(x, l, t, 810, 240);
        return x;
    };
    const auto& cols = readout_cols;
    // Rows at 930 and 1140 twips hold the X header and values; rows at 1410 and 1620 hold the Y
    // header and values, with the labels in the columns given below.
    Label24 = cell("Label24", "X1", nullptr, cols[0], 930);
    Label26 = cell("Label26", "X2", nullptr, cols[1], 930);
    Label28 = cell("Label28", "dX", nullptr, cols[2], 930);
    Label30 = cell("Label30", QString::fromUtf8("单位"), "单位/Unit", cols[3], 930);
    Label25 = cell("Label25", {}, nullptr, cols[0], 1140);
    Label27 = cell("Label27", {}, nullptr, cols[1], 1140);
    Label29 = cell("Label29", {}, nullptr, cols[2], 1140);
    // "us" is only a start value; refresh replaces it with x_unit_text.
    Label31 = cell("Label31", "us", nullptr, cols[3], 1140);
    Label39 = cell("Label39", "Y1", nullptr, cols[0], 1410);
    Label38 = cell("Label38", "Y2", nullptr, cols[1], 1410);
    Label37 = cell("Label37", "dY", nullptr, cols[2], 1410);
    Label36 = cell("Label36", QString::fromUtf8("单位"), "单位/Unit", cols[3], 1410);
    Label35 = cell("Label35", {}, nullptr, cols[0], 1620);
    Label34 = cell("Label34", {}, nullptr, cols[1], 1620);
    Label33 = cell("Label33", {}, nullptr, cols[2], 1620);
    Label32 = cell("Label32", {}, nullptr, cols[3], 1620);
    // Only the value cells take the larger size; the header cells keep the frame's font, which
    // fit_readouts measures.
    for (QLabel* l : {Label25, Label27, Label29, Label31, Label35, Label34, Label33, Label32})
        l->setFont(size_alone(readout_point_size));
}

// The general and display callbacks redraw the traces; the acquisition callback only refreshes the
// controls.
void ScopeWindow::connect_model() {
    model_.changed = [this] { changed(); };
    model_.display.changed = [this] { changed(); };
    model_.acquisition.changed = [this] { refresh(); };
    // Every segment of an upload: the bar alone, not every control of the window.
    model_.acquisition.progressed = [this] {
        // Comparing first saves a repaint of the bar when a segment leaves the percentage
        // unchanged.
        if (ProgressBar1->value() != model_.capture.progress)
            ProgressBar1->setValue(model_.capture.progress);
    };
    // A cursor or the pointer moved: the read-outs and what lies over the traces.
    model_.cursors.changed = [this] {
        // Picture1->update alone, without mark_traces_changed, lets the plot reuse its cached
        // traces and repaint only the cursors.
        refresh();
        Picture1->update();
    };
    model_.acquisition.box_has_focus = [this](SetupBox b) {
        // Every SetupBox besides the four named falls through to Text13, the mask box.
        const QLineEdit* e = b == SetupBox::period           ? Text1
                             : b == SetupBox::trigger_offset ? Text2
                             : b == SetupBox::sample_count   ? Text3
                             : b == SetupBox::level          ? Text4
                                                             : Text13;
        // True only when this window's focus widget is that very box.
        return focusWidget() == e;
    };
}

void ScopeWindow::changed() {
    // Marking comes first so the repaint the refresh leads to draws the traces again.
    Picture1->mark_traces_changed();
    refresh();
}

void ScopeWindow::ensure_loaded() {
    // Loads the model once; loaded_ also keeps workspace resizes from laying out the window before
    // this runs.
    if (loaded_) return;
    loaded_ = true;
    model_.load();
}

void ScopeWindow::refresh() {
    // A nested call made while one pass runs returns at once; the running pass finishes and clears
    // the flag.
    if (refreshing_) return;
    refreshing_ = true;
    const ScopeSetup& s = model_.setup;
    for (int ch = 0; ch < 5; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        const ScopeChannel& c = s.channels[k];
        // shown_items_ holds the object lists at 0..4, the unit lists at 5..9 and the comparison
        // list at 10.
        show_items(object_list[k], shown_items_[k], c.object_items, c.list_index);
        show_items(unit_list[k], shown_items_[5 + k], c.unit_items, c.unit_index);
        // Only the four channels have enable, hide, auto, scale, offset and value controls.
        if (ch == scope_trigger_channel) continue;
        show_checked(enable_box[k], c.enabled);
        show_checked(hide_box[k], c.hidden);
        show_checked(auto_box[k], c.auto_scale);
        if (scale_box[k]->text() != c.scale_text) {
            show_text(scale_box[k], c.scale_text);
            scale_box[k]->setCursorPosition(0);  // the number from its first digit
        }
        show_text(offset_box[k], c.offset_text);
        show_text(value_label[k], c.value_text);
    }
    show_checked(Check10, model_.display.small_scale);
    show_text(Text1, s.period_text);
    show_text(Text2, s.trigger_offset_text);
    show_text(Text3, s.sample_count_text);
    show_text(Text4, s.trigger_level_text);
    show_text(Text13, s.mask_text);
    show_text(Label18, s.period_caption);
    show_items(Combo13, shown_items_[10], s.comparison_items, s.comparison_index);
    show_checked(Check15, s.mask_in_use);
    Text13->setEnabled(s.mask_enabled);
    const auto edge = static_cast<qint64>(s.edge);
    // The property holds edge + 1 because an unset property reads as 0: with edge 0 the stored 1
    // differs from the unset 0, so the first refresh always paints the picture.
    if (Image5->property("edge").toLongLong() != edge + 1) {
        Image5->setPixmap(edge_picture(s.edge, Image5->width()));
        Image5->setProperty("edge", edge + 1);
    }
    if (Command6->text() != model_.acquisition.start_caption())
        Command6->setText(model_.acquisition.start_caption());
    show_checked(Check5, model_.acquisition.single);
    if (ProgressBar1->value() != model_.capture.progress)
        ProgressBar1->setValue(model_.capture.progress);
    // Import mode: nothing that would start or change a capture on the drive.
    const bool normal = !model_.import_mode();
    for (QWidget* w :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3),
          static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command7)})
        w->setEnabled(normal);
    for (int ch = 0; ch < 4; ++ch) {
        object_list[static_cast<std::size_t>(ch)]->setEnabled(normal);
        enable_box[static_cast<std::size_t>(ch)]->setEnabled(normal);
    }
    const ScopeCursors& c = model_.cursors;
    for (int i = 0; i < 4; ++i)
        show_checked(cursor_button[static_cast<std::size_t>(i)], c.is_on(static_cast<Cursor>(i)));
    show_checked(Image8, c.pan_mode());
    // The blocker keeps the model from hearing of a change it made itself.
    if (Combo12->currentIndex() != c.channel()) {
        const QSignalBlocker block(Combo12);
        Combo12->setCurrentIndex(c.channel());
    }
    show_text(Label25, c.x1_text);
    show_text(Label27, c.x2_text);
    show_text(Label29, c.dx_text);
    show_text(Label31, c.x_unit_text);
    show_text(Label35, c.y1_text);
    show_text(Label34, c.y2_text);
    show_text(Label33, c.dy_text);
    show_text(Label32, c.y_unit_text);
    // Runs after every read-out text is set, because column widths and font size depend on those
    // texts.
    fit_readouts();
    refreshing_ = false;
}

// Shifts a designed x in pixels by each list's growth to its left; with growths 10 and 20, x 100
// stays 100, x 150 becomes 160 and x 400 becomes 430 (thresholds 144 and 321 px).
int ScopeWindow::column_x(int designed_x) const {
    return designed_x + (designed_x >= px(trigger_list_w) ? trigger_list_growth_ : 0) +
           (designed_x >= px(object_list_left + object_list_w) ? object_list_growth_ : 0);
}

void ScopeWindow::fit_object_lists() {
    // Measures every object name in the current language with the channel list's font, so a list
    // grows until its longest name fits.
    const QFontMetrics fm(object_list[0]->font());
    int widest = 0;
    for (const QString& name : scope_object_names(model_.setup.dictionary(), cur_lang))
        widest = std::max(widest, fm.horizontalAdvance(name));
    // The text field the style leaves a list of the designed width, beside its frame and arrow.
    const auto growth = [widest](const QComboBox* list, double designed_w) {
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.rect.setWidth(px(designed_w));
        opt.frame = list->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, list);
        // The item is drawn a pixel in from each side of the field.
        return std::max(0, widest + 2 - field.width());
    };
    const int trigger_needs = growth(object_list[scope_trigger_channel], trigger_list_w);
    const int object_needs = growth(object_list[0], object_list_w);
    // Beyond the workspace's room the lists give width back, down to their designed widths, in
    // proportion to what each needed.
    QWidget* area = workspace_of(this);
    // The current workspace is watched for resizes; a window moved to another workspace starts
    // watching that one.
    if (area && area != watched_workspace_) {
        area->installEventFilter(this);
        watched_workspace_ = area;
    }
    const int needs = trigger_needs + object_needs;
    // With no workspace, the lists get everything they need.
    int room = needs;
    if (area) {
        workspace_width_ = area->width();
        const QMargins edges = normal_frame_margins(this);
        // The room is what the workspace leaves beyond the frame and the designed window, clamped
        // to 0..needs: a 1100 px area with 4 px edges and a 938 px window leaves 154.
        room = std::clamp(area->width() - edges.left() - edges.right() - px(window_w), 0, needs);
    }
    // The trigger list's share rounds down and the channel lists take the rest, up to their need:
    // needs 30 and 90 with 60 px of room give 15 and 45.
    trigger_list_growth_ = needs > 0 ? trigger_needs * room / needs : 0;
    object_list_growth_ = std::min(object_needs, room - trigger_list_growth_);
    // Each child moves by the shift of its designed left edge and keeps its designed width; the
    // lists are widened next.
    for (const auto& [w, at] : designed_)
        w->setGeometry(at.translated(column_x(at.x()) - at.x(), 0));
    const int grown = trigger_list_growth_ + object_list_growth_;
    Picture1->resize(px(plot_width) + grown, Picture1->height());
    // The lists are resized after the move, since designed_ holds their designed widths.
    object_list[scope_trigger_channel]->resize(px(trigger_list_w) + trigger_list_growth_,
                                               object_list[scope_trigger_channel]->height());
    for (int ch = 0; ch < scope_channel_count; ++ch)
        object_list[static_cast<std::size_t>(ch)]->resize(px(object_list_w) + object_list_growth_,
                                                          object_list[0]->height());
    setFixedSize(px(window_w) + grown, px(window_h));
    frame_follows_window(this);
}

// Gaps here are 60 twips (4 px); this runs after fit_object_lists, so column_x already has the new
// growth.
void ScopeWindow::fit_header_row() {
    const int gap = px(60);
    auto text_width = [](QWidget* w) {
        // A label's width is its text plus 2 px; other widgets, such as Check10, take their size
        // hint.
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->fontMetrics().horizontalAdvance(l->text()) + 2;
        return w->sizeHint().width();
    };
    auto fit = [&](QWidget* w, int left) {
        w->setGeometry(left, w->y(), text_width(w), w->height());
    };
    auto* hide = findChild<QLabel*>("Label13");
    auto* offset = findChild<QLabel*>("Label41");
    auto* autos = findChild<QLabel*>("Label42");
    auto* period = findChild<QLabel*>("Label17");
    // These four headers keep their current left, already shifted, and only take their text's
    // width.
    for (const char* n : {"Label5", "Label6", "Label11", "Label12"})
        if (auto* l = findChild<QLabel*>(n)) fit(l, l->x());
    // A scale box as wide as its widest text ("5.0E+01") with the box's frame; the arrows go along
    // and the offset box gives up the room on its left.
    const int extra =
        std::max(0, scale_box[0]->fontMetrics().horizontalAdvance(QStringLiteral("0.0E+00")) +
                        px(150) - px(720));
    for (std::size_t k = 0; k < 4; ++k) {
        // Sized from the designed width every time, so repeated layouts do not add up.
        scale_box[k]->resize(px(720) + extra, scale_box[k]->height());
        scale_up[k]->move(column_x(px(8130)) + extra, scale_up[k]->y());
        scale_down[k]->move(column_x(px(8340)) + extra, scale_down[k]->y());
        // The offset box moves right by the extra and shrinks by the same amount, so its right
        // edge stays where it was.
        offset_box[k]->setGeometry(column_x(px(8580)) + extra, offset_box[k]->y(), px(1250) - extra,
                                   offset_box[k]->height());
    }
    fit(hide, column_x(px(7140)));
    // Small Scale stands at its column or 4 px right of Hide, whichever is further right.
    fit(Check10, std::max(column_x(px(7410)), hide->geometry().right() + gap));
    fit(offset, std::max(offset_box[0]->x(), Check10->geometry().right() + gap));
    // Auto stands over its boxes, or as far left as keeps it clear of the cursor frame.
    const int auto_w = text_width(autos);
    // Auto's left is its column or the frame's left less the gap and its width, whichever is
    // smaller, so its right edge keeps 4 px from the frame.
    fit(autos, std::min(column_x(px(10320)), Frame1->x() - gap - auto_w));
    fit(period, period->x());
    // Label18 follows the period label, at least 4 px clear of it.
    Label18->move(std::max(column_x(px(1110)), period->geometry().right() + gap), Label18->y());
}

void ScopeWindow::fit_cursor_buttons() {
    // The cursor buttons and Pan as wide as their texts, each at its place or right of the one
    // before it; Copy keeps its right edge and gives up room on its left.
    const int gap = px(15);
    // right carries the right edge of the last placed button, so each button starts at its
    // designed left or 1 px past the one before.
    int right = 0;
    const auto fit = [&](QWidget* b, int left, int width) {
        const int at = std::max(px(left), right + gap);
        // A button is never narrower than its designed width, nor than its text needs.
        b->setGeometry(at, b->y(), std::max(px(width), b->sizeHint().width()), b->height());
        right = at + b->width();
    };
    for (std::size_t k = 0; k < 4; ++k) fit(cursor_button[k], 90 + static_cast<int>(k) * 390, 375);
    fit(Image8, 1650, 510);
    // Copy starts at its designed 160 px or 4 px right of Pan, whichever is further, and its width
    // is what remains up to the fixed right edge at 224 px.
    const int copy_left = std::max(px(2400), right + px(60));
    Command14->setGeometry(copy_left, Command14->y(), px(2400 + 960) - copy_left,
                           Command14->height());
}

void ScopeWindow::fit_readouts() {
    std::array<int, 4> designed{};
    // Designed lefts 6, 61, 116 and 171 px; room keeps 3 px clear of the frame's right side.
    for (std::size_t i = 0; i < designed.size(); ++i) designed[i] = px(readout_cols[i]);
    const int room = Frame1->width() - px(45);
    const std::array<QLabel*, 4> heads[] = {{Label24, Label26, Label28, Label30},
                                            {Label39, Label38, Label37, Label36}};
    const std::array<QLabel*, 4> rows[] = {{Label25, Label27, Label29, Label31},
                                           {Label35, Label34, Label33, Label32}};
    // The X row and the Y row are fitted on their own, so they can end up in different sizes.
    for (std::size_t r = 0; r < 2; ++r) {
        const auto& head = heads[r];
        const auto& row = rows[r];
        // The designed size first, smaller steps only while the row would run past the frame;
        // a space between columns, or two read-outs read as one number.
        // Measured in the face the row takes from its window.
        QFont f = Frame1->font();
        ReadoutColumns c;
        // From 10.5 points down to 6 in half steps: at most ten sizes are measured.
        for (double pt = readout_point_size;; pt -= 0.5) {
            f.setPointSizeF(pt);
            const QFontMetrics m(f);
            std::array<int, 4> text{};
            // A column is as wide as its value in the candidate font or its header in the header's
            // own font, whichever is wider.
            for (std::size_t i = 0; i < row.size(); ++i)
                text[i] = std::max(m.horizontalAdvance(row[i]->text()),
                                   head[i]->fontMetrics().horizontalAdvance(head[i]->text()));
            c = readout_columns(designed, text, m.horizontalAdvance(QLatin1Char(' ')));
            // At 6 points the loop stops even if the row still runs past the frame.
            if (c.right() <= room || pt <= min_readout_point_size) break;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The designed width where the next column leaves it, else the text's own.
            const int next = i + 1 < row.size() ? c.left[i + 1] : Frame1->width();
            // The text's width at least, and up to the designed 54 px where the next column leaves
            // room.
            const int width = std::max(c.width[i], std::min(px(810), next - c.left[i]));
            // The font is set only when the size changes, which saves relayouts on each refresh.
            if (row[i]->font().pointSizeF() != f.pointSizeF())
                row[i]->setFont(size_alone(f.pointSizeF()));
            row[i]->setGeometry(c.left[i], row[i]->y(), width, row[i]->height());
            // The header takes the same rectangle as its value, so each stays above the other.
            head[i]->setGeometry(c.left[i], head[i]->y(), width, head[i]->height());
        }
    }
}

void ScopeWindow::apply_captions() {
    // The title comes from lang_tag(), read like any Tag.
    setWindowTitle(tag_caption(lang_tag(), windowTitle()));
    for (QWidget* w : tagged_) {
        const QString tag = w->property("Tag").toString();
        // QAbstractButton covers both the push buttons and the check boxes in tagged_; the group
        // box is the last case.
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(tag_caption(tag, l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(tag_caption(tag, b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(tag_caption(tag, g->title()));
    }
    // The "Here" link sits in Picture1, not in tagged_, so its caption is set here by name.
    QLabel* here = Picture1->Label22;
    here->setText(tag_caption(here->property("Tag").toString(), here->text()));
}

void ScopeWindow::lay_out_columns() {
    // The lists go first: the header row uses column_x, which depends on the growth just computed.
    fit_object_lists();
    fit_header_row();
    fit_cursor_buttons();
}

void ScopeWindow::change_my_language() {
    // The model is loaded before anything is measured or refreshed.
    ensure_loaded();
    // Captions come before layout because the widths are measured from the new texts.
    apply_captions();
    lay_out_columns();
    model_.change_scope_language();
    Command6->setText(model_.acquisition.start_caption());
    // The traces are marked for redrawing, so the plot is painted from scratch at the next paint
    // with the language now in force.
    Picture1->mark_traces_changed();
    refresh();
}

void ScopeWindow::keep_english_captions() {
    // The Start/Stop button keeps its English caption from now on.
    model_.acquisition.english_caption_only = true;
    Command6->setProperty("Tag", QString());
    // Set straight from the model, because the Start button is not among the tagged widgets
    // apply_captions updates.
    Command6->setText(model_.acquisition.start_caption());
}

bool ScopeWindow::setup_key(SetupBox which, QKeyEvent* e) {
    // Keys that type nothing return false and reach the box untouched.
    const auto k = key_char(e);
    if (!k) return false;
    bool to_start = false;
    // enters is whether the model takes the character; to_start asks for focus on the Start button
    // after Enter.
    const bool enters = model_.setup.key_press(which, *k, &to_start);
    // Enter is always consumed and followed by a refresh, so the box shows the model's value for
    // what was entered.
    if (*k == QChar(13)) {
        if (to_start) Command6->setFocus();
        refresh();
        return true;
    }
    // A character the model refuses is swallowed, so the box never shows it.
    return !enters;
}

bool ScopeWindow::offset_key(int ch, QKeyEvent* e) {
    const auto k = key_char(e);
    if (!k) return false;
    // Same rules as setup_key, without the move of focus to Start.
    const bool enters = model_.display.offset_key_press(ch, *k);
    if (*k == QChar(13)) {
        refresh();
        return true;
    }
    return !enters;
}

bool ScopeWindow::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    // A workspace of another width: the lists take the room it has now.
    if (watched == watched_workspace_) {
        // Only a real change of width on a loaded window lays it out again; other workspace events
        // pass on with false.
        if (t == QEvent::Resize && loaded_ && watched_workspace_->width() != workspace_width_) {
            lay_out_columns();
            Picture1->mark_traces_changed();
            refresh();
        }
        return false;
    }
    if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Each setup box maps to its SetupBox; an offset box passes its channel.
        if (watched == Text1) return setup_key(SetupBox::period, k);
        if (watched == Text2) return setup_key(SetupBox::trigger_offset, k);
        if (watched == Text3) return setup_key(SetupBox::sample_count, k);
        if (watched == Text4) return setup_key(SetupBox::level, k);
        if (watched == Text13) return setup_key(SetupBox::mask, k);
        for (int ch = 0; ch < 4; ++ch)
            if (watched == offset_box[static_cast<std::size_t>(ch)]) return offset_key(ch, k);
    }
    // An enable box writes its mapping at the press of any button, before it changes.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
        for (int ch = 0; ch < 4; ++ch)
            if (watched == enable_box[static_cast<std::size_t>(ch)] &&
                enable_box[static_cast<std::size_t>(ch)]->isEnabled()) {
                model_.setup.enable_box_pressed(ch);
                refresh();
            }
        // The press is consumed; a double-click arrives as a press and then a double-click event,
        // so it calls edge_clicked twice.
        if (watched == Image5) {
            model_.setup.edge_clicked();
            refresh();
            return true;
        }
    }
    if (t == QEvent::FocusIn)
        for (int ch = 0; ch < 5; ++ch)
            if (watched == object_list[static_cast<std::size_t>(ch)]) model_.setup.list_focused(ch);
    return QWidget::eventFilter(watched, e);
}

void ScopeWindow::export_click() {
    // A save_file_name function, if set, replaces the dialog; a cancelled dialog gives an empty
    // path, which goes to export_to as it is.
    const QString path =
        save_file_name ? save_file_name()
                       : QFileDialog::getSaveFileName(this, QString(), QString(), qt_scope_filter);
    model_.export_to(path);
}

void ScopeWindow::import_click() {
    const QString path =
        open_file_name ? open_file_name()
                       : QFileDialog::getOpenFileName(this, QString(), QString(), qt_scope_filter);
    // Unlike export, import is followed by a refresh, since the model's state is replaced.
    model_.import_from(path);
    refresh();
}

void ScopeWindow::copy_click() {
    QClipboard* clip = QGuiApplication::clipboard();
    // The clipboard is cleared first, so nothing of its former content stays beside the new text.
    clip->clear();
    clip->setText(model_.clipboard_text());
}

}  // namespace tavro
