/*
 * Builds the Homing2 window: a group of five trigger buttons, five option frames in one shared
 * place with one shown per trigger, the composed and pre-set method, a help picture and text, and
 * the homing parameters. Every click on a trigger, option or check box reads all the controls into
 * a HomingChoice, gives it to HomingPage, and shows the method text and help it returns. The
 * parameter boxes, Check4, both combos and Label3 are wrapped as controls and handed to
 * HomingPage, whose visible query is whether the frame is shown. The constructor builds every
 * widget before the model and selects the Disabled trigger last, so the first method is composed
 * from finished controls.
 */
#include "setup/ui/homing2_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "platform/back_color.h"
#include "platform/frame_size.h"
#include "setup/ui/widget_controls.h"

namespace tavro {
namespace {

// The height of every button, check box and label row, in twips.
constexpr int row_height = 300;
// The option frames' columns and rows inside a frame.
constexpr int col1 = 200;
// Option frame columns: the check box or caption first, then the positive choice, then the
// negative one.
constexpr int col2 = 2300;
constexpr int col3 = 4400;
constexpr int row1 = 300;
constexpr int row2 = 750;
constexpr int row3 = 1200;

const char* const configuration_tag = "配置/Configration";
const char* const limit_switch_tag = "使用限位开关/Use Limit Switch";
const char* const home_switch_tag = "使用原点开关/Use Home Switch";
const char* const positive_limit_tag = "正限位/Positive Limit";
const char* const negative_limit_tag = "负限位/Negative Limit";
const char* const positive_dir_tag = "正方向/Positive Dir.";
const char* const negative_dir_tag = "负方向/Negative Dir.";
const char* const search_dir_tag = "搜索方向/Search Direction";

const QColor param_label_color(224, 228, 227);
const QColor method_label_color(236, 223, 236);

// A pair with neither button checked gives Side::none; pair() avoids this by checking the positive
// button.
Side side(const QRadioButton* positive, const QRadioButton* negative) {
    if (positive->isChecked()) return Side::positive;
    if (negative->isChecked()) return Side::negative;
    return Side::none;
}

// Checks the button with its signals blocked, so a choice made in code runs neither option_clicked
// nor Option1_Click.
void check(QAbstractButton* b) {
    const QSignalBlocker block(b);
    b->setChecked(true);
}

}  // namespace

Homing2Window::Homing2Window(PageWriter& writer, QWidget* parent)
    : SetupWindow(QStringLiteral("Homing2"), parent) {
    build_composer();
    build_parameters();
    setFixedSize(tw(9975), tw(8235));

    // Each wrapper lives in controls_ as long as the window, so the references passed in Controls
    // stay valid for the model.
    auto text = [this](QLineEdit& w) {
        return controls_.emplace_back(std::make_unique<LineEditControl>(w, this)).get();
    };
    auto* c_Label3 = controls_.emplace_back(std::make_unique<LabelControl>(*Label3, this)).get();
    auto* c_Check4 = controls_.emplace_back(std::make_unique<CheckBoxControl>(*Check4, this)).get();
    auto* c_Combo1 = controls_.emplace_back(std::make_unique<ComboBoxControl>(*Combo1, this)).get();
    auto* c_Combo2 = controls_.emplace_back(std::make_unique<ComboBoxControl>(*Combo2, this)).get();
    const HomingPage::Controls controls{.offset = *text(*Text3),
                                        .actual_method = *c_Label3,
                                        .back_speed = *text(*Text2),
                                        .speed = *text(*Text4),
                                        .power_on_homing = *c_Check4,
                                        .acceleration = *text(*Text5),
                                        .current = *text(*Text6),
                                        .offset_method = *c_Combo1,
                                        .blind_zone = *c_Combo2};
    model_ = std::make_unique<HomingPage>(writer, controls);
    model_->visible_query = [this] { return frame_shown(); };
    // The window's language tag is taken from the page.
    set_lang_tag(model_->Tag());

    // The load: item 0 of Combo1 selected without a write, the trigger Disabled, Text1 "0".
    Combo1->addItems(HomingPage::offset_method_items());
    Combo1->setCurrentIndex(0);
    Combo2->addItems(HomingPage::blind_zone_items());
    // An index of -1 leaves Combo2 blank.
    Combo2->setCurrentIndex(-1);
    // Every parameter control follows load's result: false leaves all nine of them disabled.
    const bool keys = model_->load();
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, Text3, Text4, Text5, Text6, Check4,
                                                      Combo1, Combo2, Label3})
        w->setEnabled(keys);
    // Disabled is selected silently; Option1_Click then shows its frame, enables Text1 and
    // composes the first method.
    check(Option1[4]);
    Option1_Click(4);
}

Homing2Window::~Homing2Window() = default;

QRadioButton* Homing2Window::option(int number, QWidget* frame, int left, int top,
                                    const char* lang_tag, int width) {
    auto* b = tagged(new QRadioButton(frame), lang_tag);
    place(b, left, top, width, row_height);
    // Each number is used for one button only, and pair(), read_choice and option_clicked refer to
    // the buttons by these numbers.
    Option[static_cast<std::size_t>(number)] = b;
    connect(b, &QAbstractButton::clicked, this, [this, b] { option_clicked(b); });
    return b;
}

// An option pair is exclusive on its own, whatever else its frame holds; its positive button is
// selected until the user picks, so that every trigger composes a method at once.
void Homing2Window::pair(int positive, int negative) {
    // A group of its own keeps each pair exclusive without tying it to the other radio buttons in
    // its frame.
    auto* g = new QButtonGroup(this);
    g->addButton(Option[static_cast<std::size_t>(positive)]);
    g->addButton(Option[static_cast<std::size_t>(negative)]);
    check(Option[static_cast<std::size_t>(positive)]);
}

void Homing2Window::build_composer() {
    Frame1 = tagged(new QGroupBox(this), "原点触发信号/Homing Trigger");
    place(Frame1, 30, 30, 3225, 2655);
    trigger_ = new QButtonGroup(this);
    const char* const triggers[] = {
        "使用编码器索引信号/Use the Index Signal", "使用限位开关信号/Use Limit Switch",
        "使用原点开关信号/Use Home Switch", "其它特殊方式/By Special Method", "无效模式/Disabled"};
    // Button id i is the trigger's index, and read_choice casts it to HomingTrigger.
    for (int i = 0; i < 5; ++i) {
        auto* b = tagged(new QRadioButton(Frame1), triggers[i]);
        place(b, 200, 330 + i * 450, 2900, row_height);
        trigger_->addButton(b, i);
        Option1[static_cast<std::size_t>(i)] = b;
    }
    // idClicked fires only on a user's click, so the constructor calls Option1_Click itself after
    // check(Option1[4]).
    connect(trigger_, &QButtonGroup::idClicked, this, &Homing2Window::Option1_Click);

    for (QGroupBox*& f : option_frames) {
        // All five option frames share one place.
        f = tagged(new QGroupBox(this), configuration_tag);
        place(f, 3390, 30, 6555, 2145);
        f->hide();
    }
    auto checkbox = [this](QWidget* frame, int left, int top, const char* tag, int width = 2000) {
        auto* c = tagged(new QCheckBox(frame), tag);
        place(c, left, top, width, row_height);
        connect(c, &QAbstractButton::clicked, this, [this, c] { option_clicked(c); });
        return c;
    };
    auto label = [this](QWidget* frame, int left, int top, const char* tag) {
        place(tagged(new QLabel(frame), tag), left, top, 2000, row_height);
    };

    // Index signal.
    QGroupBox* f = option_frames[0];
    // Check1 and Check2 decide, through option_clicked, whether the search direction in Frame2 can
    // be chosen.
    Check1 = checkbox(f, col1, row1, limit_switch_tag);
    option(5, f, col2, row1, positive_limit_tag);
    option(4, f, col3, row1, negative_limit_tag);
    Check2 = checkbox(f, col1, row2, home_switch_tag);
    option(6, f, col2, row2, "正极性/Positive");
    option(7, f, col3, row2, "负极性/Negative");
    Frame2 = tagged(new QGroupBox(f), search_dir_tag);
    place(Frame2, 120, 1150, 6300, 850);
    option(2, Frame2, col2 - 120, 380, positive_dir_tag);
    option(3, Frame2, col3 - 120, 380, negative_dir_tag);

    // Limit switch: the direction follows the limit and only shows it.
    f = option_frames[1];
    // Check6 is checked and disabled below, because this trigger implies the limit switch.
    Check6 = checkbox(f, col1, row1, limit_switch_tag);
    option(8, f, col2, row1, positive_limit_tag);
    option(9, f, col3, row1, negative_limit_tag);
    label(f, col1, row2, search_dir_tag);
    // Options 11 and 10 only mirror the limit: option_clicked checks 11 for option 8 and 10 for
    // option 9.
    option(11, f, col2, row2, positive_dir_tag);
    option(10, f, col3, row2, negative_dir_tag);

    // Home switch.
    f = option_frames[2];
    Check3 = checkbox(f, col1, row1, home_switch_tag);
    option(12, f, col2, row1, "高电平/High Level");
    option(13, f, col3, row1, "低电平/Low Level");
    Check5 = checkbox(f, col1, row2, limit_switch_tag);
    option(15, f, col2, row2, positive_limit_tag);
    option(14, f, col3, row2, negative_limit_tag);
    label(f, col1, row3, search_dir_tag);
    option(16, f, col2, row3, positive_dir_tag);
    option(17, f, col3, row3, negative_dir_tag);

    // Special methods.
    f = option_frames[3];
    option(19, f, col1, row1, "使用当前位置/Use Current Position", 3000);
    option(18, f, col1, row2, "使用机械限位/Use Mechanical Limit", 3000);
    Frame10 = tagged(new QGroupBox(f), "机械限位配置/Configure Mechanical Limit");
    place(Frame10, col1, row3 - 100, 6150, 900);
    option(20, Frame10, 200, 280, "正方向/Positive");
    option(21, Frame10, 2000, 280, "负方向/Negative");
    Check7 = checkbox(Frame10, 200, 560, "使用反向后的索引信号/Use the Index Signal after reverse",
                      5800);

    // Each pair's first number is the positive button and starts checked; for example, {5, 4}
    // checks limit 5 over limit 4. {19, 18} starts on the current position, which is why Frame10
    // starts disabled.
    for (auto [p, n] : std::initializer_list<std::pair<int, int>>{{5, 4},
                                                                  {6, 7},
                                                                  {2, 3},
                                                                  {8, 9},
                                                                  {11, 10},
                                                                  {12, 13},
                                                                  {15, 14},
                                                                  {16, 17},
                                                                  {20, 21},
                                                                  {19, 18}})
        pair(p, n);
    // What the limit-switch and home-switch triggers imply: shown, not chosen.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{Check3, Check6}) check(b);
    // Options 10 and 11 are disabled because they follow options 8 and 9.
    for (QWidget* w : std::initializer_list<QWidget*>{Check3, Check6, Option[10], Option[11]})
        w->setEnabled(false);
    Frame10->setEnabled(false);

    Label2 = tagged(new QLabel(this), "实际原点模式/Actual Home Method");
    place(Label2, 3390, 2310, 1800, row_height);
    Label3 = new QLabel(this);
    place(Label3, 5250, 2310, 800, row_height);

    Image1 = new QLabel(this);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    place(Image1, 30, 2730, 6525, 3345);
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setReadOnly(true);
    place(RichTextBox1, 30, 6150, 9910, 2055);
}

void Homing2Window::build_parameters() {
    Label6 = tagged(new QLabel(this), "预设原点模式/Pre-Set Home Method");
    set_back_color(Label6, method_label_color);
    place(Label6, 6150, 2310, 2000, row_height);
    Text1 = new QLineEdit(this);
    place(Text1, 8250, 2310, 550, row_height);
    // The filter handles Enter and limits which characters can be typed; see eventFilter.
    Text1->installEventFilter(this);
    Command1 = tagged(new QPushButton(this), "写入/Write Down");
    place(Command1, 8910, 2280, 1000, row_height + 60);
    // An invalid entry gets the model's method text back, while a valid one stays as typed.
    connect(Command1, &QPushButton::clicked, this, [this] {
        const MethodEntry r = model_->write_down(Text1->text());
        if (!r.valid) Text1->setText(r.method_text);
    });

    struct Row {
        QLineEdit** box;
        int entry;
        int top;
        const char* tag;
    };
    // entry is the model's parameter number, the same number entry_of returns for the box.
    const Row rows[] = {{&Text3, 0, 2760, "原点偏移/Home Offset"},
                        {&Text2, 2, 3165, "原点折返速度/Home back speed"},
                        {&Text4, 3, 3555, "找原点速度/Home speed"},
                        {&Text5, 5, 3960, "找原点减速度/Home ACC"},
                        {&Text6, 6, 4350, "找原点电流/Home Current"}};
    for (const Row& r : rows) {
        auto* label = tagged(new QLabel(this), r.tag);
        set_back_color(label, param_label_color);
        place(label, 6630, r.top, 1590, row_height);
        *r.box = new QLineEdit(this);
        place(*r.box, 8250, r.top, 750, row_height);
        (*r.box)->installEventFilter(this);
        auto* unit = new QLabel(HomingPage::unit_label(r.entry), this);
        place(unit, 9090, r.top, 800, row_height);
        param_labels_.push_back(label);
        // Each box and unit keeps its designed left edge, so lay_out_parameters can shift it from
        // there.
        param_values_.emplace_back(*r.box, 8250);
        param_values_.emplace_back(unit, 9090);
    }

    Check4 = tagged(new QCheckBox(this), "上电自动找原点/Start Homing When Power on");
    place(Check4, 6630, 4725, 3200, row_height);
    connect(Check4, &QAbstractButton::clicked, this,
            [this](bool checked) { model_->power_on_homing_toggled(checked); });
    auto* label10 = tagged(new QLabel(this), "原点偏移模式/Home offset Method");
    set_back_color(label10, param_label_color);
    place(label10, 6630, 5055, 2800, row_height);
    Combo1 = new QComboBox(this);
    place(Combo1, 6600, 5400, 2820, row_height + 60);
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { model_->offset_method_chosen(i); });
    auto* label11 = tagged(new QLabel(this), "原点屏蔽区域/Home Blind");
    set_back_color(label11, param_label_color);
    place(label11, 6630, 5820, 1590, row_height);
    Combo2 = new QComboBox(this);
    place(Combo2, 8250, 5790, 1170, row_height + 60);
    // Of the rows below the table, only label11's row is shifted; Check4, label10 and Combo1 keep
    // their places.
    param_labels_.push_back(label11);
    param_values_.emplace_back(Combo2, 8250);
    connect(Combo2, &QComboBox::activated, this, [this](int i) { model_->blind_zone_chosen(i); });
}

void Homing2Window::lay_out_parameters() {
    // A label wider than its place grows to its text, and the boxes and units right of it move
    // over by as much; the window grows where they would leave it.
    int over = 0;
    // over is how far the widest label's text exceeds its 1590-twip place, never below 0; for
    // example, a hint 40 pixels too wide moves every value and unit 40 pixels right.
    for (const QLabel* l : param_labels_) over = std::max(over, l->sizeHint().width() - tw(1590));
    for (QLabel* l : param_labels_) l->resize(tw(1590) + over, l->height());
    int right = tw(9975);
    for (auto& [w, left] : param_values_) {
        w->move(tw(left) + over, w->y());
        // right tracks the furthest right edge plus a 60-twip margin, and is never less than the
        // designed width.
        right = std::max(right, w->geometry().right() + tw(60));
    }
    // The width can also come back down to the designed one when the texts get shorter.
    if (right != width()) {
        setFixedSize(right, height());
        frame_follows_window(this);
    }
}

void Homing2Window::change_my_language() {
    apply_lang_tags();
    lay_out_parameters();
    {
        const QSignalBlocker block(Combo1);
        const int index = Combo1->currentIndex();
        Combo1->clear();
        Combo1->addItems(HomingPage::offset_method_items());
        Combo1->setCurrentIndex(index);
    }
    // The method is recomposed, so Text1 and the help are fetched again after the change.
    Get_Home_Method();
}

void Homing2Window::Option1_Click(int index) {
    // Only the chosen trigger's frame is shown.
    for (int i = 0; i < 5; ++i) option_frames[static_cast<std::size_t>(i)]->setVisible(i == index);
    // Text1 takes a typed method only under the Disabled trigger; every other trigger composes the
    // method instead.
    Text1->setEnabled(index == 4);
    Get_Home_Method();
}

void Homing2Window::option_clicked(QAbstractButton* b) {
    HomingChoice c = read_choice();
    // Whether the search direction can be chosen depends on the limit-switch and home-switch
    // checks, as judged by index_dir_enabled.
    if (b == Check1 || b == Check2) {
        Frame2->setEnabled(index_dir_enabled(c));
    } else if (b == Option[4] || b == Option[5]) {
        // After follow_index_limit, c.index_dir picks the direction button to check without a
        // click: 2 for positive, 3 for negative, none for neither.
        follow_index_limit(c);
        if (c.index_dir != Side::none) check(Option[c.index_dir == Side::positive ? 2 : 3]);
    } else if (b == Option[8] || b == Option[9]) {
        // Limit 8 implies direction 11, and limit 9 implies direction 10.
        check(Option[b == Option[8] ? 11 : 10]);
    } else if (b == Option[18] || b == Option[19]) {
        // The mechanical-limit settings apply only with option 18.
        Frame10->setEnabled(b == Option[18]);
    }
    // Every click ends by recomposing from all the controls, not only the one clicked.
    Get_Home_Method();
}

HomingChoice Homing2Window::read_choice() const {
    HomingChoice c;
    // checkedId is -1 when no trigger is checked, and that is read as disabled.
    const int t = trigger_->checkedId();
    c.trigger = t < 0 ? HomingTrigger::disabled : static_cast<HomingTrigger>(t);
    c.index_with_limit_switch = Check1->isChecked();
    c.index_with_home_switch = Check2->isChecked();
    // side takes the positive button first; here 5 is the positive limit and 4 the negative, as
    // they are laid out.
    c.index_limit = side(Option[5], Option[4]);
    c.index_home_level = side(Option[6], Option[7]);
    c.index_dir = side(Option[2], Option[3]);
    c.limit = side(Option[8], Option[9]);
    c.home_with_limit_switch = Check5->isChecked();
    c.home_dir = side(Option[16], Option[17]);
    c.home_limit = side(Option[15], Option[14]);
    c.home_level = side(Option[12], Option[13]);
    c.special = Option[19]->isChecked()   ? SpecialMethod::current_position
                : Option[18]->isChecked() ? SpecialMethod::mechanical_limit
                                          : SpecialMethod::none;
    c.mech_dir = side(Option[20], Option[21]);
    c.index_after_reverse = Check7->isChecked();
    return c;
}

void Homing2Window::Get_Home_Method() {
    // The model composes the method from the whole choice stored here.
    model_->choice = read_choice();
    const MethodEntry r = model_->method_chosen();
    Text1->setText(r.method_text);
    show_help(r.help);
}

void Homing2Window::show_help(const HomingHelp& help) {
    // A help not marked as shown leaves both the picture and the text untouched.
    if (!help.shown) return;
    // An empty picture name clears the picture, but a description still replaces the text.
    if (help.picture.isEmpty()) {
        picture = QPixmap();
        Image1->clear();
    } else {
        QPixmap p;
        // A picture that cannot be read leaves picture and description as they were.
        if (!p.loadFromData(help.picture_data)) return;
        picture = p;
        Image1->setPixmap(picture);
    }
    // Without a description the old text stays.
    if (help.description) {
        QString text = *help.description;
        RichTextBox1->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void Homing2Window::Text1_Enter() {
    // The box always shows the model's answer, but the help changes only for a valid entry.
    const MethodEntry r = model_->method_typed(Text1->text());
    Text1->setText(r.method_text);
    if (r.valid) show_help(r.help);
}

// Maps a box to its parameter number, matching the rows table in build_parameters; any other box
// gives -1.
int Homing2Window::entry_of(const QLineEdit* box) const {
    if (box == Text3) return 0;
    if (box == Text2) return 2;
    if (box == Text4) return 3;
    if (box == Text5) return 5;
    if (box == Text6) return 6;
    return -1;
}

// Only a written value moves the focus to the help box.
void Homing2Window::param_enter(QLineEdit* box) {
    // Written: the focus leaves the box so that it shows polled values again.
    if (model_->param_enter(entry_of(box), box->text()) == ParamEntry::written)
        RichTextBox1->setFocus();
}

bool Homing2Window::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the line edits are filtered here; every other event goes to the base class.
    if (!box) return SetupWindow::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn) {
        // After the click that gave the focus, which would place the cursor.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        // Not consumed, so the box still takes the focus.
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (box == Text1)
            Text1_Enter();
        else
            param_enter(box);
        // Enter is consumed, so the box itself never sees it.
        return true;
    }
    // The key filters act on typed characters; editing and cursor keys pass.
    const QString typed = key->text();
    // Empty or non-printing text, such as that of the arrows, Backspace or Delete, passes to the
    // box.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    const bool accepted = box == Text1 ? HomingPage::method_key_accepted(typed.at(0))
                                       : HomingPage::param_key_accepted(typed.at(0), box->text());
    // Returning true swallows a rejected character; param_key_accepted also gets the box's current
    // text to judge it against.
    return !accepted;
}

}  // namespace tavro
