#include "shell/mdi_form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWindow>

#include "dictionary/dictionary.h"
#include "link/ui/form1_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"
#include "shell/edition_pictures.h"
#include "shell/hiding_sub_window.h"
#include "shell/placeholder_window.h"
#include "shell/toolbar_icons.h"

namespace tavro {
namespace {

QString link_picture_key(LinkPicture p) {
    switch (p) {
        case LinkPicture::CommOKpic:
            return "CommOKpic";
        case LinkPicture::Commerrorpic:
            return "Commerrorpic";
        default:
            return "Commpic";
    }
}

QString error_picture_key(ErrorPicture p) {
    switch (p) {
        case ErrorPicture::errorred:
            return "errorred";
        case ErrorPicture::errorgreen:
            return "errorgreen";
        default:
            return "errorgray";
    }
}

// The windows whose own Parts come later, with their LangTags. Two backslashes mark a window
// whose grid is no plain page.
struct OtherWindow {
    const char* name;
    const char* tag;
    bool top_level;
};
const OtherWindow other_windows[] = {
    {"DigitalIO", "数字IO设置/Digital IO Functions", false},
    {"Download", "固件下载/Load Firmware", false},
    {"Errors", "故障显示/Error Display", false},
    {"InitSave", "初始化 保存 重启/Init Save Reboot", false},
    {"ObjectDictionay", "对象字典/Object Dictionary", false},
    {"Scope", "示波器/Scope", false},
    {"imexport", "读写驱动器配置/Transfer Settings", false},
    {"PosFlow", "位置表模式/Position Table Mode\\\\", false},
    {"Homing2", "原点定义/Homing Definition\\\\", false},
    {"About", "关于/About", false},
    {"ErrorHistory", "历史故障/Error History", false},
    {"RS485", "RS485配置/RS485 Set\\\\", false},
    {"ADVtunner", "整定器/Advanced Tuner", false},
    {"EASY1", "快速设置/Fast Setup", false},
    {"Motorcodes", "更多电机/More Motors", true},
    {"modbus", "ModBus列表/ModBus List", true},
};

// A CJK font that renders the Chinese texts ("宋体" on the systems the program was made for).
bool cjk_font_present() {
    for (const QString& family : QFontDatabase::families()) {
        if (family == QString::fromUtf8("宋体") || family == QLatin1String("SimSun") ||
            family.contains(QLatin1String("CJK")) || family.contains(QLatin1String("WenQuanYi")))
            return true;
    }
    return false;
}

}  // namespace

MDIForm1::MDIForm1(std::unique_ptr<SerialPort> port, QWidget* parent)
    : QMainWindow(parent),
      MSComm1(std::move(port)),
      link(MSComm1.get()),
      scheduler(link, state, live),
      comm(link, state, live, scheduler),
      page_polling(link, state, grid_forms),
      page_writer(link, [this] { return comm.link_closed(); }) {
    setObjectName("MDIForm1");
    locale_is_2052 = [] {
        const QLocale l = QLocale::system();
        return l.language() == QLocale::Chinese && l.territory() == QLocale::China;
    };
    chinese_font_installed = cjk_font_present;
    // "宋体" and "Tahoma" are the interface's fonts; use what this system has in their place.
    QFont::insertSubstitutions(
        QString::fromUtf8("宋体"),
        {"SimSun", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans", "Noto Sans"});

    mdi = new QMdiArea(this);
    setCentralWidget(mdi);
    mdi->viewport()->installEventFilter(this);
    build_toolbar();
    build_menus();

    Form1 = new Form1Window(comm);
    form1_sub = new HidingSubWindow;
    form1_sub->setWidget(Form1);
    form1_sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    mdi->addSubWindow(form1_sub);
    form1_sub->hide();
    all_forms.add({"Form1", Form1, form1_sub,
                   [this](std::uint8_t i) { Form1->setProperty("meindex", i); },
                   [this](bool on) { Form1->setProperty("must_fresh", on); }});

    create_page_windows();
    create_other_windows();

    comm.set_host(this);
    scheduler.set_host(this);
    connect(&live, &LiveStatus::toolbar_changed, this, &MDIForm1::show_toolbar_pictures);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MDIForm1::focus_window_changed);
    // Timer2: the minimised child windows are lined up once a second.
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &MDIForm1::arrange_icons);
}

MDIForm1::~MDIForm1() {
    scheduler.set_timer_enabled(false);
    if (MSComm1 && MSComm1->is_open()) MSComm1->close();
    // The child windows go before this object does: nothing may reach them on the way.
    mdi->disconnect(this);
    page_windows.clear();
    for (PlaceholderWindow* p : placeholders_)
        if (p->isWindow()) delete p;
    placeholders_.clear();
}

QMdiSubWindow* MDIForm1::add_child(QWidget* w) {
    auto* sub = new HidingSubWindow;
    sub->setWidget(w);
    sub->setWindowTitle(w->windowTitle());
    mdi->addSubWindow(sub);
    sub->hide();
    return sub;
}

void MDIForm1::create_page_windows() {
    pages.register_in(grid_forms);
    scheduler.set_page(&page_polling);
    for (const PageInfo& info : page_catalog()) {
        if (!info.own_window) continue;
        ParamPage* page = pages.page(info.name);
        auto* w = new ParamPageWindow(*page, page_writer);
        add_child(w);
        page_windows.push_back(w);
        all_forms.add({info.name, w, static_cast<QMdiSubWindow*>(w->parentWidget()),
                       [page](std::uint8_t i) { page->meindex = i; },
                       [page](bool on) { page->set_must_fresh(on); }});
    }
    connect(mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        for (ParamPageWindow* w : page_windows)
            if (w->parentWidget() != active) w->Form_Deactivate();
    });
}

void MDIForm1::create_other_windows() {
    for (const OtherWindow& o : other_windows) {
        auto* w = new PlaceholderWindow(o.name, QString::fromUtf8(o.tag));
        placeholders_.push_back(w);
        QMdiSubWindow* sub = nullptr;
        if (o.top_level) {
            w->setParent(nullptr, Qt::Window);
            w->setAttribute(Qt::WA_QuitOnClose, false);
        } else {
            sub = add_child(w);
        }
        // A polled grid without a window of its own yet (fault history, download) is polled
        // while this window is shown.
        ParamPage* page = pages.page(o.name);
        if (page) {
            QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
            page->visible_query = [frame] { return frame->isVisible(); };
        }
        all_forms.add({o.name, w, sub,
                       [w, page](std::uint8_t i) {
                           w->meindex = i;
                           if (page) page->meindex = i;
                       },
                       [w, page](bool on) {
                           w->must_fresh = on;
                           if (page) page->set_must_fresh(on);
                       }});
    }
}

PlaceholderWindow* MDIForm1::placeholder(const QString& name) const {
    for (PlaceholderWindow* p : placeholders_)
        if (p->objectName() == name) return p;
    return nullptr;
}

ParamPageWindow* MDIForm1::page_window(const QString& name) const {
    for (ParamPageWindow* w : page_windows)
        if (w->page().Name() == name) return w;
    return nullptr;
}

bool MDIForm1::MDIForm_Load() {
    state.Comm_Over_Time_Cnts = 350;
    // The identity, monitor and scope lists are constants of the background cycle.
    fix_edition();
    if (!open_dat()) return false;
    if (!pages.load_page_grids(sys_folder(), od_dictionary())) return false;
    // The digital I/O window cannot be built without its function list.
    {
        const ProgramFile f =
            read_program_file(sys_folder() + "/DigitIOSettings.ini", max_text_file_bytes);
        if (f.ok() && f.data.isEmpty()) return false;  // an empty list ends the program quietly
        if (!f.ok() || f.data.left(f.data.indexOf('\n')).trimmed() != "[DigitIN]") {
            msg_box("DigitIOSettings.ini is not right", "Notice");
            return false;
        }
    }

    const QString ini = sys_folder() + "/sys.ini";
    const QString lang = get_private_profile_string("sys", "lang", "", 5, ini);
    const double lang_value = round_half_even(val(lang.toStdString()));
    // Out of range or unreadable: the default, Chinese; any value but 1 is Chinese.
    cur_lang = lang_value == 1 ? 1 : 0;
    if (!locale_is_2052()) {
        cur_lang = 1;
        if (!chinese_font_installed()) {
            menu("chinese")->setEnabled(false);
            Form1->Command1->setProperty("Tag", QString());
        }
    }

    all_forms.build();
    Timer2.start();

    comm.Form_Load();  // reads systick too, with the same fallback
    Init_Communication();
    scheduler.set_timer_period(state.sys_tick);
    scheduler.set_timer_enabled(false);

    if (cur_lang == 1)
        English_Click();
    else
        chinese_Click();
    fit_background();
    apply_edition_changes();
    // The edition's texts show from the start, not only after the first language switch.
    change_all_language();
    return true;
}

void MDIForm1::fix_edition() {
    Tavro_Brenla_Other_mode = QFile::exists(program_folder() + "/Servo.dat") ? 1 : 0;
}

void MDIForm1::apply_edition_changes() {
    if (Tavro_Brenla_Other_mode == 1) {
        for (const char* m : {"reverse", "tunner", "Zeln", "RS485X", "Ptable"})
            menu(m)->setVisible(false);
        if (const FormRef* rs485 = all_forms.find("RS485")) rs485->frame()->hide();
        setWindowTitle("QRVL Configurator");
        if (ParamPage* p = pages.page("Driver_CFG"))
            p->tag = QString::fromUtf8("驱动器配置/Controller Configration");
        if (ParamPage* p = pages.page("Driver_Property"))
            p->tag = QString::fromUtf8("驱动器属性/Controller Property");
    } else {
        setWindowTitle("TavroServo+");
        const QIcon icon = program_icon();
        setWindowIcon(icon);
        for (int i = 0; i < all_forms.size(); ++i) {
            all_forms[i].window->setWindowIcon(icon);
            if (all_forms[i].sub) all_forms[i].sub->setWindowIcon(icon);
        }
    }
}

void MDIForm1::fit_background() {
    const QSize client = mdi->viewport()->size();
    if (isMinimized() || client.height() < 100) return;
    mdi->setBackground(QBrush(background_picture(Tavro_Brenla_Other_mode == 1, client)));
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
    // The background follows the client area.
    if (watched == mdi->viewport() && e->type() == QEvent::Resize) fit_background();
    return QMainWindow::eventFilter(watched, e);
}

void MDIForm1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
}

void MDIForm1::focus_window_changed(QWindow* win) {
    if (!win) return;  // another program: coming back from it changes nothing
    // The oscilloscope is hidden when the main window is first shown and on return from the two
    // list windows, not when a message box or a file dialog goes away.
    if (win == windowHandle()) {
        if (!activated_once_ || back_from_list_)
            if (const FormRef* scope = all_forms.find("Scope")) scope->frame()->hide();
        activated_once_ = true;
    }
    back_from_list_ = false;
    for (const char* list : {"modbus", "Motorcodes"})
        if (const FormRef* f = all_forms.find(list))
            back_from_list_ = back_from_list_ || f->window->windowHandle() == win;
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    // Shutdown: nothing is asked or saved; every window really closes and the process ends.
    HidingSubWindow::quitting = true;
    scheduler.set_timer_enabled(false);
    if (MSComm1 && MSComm1->is_open()) MSComm1->close();
    for (PlaceholderWindow* p : placeholders_)
        if (p->isWindow()) p->close();
    mdi->closeAllSubWindows();
    e->accept();
    HidingSubWindow::quitting = false;
}

void MDIForm1::Init_Communication() {
    state.sub_Pointer = 0;
    live.set_link_picture(LinkPicture::Commpic);
    show_toolbar_pictures();
}

void MDIForm1::show_toolbar_pictures() {
    commx->setIcon(toolbar_icon(link_picture_key(live.link_picture())));
    Errorx->setIcon(toolbar_icon(error_picture_key(live.error_picture())));
}

void MDIForm1::Communication() {
    comm.Communication();
}

bool MDIForm1::form1_visible() const {
    return form1_sub->isVisible();
}

void MDIForm1::show_form1(bool show) {
    if (show) form1_sub->show();
    if (form1_sub->isVisible()) {
        form1_sub->raise();
        mdi->setActiveSubWindow(form1_sub);
    }
}

void MDIForm1::mark_all_must_fresh() {
    all_forms.mark_all_must_fresh();
    grid_forms.mark_all_must_fresh();
}

bool MDIForm1::scope_visible() const {
    const FormRef* scope = all_forms.find("Scope");
    return scope && scope->frame()->isVisible();
}

}  // namespace tavro
