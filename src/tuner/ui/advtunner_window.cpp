/*
 * Builds the tuner window from numbered controls (Text, Label, Check, Command, Combo), kept in
 * maps by number and placed in twips converted to pixels. Clicks go to TunerModel and
 * LoopSimulation; the model's changed and analysed signals run refresh_view, which syncs buttons,
 * status and load factor with the model and repaints the plot. On each paint the plot's scene
 * callback gathers the curve boxes' ticks and palette colours into TunerPlotInputs. Captions come
 * from each control's "Tag" property, whose two '/'-separated halves are picked by cur_lang, and
 * key filters limit what the text boxes accept.
 */
#include "tuner/ui/advtunner_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "platform/language.h"
#include "platform/tab_rows.h"
#include "tuner/bode_plot.h"
#include "tuner/loop_simulation.h"
#include "tuner/tuner_inputs.h"
#include "tuner/tuner_model.h"
#include "tuner/tuner_plot.h"
#include "tuner/ui/bode_plot_widget.h"

namespace tavro {
namespace {

// The window's fixed size, 13020 x 8625 twips.
constexpr int window_width_twips = 13020;
constexpr int window_height_twips = 8625;
// Used as the dialog's filter; Save also appends .bode when the typed name has no suffix.
const char* const bode_filter = "bode (*.bode)";
// Six filter tabs do not fit one row of the tab control's width: two rows of three.
constexpr int filter_tabs_per_row = 3;
// The number of each curve's box (Check3 ...), in the curves' drawing order.
constexpr std::array<int, bode_curve_count> curve_box_numbers{3,  4,  5,  7,  8,  9,
                                                              10, 11, 12, 13, 14, 6};

// Rounds twips to the nearest pixel: if twips_per_pixel were 15, 8 twips give 0.53 + 0.5, cut to
// 1, and 7 give 0.
QRect px(QRect twips) {
    const auto p = [](int v) { return static_cast<int>(v / twips_per_pixel + 0.5); };
    return {p(twips.x()), p(twips.y()), p(twips.width()), p(twips.height())};
}

// Looks a control up by its number; a number never placed gives null.
template <class W>
W* control(const std::map<int, W*>& controls, int n) {
    const auto it = controls.find(n);
    return it == controls.end() ? nullptr : it->second;
}

// A control of the window named by its kind and number, placed in twips and listed.
template <class W>
W* place(std::map<int, W*>& controls, const char* kind, int n, QWidget* parent, QRect twips) {
    // The parent owns the widget; the object name joins kind and number, e.g. Text and 3 give
    // Text3, and a repeated number replaces the map entry while the older widget stays on its
    // parent.
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(kind) + QString::number(n));
    w->setGeometry(px(twips));
    controls[n] = w;
    return w;
}

// Takes the Tag up to its first backslash and splits it at '/': language 0 takes the first half,
// any other the second, so "启动/Start" gives Start, and a tag without '/' gives an empty caption
// outside language 0.
QString tag_half(const QObject* o) {
    return o->property("Tag")
        .toString()
        .section('\\', 0, 0)
        .split('/')
        .value(cur_lang == 0 ? 0 : 1);
}

// The KeyPress of a text box: keeps or drops the typed character. Keys that type nothing (arrows,
// Delete, Tab) are not key presses of the box and pass.
class TunerKeyFilter : public QObject {
  public:
    // Parented to its box, the filter is deleted with it.
    TunerKeyFilter(TunerKeyKind kind, QLineEdit* box) : QObject(box), kind_(kind), box_(box) {}

  protected:
    // Returning true swallows the key; only the typed text's first character is judged, against
    // the box's whole text before the key. Ctrl+Backspace becomes 127, plain Backspace 8.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        QChar code;
        if (k->key() == Qt::Key_Backspace)
            code = QChar(k->modifiers() & Qt::ControlModifier ? 127 : 8);
        else if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab ||
                 k->key() == Qt::Key_Backtab || k->text().isEmpty())
            return false;
        else
            code = k->text().at(0);
        return !tuner_key_accepted(kind_, code, box_->text());
    }

  private:
    TunerKeyKind kind_;
    QLineEdit* box_;
};

}  // namespace

// Built once and indexed by tab minus one; each entry holds the numbers under which
// build_filter_tabs places that tab's list, Apply box, labels and texts, and by which every later
// lookup finds them.
const std::array<ADVtunnerWindow::FilterTab, filter_tab_count>& ADVtunnerWindow::filter_tabs() {
    static const std::array<FilterTab, filter_tab_count> tabs{{
        {3, 17, {16, 17, 18, 19}, {13, 14, 15, 16}},
        {4, 18, {20, 21, 22, 23}, {17, 18, 19, 20}},
        {1, 2, {6, 7, 8, 9}, {5, 6, 7, 8}},
        {5, 19, {24, 25, 26, 27}, {21, 22, 23, 24}},
        {6, 20, {28, 29, 30, 31}, {25, 26, 27, 28}},
        {7, 21, {32, 33, 34, 35}, {29, 30, 31, 32}},
    }};
    return tabs;
}

ADVtunnerWindow::ADVtunnerWindow(TunerModel& model, LoopSimulation& simulation, QWidget* parent)
    : WorkspaceWidget("ADVtunner", parent), model_(model), simulation_(simulation) {
    setProperty("Tag", QString::fromUtf8("整定器/Advanced Tuner"));
    // A first size from the window's twips; it is widened to cover the children once they exist.
    setFixedSize(px({0, 0, window_width_twips, window_height_twips}).size());

    Picture1 = new BodePlotWidget(this);
    Picture1->setGeometry(px({0, 0, 13000, 6120}));
    // Runs on each repaint, so ticks, colours, ruler, plot switches and the model's data are read
    // fresh; a curve's colour is its box's Window palette colour.
    Picture1->scene = [this](double W, double H) {
        TunerPlotInputs in;
        in.measured = &model_.curves();
        in.simulated = &simulation_.curves();
        // Load and Save are disabled exactly while the sweep activity runs, so their state tells
        // whether a sweep is running.
        in.sweep_running = !model_.load_save_enabled();
        for (int k = 0; k < bode_curve_count; ++k) {
            const QCheckBox* box = checks_.at(curve_box_numbers[static_cast<std::size_t>(k)]);
            in.ticked[k] = box->isChecked();
            in.colors[k] = box->palette().color(QPalette::Window);
        }
        BodeView view;
        view.W = W;
        view.H = H;
        view.db_per_quarter = db_per_quarter_;
        view.gain_plot = Check(15)->isChecked();
        view.phase_plot = Check(16)->isChecked();
        return tavro::draw_tunner_screen(view, tuner_bode_curves(in));
    };
    connect(Picture1, &BodePlotWidget::mouse_moved, this, [this](double x, double y) {
        Label(15)->setText(bode_frequency_readout(x, Picture1->W()));
        Label(37)->setText(bode_value_readout(y, db_per_quarter_, Picture1->H()));
    });

    build_frame1();
    build_filter_tabs();
    build_gains();
    build_frame2();
    // The lowest frames, rounded to pixels, end a pixel below the window's height: it covers them.
    setFixedSize(rect().united(childrenRect()).size());

    // Start values: the gain ruler and every filter list on their first entries.
    change_meform_language();
    // change_meform_language had to run first: the lists are empty until it fills them.
    Combo(2)->setCurrentIndex(0);
    for (const FilterTab& t : filter_tabs()) Combo(t.combo)->setCurrentIndex(0);
    // The lists were filled with signals blocked and their first entry became current silently, so
    // nothing has called set_filter_fields yet; this loop does it for each tab.
    for (int tab = 1; tab <= filter_tab_count; ++tab) set_filter_fields(tab);

    // Both model signals lead to a full refresh; settings_loaded only refills the four setting
    // boxes.
    connect(&model_, &TunerModel::changed, this, &ADVtunnerWindow::refresh_view);
    connect(&model_, &TunerModel::analysed, this, &ADVtunnerWindow::refresh_view);
    connect(&model_, &TunerModel::settings_loaded, this, &ADVtunnerWindow::show_settings);
    // Sets every tagged caption, which had none so far, and runs change_meform_language again.
    change_my_language();
    refresh_view();
}

// Text12, the read-only load factor, gets no key filter; Text1 to Text4, the sweep settings, take
// whole numbers, and every higher number signed decimals, e.g. Text10 (Kvp).
QLineEdit* ADVtunnerWindow::add_text(int n, QWidget* parent, QRect twips, const QString& text) {
    auto* t = place(texts_, "Text", n, parent, twips);
    t->setText(text);
    if (n != 12) {
        const TunerKeyKind kind =
            n <= 4 ? TunerKeyKind::whole_number : TunerKeyKind::signed_decimal;
        t->installEventFilter(new TunerKeyFilter(kind, t));
    }
    return t;
}

QLabel* ADVtunnerWindow::add_label(int n, QWidget* parent, QRect twips,
                                   const QString& tag_or_caption, bool tagged) {
    auto* l = place(labels_, "Label", n, parent, twips);
    // A tagged label's caption arrives with change_my_language; an untagged one keeps the given
    // text and is not touched by change_my_language.
    if (tagged)
        l->setProperty("Tag", tag_or_caption);
    else
        l->setText(tag_or_caption);
    return l;
}

QCheckBox* ADVtunnerWindow::add_check(int n, QWidget* parent, QRect twips, const QString& tag) {
    auto* c = place(checks_, "Check", n, parent, twips);
    // The box shows no text until change_my_language reads the tag.
    c->setProperty("Tag", tag);
    return c;
}

QPushButton* ADVtunnerWindow::add_command(int n, QWidget* parent, QRect twips, const QString& tag) {
    auto* b = place(commands_, "Command", n, parent, twips);
    b->setProperty("Tag", tag);
    return b;
}

void ADVtunnerWindow::build_frame1() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(px({30, 6180, 2745, 2440}));
    Frame1->setProperty("Tag", QString::fromUtf8("设置/Settings"));
    const SweepTexts start = sweep_default_texts();
    add_label(4, Frame1, {90, 270, 1455, 255}, QString::fromUtf8("激励电流幅值/Stimulate Current"),
              true);
    add_text(1, Frame1, {1620, 210, 855, 315}, start.current);
    add_label(1, Frame1, {150, 600, 435, 195}, QString::fromUtf8("开始/From"), true);
    add_label(2, Frame1, {930, 600, 435, 195}, QString::fromUtf8("结束/To"), true);
    add_label(3, Frame1, {1710, 600, 435, 195}, QString::fromUtf8("步长/Step"), true);
    add_text(2, Frame1, {90, 900, 675, 270}, start.start_hz);
    add_text(3, Frame1, {870, 900, 675, 270}, start.stop_hz);
    add_text(4, Frame1, {1650, 900, 675, 270}, start.step_hz);
    add_label(5, Frame1, {2370, 930, 255, 225}, QStringLiteral("Hz"), false);
    add_command(1, Frame1, {60, 1290, 1485, 465}, QString::fromUtf8("启动/Start"));
    add_check(1, Frame1, {1650, 1230, 885, 315}, QString::fromUtf8("解锁/Unlock"));
    add_label(36, Frame1, {1650, 1590, 915, 225}, model_.status_text(), false);
    add_command(2, Frame1, {60, 1890, 1100, 435}, QString::fromUtf8("加载/Load"));
    add_command(3, Frame1, {1350, 1890, 1100, 435}, QString::fromUtf8("保存/Save"));
    // Start stays disabled until a confirmed Unlock.
    Command(1)->setEnabled(false);

    // setChecked does not emit clicked, so refresh_view setting the box does not call back into
    // the model.
    connect(Check(1), &QCheckBox::clicked, this, [this](bool on) { model_.unlock_toggled(on); });
    connect(Command(1), &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command(2), &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command(3), &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void ADVtunnerWindow::build_filter_tabs() {
    // Each page is parented when addTab takes it; its labels start empty and get captions from
    // set_filter_fields, which a change of the tab's type list also calls for that tab.
    filter_tab_rows = new TabRows(filter_tabs_per_row, this);
    filter_tab_rows->setGeometry(px({2850, 6180, 3090, 2460}));
    SSTab1 = filter_tab_rows->tabs();
    SSTab1->setObjectName("SSTab1");
    // Inside a tab: the type list on top, fields 1 and 2 above fields 3 and 4, Apply at the bottom,
    // packed to the room the two rows of tabs leave.
    const std::array<QRect, 4> label_at{QRect{90, 345, 1380, 225}, QRect{1530, 345, 1380, 225},
                                        QRect{90, 870, 1380, 225}, QRect{1530, 870, 1380, 225}};
    const std::array<QRect, 4> text_at{QRect{90, 570, 1380, 285}, QRect{1530, 570, 1380, 285},
                                       QRect{90, 1095, 1380, 285}, QRect{1530, 1095, 1380, 285}};
    for (int tab = 1; tab <= filter_tab_count; ++tab) {
        const FilterTab& t = filter_tabs()[static_cast<std::size_t>(tab - 1)];
        auto* page = new QWidget;
        auto* combo = place(combos_, "Combo", t.combo, page, {90, 30, 2820, 315});
        for (std::size_t j = 0; j < 4; ++j) {
            add_label(t.labels[j], page, label_at[j], {}, false);
            add_text(t.texts[j], page, text_at[j]);
        }
        add_check(t.apply, page, {90, 1395, 1380, 255}, QString::fromUtf8("使用/Apply"));
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, tab] { set_filter_fields(tab); });
        filter_tab_rows->addTab(page, filter_tab_caption(tab));
    }
}

void ADVtunnerWindow::build_gains() {
    add_label(13, this, {6060, 6210, 1185, 255}, QString::fromUtf8("惯量系数/Load Factor"), true);
    // Read-only, filled with the model's load factor by refresh_view.
    add_text(12, this, {6060, 6480, 1200, 285})->setReadOnly(true);
    add_label(10, this, {6060, 6900, 405, 255}, QStringLiteral("Kpp"), false);
    add_text(9, this, {6540, 6870, 705, 285}, QStringLiteral("1"));
    add_label(11, this, {6060, 7290, 405, 255}, QStringLiteral("Kvp"), false);
    add_text(10, this, {6540, 7260, 705, 285}, QStringLiteral("100"));
    add_label(12, this, {6060, 7680, 405, 255}, QStringLiteral("Kvi"), false);
    add_text(11, this, {6540, 7650, 705, 285}, QStringLiteral("0.1"));
    add_command(4, this, {6060, 8010, 1200, 615}, QString::fromUtf8("仿真/Simulation"));
    connect(Command(4), &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void ADVtunnerWindow::build_frame2() {
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(px({7380, 6180, 5595, 2460}));
    Frame2->setProperty("Tag", QString::fromUtf8("显示/Display"));
    // The curve boxes in three columns of four, in drawing order; their back colours are the
    // curves' colours.
    const std::array<const char*, bode_curve_count> tags{"电机与负载/Motor and Load",
                                                         "速度开环仿真/VLoop Open SIM",
                                                         "速度闭环仿真/VLoop Close SIM",
                                                         "位置开环仿真/PLoop Open SIM",
                                                         "位置闭环仿真/PLoop Close SIM",
                                                         "滤波器1/Filter1",
                                                         "滤波器2/Filter2",
                                                         "滤波器3/Filter3",
                                                         "滤波器4/Filter4",
                                                         "滤波器5/Filter5",
                                                         "滤波器6/Filter6",
                                                         "电流闭环/Cur Loop Close"};
    for (int k = 0; k < bode_curve_count; ++k) {
        const int n = curve_box_numbers[static_cast<std::size_t>(k)];
        // Columns of four boxes: k = 5 gives column 1, row 1, at 1920, 600 twips.
        const QRect at{90 + (k / 4) * 1830, 270 + (k % 4) * 330, 1740, 300};
        QCheckBox* box = add_check(n, Frame2, at, QString::fromUtf8(tags[k]));
        // The Filter6 box takes the style's Highlight colour in place of the table's, and the plot
        // draws that curve in it since it reads the box palette.
        const QColor color = k == static_cast<int>(BodeCurveId::filter6)
                                 ? box->palette().color(QPalette::Highlight)
                                 : bode_curve_colors()[k];
        // The palette is what the plot reads and what the box is filled with; no style sheet,
        // which would keep the box from taking the window's font.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, color);
        // Caption text turns white on backgrounds darker than mid gray (gray below 128), black
        // otherwise.
        pal.setColor(QPalette::WindowText, qGray(color.rgb()) < 128 ? Qt::white : Qt::black);
        box->setPalette(pal);
        box->setBackgroundRole(QPalette::Window);  // a button fills with its Button role else
        box->setAutoFillBackground(true);
    }
    // Only the motor and load curve is ticked at first.
    Check(3)->setChecked(true);
    add_check(15, Frame2, {90, 1620, 1500, 300}, QString::fromUtf8("增益图/Gain Plot"))
        ->setChecked(true);
    add_check(16, Frame2, {1680, 1620, 1500, 300}, QString::fromUtf8("相位图/Phase Plot"))
        ->setChecked(true);
    add_label(14, Frame2, {3300, 1650, 1000, 255}, QString::fromUtf8("增益尺/Gain Ruler"), true);
    // The ruler's item index is turned into dB per quarter by bode_db_per_quarter when it changes.
    auto* ruler = place(combos_, "Combo", 2, Frame2, {4320, 1605, 1140, 315});
    ruler->addItems({QStringLiteral("20dB"), QStringLiteral("40dB")});
    add_label(15, Frame2, {90, 2010, 2400, 255}, QStringLiteral("1 Hz"), false);
    add_label(37, Frame2, {2580, 2010, 2400, 255}, QString::fromUtf8("0°"), false);

    // The plot switches only need a repaint; the scene reads them itself.
    connect(Check(15), &QCheckBox::clicked, this, &ADVtunnerWindow::draw_tunner_screen);
    connect(Check(16), &QCheckBox::clicked, this, &ADVtunnerWindow::draw_tunner_screen);
    connect(ruler, &QComboBox::currentIndexChanged, this, [this](int item) {
        db_per_quarter_ = bode_db_per_quarter(item);
        draw_tunner_screen();
    });
}

QLineEdit* ADVtunnerWindow::Text(int n) const {
    return control(texts_, n);
}
QCheckBox* ADVtunnerWindow::Check(int n) const {
    return control(checks_, n);
}
QComboBox* ADVtunnerWindow::Combo(int n) const {
    return control(combos_, n);
}
QLabel* ADVtunnerWindow::Label(int n) const {
    return control(labels_, n);
}
QPushButton* ADVtunnerWindow::Command(int n) const {
    return control(commands_, n);
}

void ADVtunnerWindow::set_filter_fields(int tab) {
    const FilterTab& t = filter_tabs()[static_cast<std::size_t>(tab - 1)];
    // The list index plus one is the filter kind, so the first entry is kind 1; an empty list
    // (index -1) gives 0.
    const int kind = Combo(t.combo)->currentIndex() + 1;
    const std::array<FilterField, 4> fields =
        tavro::set_filter_fields(static_cast<std::uint8_t>(kind));
    for (std::size_t j = 0; j < 4; ++j) {
        Label(t.labels[j])->setText(QString::fromUtf8(fields[j].caption));
        // Disabled fields keep whatever they hold.
        Text(t.texts[j])->setEnabled(fields[j].enabled);
    }
}

void ADVtunnerWindow::draw_tunner_screen() {
    // update only schedules a repaint; the scene callback builds the curves then.
    Picture1->update();
}

void ADVtunnerWindow::refresh_view() {
    {
        // Signals are blocked so syncing the box from the model does not reach any handler.
        const QSignalBlocker block(Check(1));
        Check(1)->setChecked(model_.unlocked());
    }
    Command(1)->setEnabled(model_.start_enabled());
    Command(2)->setEnabled(model_.load_save_enabled());
    Command(3)->setEnabled(model_.load_save_enabled());
    Label(36)->setText(model_.status_text());
    Text(12)->setText(model_.load_factor_text());
    draw_tunner_screen();
}

void ADVtunnerWindow::show_settings() {
    // Runs on settings_loaded after a Load; the values are the loaded data's, written as
    // QString::number prints them.
    const SweepTexts s = model_.settings_texts();
    Text(1)->setText(s.current);
    Text(2)->setText(s.start_hz);
    Text(3)->setText(s.stop_hz);
    Text(4)->setText(s.step_hz);
}

void ADVtunnerWindow::Command1_Click() {
    // The texts go as typed; the model checks them and refuses with a message.
    model_.start_sweep({Text(1)->text(), Text(2)->text(), Text(3)->text(), Text(4)->text()});
}

QString ADVtunnerWindow::file_dialog(bool save) {
    // A set CommonDialog1 replaces the dialog, so a caller can supply the path without one.
    if (CommonDialog1) return CommonDialog1(save);
    QFileDialog dialog(this, QString(), QString(), QString::fromLatin1(bode_filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setDefaultSuffix(QStringLiteral("bode"));
    // Cancel gives an empty path, which load_bode and save_bode ignore.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

void ADVtunnerWindow::Command2_Click() {
    // Repeats the model's own refusal while a sweep runs, so no dialog opens then.
    if (!model_.load_save_enabled()) return;
    model_.load_bode(file_dialog(false));
}

void ADVtunnerWindow::Command3_Click() {
    if (!model_.load_save_enabled()) return;
    model_.save_bode(file_dialog(true));
}

void ADVtunnerWindow::Command4_Click() {
    std::array<FilterTabTexts, filter_tab_count> tabs;
    // Collects each tab's list index, Apply tick and four field texts in tab order.
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        const FilterTab& t = filter_tabs()[k];
        tabs[k].list_index = Combo(t.combo)->currentIndex();
        tabs[k].apply = Check(t.apply)->isChecked();
        for (std::size_t j = 0; j < 4; ++j) tabs[k].fields[j] = Text(t.texts[j])->text();
    }
    // The gains go as Kvp, Kvi, Kpp (Text10, Text11, Text9); the stimulus current comes from the
    // held data, and the model's curves are passed for the simulation to fill. Only a true result
    // repaints.
    if (simulation_.run_simulation(tabs, Text(10)->text(), Text(11)->text(), Text(9)->text(),
                                   model_.data().mag_current, model_.curves()))
        draw_tunner_screen();
}

void ADVtunnerWindow::change_my_language() {
    // The window title is this widget's own tag half.
    setWindowTitle(tag_half(this));
    for (QObject* o : findChildren<QObject*>()) {
        if (!o->property("Tag").isValid()) continue;
        const QString caption = tag_half(o);
        // Check boxes and push buttons are both QAbstractButton, so one branch captions them.
        if (auto* l = qobject_cast<QLabel*>(o))
            l->setText(caption);
        else if (auto* b = qobject_cast<QAbstractButton*>(o))
            b->setText(caption);
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            g->setTitle(caption);
    }
    // Texts not taken from tags (status, tooltip, tab captions, list entries) follow here.
    change_meform_language();
}

void ADVtunnerWindow::change_meform_language() {
    Label(36)->setText(model_.status_text());
    // What Simulation does with gains it cannot use.
    Text(10)->setToolTip(lang_text(
        QString::fromUtf8("Kvp不大于0时按1仿真；Kvp为0时无积分项(fi = 0)。"),
        QStringLiteral("A Kvp of 0 or below is simulated as 1; with Kvp 0 there is no integral "
                       "part (fi = 0).")));
    for (int tab = 1; tab <= filter_tab_count; ++tab)
        filter_tab_rows->setTabText(tab - 1, filter_tab_caption(tab));
    const QStringList entries = filter_type_entries();
    for (const FilterTab& t : filter_tabs()) {
        QComboBox* list = Combo(t.combo);
        const QSignalBlocker block(list);
        for (int i = 0; i < entries.size(); ++i) {
            // Existing entries are renamed in place so each list keeps its current choice; with
            // signals blocked, filling a list does not call set_filter_fields.
            if (i < list->count())
                list->setItemText(i, entries[i]);
            else
                list->addItem(entries[i]);
        }
    }
    QComboBox* last = Combo(7);
    const QSignalBlocker block(last);
    // Only Combo(7) has the sixth entry, added on the first call and renamed afterwards.
    if (last->count() < 6)
        last->addItem(moving_average_entry());
    else
        last->setItemText(5, moving_average_entry());
}

}  // namespace tavro
