/*
 * Builds the set-up wizard window: geometry in twips, captions from bilingual LangTags, entries
 * kept at their defaults. The constructor creates every control, applies the Chinese captions,
 * records each word-wrapped label with its designed height, connects the method list and the help
 * check box, then calls Form_Load. Form_Load fills the pin grid and the default values, then calls
 * Check1_Click and Combo1_Click itself to bring the enabled states and the visible method frame
 * into line. When the user closes the parent frame, closed_ is set, and the next show reloads the
 * defaults.
 */
#include "info/ui/easy1_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

#include "info/info_texts.h"
#include "platform/lang_tag.h"
#include "platform/language.h"
#include "platform/lines_apart.h"

namespace tavro {
namespace {

// Places a control of the definition (twips) and gives it its LangTag.
template <typename W>
W* place(W* w, int left, int top, int width, int height, const char* tag = nullptr) {
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
    if (tag) set_tag(w, QString::fromUtf8(tag));
    return w;
}

QLabel* label(QWidget* p, int l, int t, int w, int h, const char* tag) {
    auto* lb = place(new QLabel(p), l, t, w, h, tag);
    // Heights above 300 twips (400, 500, 1050, 1500 here) turn on word wrap; 285-twip labels stay
    // one line. Only the wrapped labels are later recorded for the language step.
    lb->setWordWrap(h > 300);  // one line unless given the height of more
    return lb;
}

QLineEdit* text_box(QWidget* p, int l, int t, int w) {
    return place(new QLineEdit(p), l, t, w, 285);
}

QGroupBox* frame(QWidget* p, int l, int t, int w, int h, const char* tag) {
    return place(new QGroupBox(p), l, t, w, h, tag);
}

// All four method frames sit at this same spot and overlap; Combo1_Click shows only one of them.
constexpr int method_left = 210;
constexpr int method_top = 690;

}  // namespace

Easy1Window::Easy1Window(QWidget* parent) : InfoWindow("EASY1", parent) {
    setFixedSize(tw(7335), tw(8040));
    setWindowTitle("EASY Setup Wizard");

    QGroupBox* command =
        frame(this, 120, 60, 7095, 4500, "控制命令相关设置/Control Command related settings");
    label(command, 210, 300, 2400, 285, "请选择控制方式/Select Control Method");
    Combo1 = place(new QComboBox(command), 2700, 270, 1800, 300);
    Combo1->addItems({"Pulse", "Analog Speed", "Communication", "Position Table"});

    // The index into method_frames matches wizard_method_frame's results: 0 pulse, 1 analog, 2
    // communication, 3 table.
    QGroupBox* pulse = method_frames[0] =
        frame(command, method_left, method_top, 4605, 3555,
              "脉冲控制,工作模式配置为:-4/Pulse control,Operation mode:-4");
    label(pulse, 120, 300, 2500, 285, "请选择脉冲输入类型/Select the Pulse type");
    Combo2 = place(new QComboBox(pulse), 2700, 270, 1500, 300);
    Combo2->addItems({"CW/CCW", "PD", "A/B"});
    label(pulse, 120, 680, 2500, 285, "电子齿轮分子/Gear Numerator ");
    Text2 = text_box(pulse, 2700, 650, 1200);
    label(pulse, 120, 1040, 2500, 285, "电子齿轮分母/Gear Denominator");
    Text3 = text_box(pulse, 2700, 1010, 1200);
    label(pulse, 120, 1400, 1300, 285, "输入脉冲*/Pulse In*");
    auto* line = place(new QFrame(pulse), 1450, 1530, 800, 30);
    line->setFrameShape(QFrame::HLine);
    label(pulse, 2300, 1400, 1600, 285, "=目标位置/=Target Pos");
    Check1 = place(new QCheckBox(pulse), 120, 1760, 4300, 285,
                   "电子齿轮计算帮助/Gear factor calculation help");
    Option1 = place(new QRadioButton(pulse), 120, 2150, 300, 285);
    Text4 = text_box(pulse, 420, 2130, 900);
    label(pulse, 1400, 2090, 3100, 400,
          "脉冲个数对应电机旋转一圈/Pulse numbers correspond to 1 revolution of motor");
    Option2 = place(new QRadioButton(pulse), 120, 2620, 300, 285);
    label(pulse, 420, 2620, 2200, 285, "脉冲频率/Pulse Frequency");
    Text5 = text_box(pulse, 2700, 2600, 800);
    place(new QLabel("KHz", pulse), 3550, 2620, 600, 285);
    label(pulse, 420, 3050, 2500, 285, "对应电机转速/Correspond to Motor speed");
    Text6 = text_box(pulse, 2950, 3030, 800);
    place(new QLabel("rpm", pulse), 3800, 3050, 600, 285);

    QGroupBox* analog = method_frames[1] =
        frame(command, method_left, method_top, 4605, 3555,
              "模拟速度控制,工作模式配置为:-3/Analog speed control,Operation mode:-3");
    label(analog, 120, 300, 2500, 285, "请选择模拟量通道/Please select Analog channel");
    Combo3 = place(new QComboBox(analog), 2700, 270, 1500, 300);
    Combo3->addItems({"CW/CCW", "PD", "A/B"});
    label(analog, 120, 760, 4300, 500,
          "模拟量与转速对应关系为:/Analog voltage and speed(rpm) relation:");
    Text7 = text_box(analog, 120, 1300, 1200);
    place(new QLabel("rpm/V", analog), 1400, 1320, 800, 285);

    QGroupBox* comm = method_frames[2] =
        frame(command, method_left, method_top, 4605, 3555,
              "通信控制,工作模式配置为:0/Communication control,Operation mode:0");
    label(comm, 120, 300, 4300, 1500,
          "此方式下用户可通过驱动器提供的通信接口任意控制驱动器。/In this control method,user can "
          "control the driver by the communication interface which driver provide.");
    QGroupBox* table = method_frames[3] =
        frame(command, method_left, method_top, 4605, 3555,
              "位置表控制,工作模式配置为:1/Position table control,Operation mode:1");
    label(table, 120, 300, 4300, 1500,
          "此方式下用户须提前编辑位置表内容，再结合对应的IO功能对驱动器进行控制。/In this control "
          "method,user need to edit the position table first,and set the related IO functions.");

    label(command, 4900, 250, 2100, 1050,
          "此控制方式下IO功能默认定义如下/The default IO function according to the control "
          "method as follow:");
    // Twelve rows, which Form_Load names as seven inputs and five outputs.
    MSHFlexGrid1 = place(new QTableWidget(12, 2, command), 4900, 1350, 2100, 3000);
    MSHFlexGrid1->setObjectName("MSHFlexGrid1");
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QGroupBox* app = frame(this, 120, 4650, 7095, 2000, "应用相关设置/Application Settings");
    QGroupBox* load = frame(app, 120, 280, 2050, 1600, "负载类型/Load type");
    const char* load_tags[] = {"皮带/Belt", "丝杠/Ballscrew", "空载/Noload"};
    const char* app_tags[] = {"点到点/P2P", "CNC", "主从跟随/Master/Slave"};
    QGroupBox* kind = frame(app, 2270, 280, 2050, 1600, "应用类型/Application type");
    for (int i = 0; i < 3; ++i) {
        // Buttons in each group stack 400 twips apart: tops 300, 700 and 1100.
        load_type_[static_cast<std::size_t>(i)] =
            place(new QRadioButton(load), 120, 300 + 400 * i, 1850, 285, load_tags[i]);
        application_[static_cast<std::size_t>(i)] =
            place(new QRadioButton(kind), 120, 300 + 400 * i, 1850, 285, app_tags[i]);
    }
    QGroupBox* others = frame(app, 4420, 280, 2580, 1600, "其它/Others");
    others_[0] =
        place(new QCheckBox(others), 120, 300, 2400, 500, "去除限位开关功能/Remove limit function");
    others_[1] = place(new QCheckBox(others), 120, 850, 2400, 500,
                       "故障输出极性取反/Fault output pin polarity");

    label(this, 240, 6800, 1500, 285, "电机型号/Motor type");
    Text1 = text_box(this, 1800, 6770, 1500);
    label(this, 3500, 6800, 2400, 285, "电机位置分辨率/Motor position resolution");
    place(new QLabel("65536", this), 6000, 6800, 1000, 285);
    Command1 =
        place(new QPushButton(this), 2300, 7300, 2800, 420, "激活以上设置/Active all the settings");

    // The definition's captions are the Chinese halves of the Tags; one without "/" ("CNC") is
    // the caption in both languages, which the English step leaves as it stands.
    apply_lang_tags(this, 0);
    // The height recorded here is the one given by place, kept as the floor the language step
    // never shrinks below.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->wordWrap()) wrapped_.emplace_back(l, l->height());
    // Connected only after every method frame exists, because Combo1_Click moves and shows all
    // four.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Easy1Window::Combo1_Click);
    connect(Check1, &QCheckBox::toggled, this, &Easy1Window::Check1_Click);
    // Form_Load runs the handlers itself, so the initial state does not depend on signals firing.
    Form_Load();
}

void Easy1Window::change_my_language() {
    // For each wrapped label, shows its caption in the current language, then grows it to the
    // wrapped text's height for its width. Example: a 500-twip label whose English text needs more
    // lines gets taller, while shorter text keeps 500.
    for (const auto& [l, designed_height] : wrapped_) {
        // When the tag yields no caption for the language, the text stays but the height is still
        // refitted.
        if (const auto caption = control_caption(tag_of(l), cur_lang))
            show_lines_apart(l, *caption);
        l->resize(l->width(), std::max(designed_height, l->heightForWidth(l->width())));
    }
}

void Easy1Window::Form_Load() {
    MSHFlexGrid1->setHorizontalHeaderLabels({"Pin", "Function"});
    for (int r = 1; r <= 12; ++r) {
        // Rows 1 to 7 give Din1 to Din7; rows 8 to 12 give Dout1 to Dout5 through r - 7.
        const QString pin = r <= 7 ? "Din" + QString::number(r) : "Dout" + QString::number(r - 7);
        MSHFlexGrid1->setItem(r - 1, 0, new QTableWidgetItem(pin));
        MSHFlexGrid1->setItem(r - 1, 1, new QTableWidgetItem());
    }
    // The pin names whole, the functions in the rest of the grid's width.
    MSHFlexGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    MSHFlexGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Text1->clear();
    Text2->setText("1000");
    Text3->setText("1000");
    Text4->setText("10000");
    Text5->setText("200");
    Text6->setText("3000");
    Text7->clear();
    Option1->setChecked(true);
    load_type_[1]->setChecked(true);
    application_[0]->setChecked(true);
    for (QCheckBox* c : others_) c->setChecked(false);
    Check1->setChecked(true);
    // toggled fires only on a change, so the explicit call sets the enabled states even when
    // Check1 was already checked.
    Check1_Click();
    // Index 1 selects "PD".
    Combo2->setCurrentIndex(1);
    Combo3->setCurrentIndex(0);
    Combo1->setCurrentIndex(0);
    // As with Check1, setCurrentIndex(0) emits nothing when the index is already 0, so the frame
    // is chosen explicitly; when it did change, the handler runs twice to the same result.
    Combo1_Click();
}

void Easy1Window::Combo1_Click() {
    const int shown = wizard_method_frame(Combo1->currentIndex());
    for (int i = 0; i < 4; ++i) {
        QGroupBox* f = method_frames[static_cast<std::size_t>(i)];
        // The shown frame is moved back to the common spot before it is made visible.
        if (i == shown) f->move(tw(method_left), tw(method_top));
        f->setVisible(i == shown);
    }
}

void Easy1Window::Check1_Click() {
    const bool help = Check1->isChecked();
    Text2->setEnabled(!help);
    Text3->setEnabled(!help);
    // With help on, the gear numerator and denominator are locked and the revolution, frequency
    // and speed boxes open; with help off it is the reverse. The radio buttons are left as they
    // are.
    for (QLineEdit* t : {Text4, Text5, Text6}) t->setEnabled(help);
}

bool Easy1Window::eventFilter(QObject* watched, QEvent* event) {
    // A close of the frame by the user: what was entered is given up.
    if (watched == parentWidget() && event->type() == QEvent::Close) closed_ = true;
    return InfoWindow::eventFilter(watched, event);
}

void Easy1Window::showEvent(QShowEvent* e) {
    // The parent frame is only known once shown, so the close watch is installed here.
    if (parentWidget()) parentWidget()->installEventFilter(this);
    // The defaults are reloaded before the base show, so the window appears already reset. A hide
    // by other means keeps the entries.
    if (closed_) {
        closed_ = false;
        Form_Load();
    }
    InfoWindow::showEvent(e);
}

}  // namespace tavro
