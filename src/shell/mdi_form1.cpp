#include "shell/mdi_form1.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>

#include "dictionary/dictionary.h"
#include "link/ui/form1_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "platform/program_folder.h"
#include "shell/hiding_sub_window.h"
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
    mdi = new QMdiArea(this);
    setCentralWidget(mdi);

    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    commx =
        Toolbar1->addAction(toolbar_icon("Commpic"), lang_text(QString::fromUtf8("通信"), "Link"));
    commx->setObjectName("commx");
    Errorx = Toolbar1->addAction(toolbar_icon("errorgray"),
                                 lang_text(QString::fromUtf8("错误"), "Errors"));
    Errorx->setObjectName("Errorx");
    connect(commx, &QAction::triggered, this, [this] { Toolbar1_ButtonClick("commx"); });

    QMenu* menu = menuBar()->addMenu(lang_text(QString::fromUtf8("通信"), "Communication"));
    QAction* settings =
        menu->addAction(lang_text(QString::fromUtf8("通信设置"), "Communication Settings"));
    settings->setObjectName("Communication_Settings");
    connect(settings, &QAction::triggered, this, &MDIForm1::Communication_Settings_Click);

    Form1 = new Form1Window(comm);
    form1_sub = new HidingSubWindow;
    form1_sub->setWidget(Form1);
    form1_sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    mdi->addSubWindow(form1_sub);
    form1_sub->hide();

    create_page_windows();

    comm.set_host(this);
    scheduler.set_host(this);
    connect(&live, &LiveStatus::toolbar_changed, this, &MDIForm1::show_toolbar_pictures);
}

MDIForm1::~MDIForm1() {
    scheduler.set_timer_enabled(false);
    if (MSComm1 && MSComm1->is_open()) MSComm1->close();
    // The child windows go before this object does: nothing may reach them on the way.
    mdi->disconnect(this);
    page_windows.clear();
}

bool MDIForm1::MDIForm_Load() {
    state.Comm_Over_Time_Cnts = 350;
    comm.Form_Load();
    Init_Communication();
    scheduler.set_timer_period(state.sys_tick);
    scheduler.set_timer_enabled(false);
    Form1->change_my_language();
    return true;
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

void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
    if (key == "commx" && comm.port_index >= 0) Communication();
}

void MDIForm1::Communication_Settings_Click() {
    form1_sub->move(0, 0);
    form1_sub->show();
    form1_sub->raise();
    mdi->setActiveSubWindow(form1_sub);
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
    grid_forms.mark_all_must_fresh();
}

void MDIForm1::create_page_windows() {
    pages.register_in(grid_forms);
    scheduler.set_page(&page_polling);
    // A temporary way to the pages until the full menus come: one entry per page window.
    QMenu* menu = menuBar()->addMenu(lang_text(QString::fromUtf8("页面"), "Pages"));
    for (const PageSpec& spec : page_catalog()) {
        if (!spec.own_window) continue;
        auto* w = new ParamPageWindow(*pages.page(spec.name), page_writer);
        auto* sub = new HidingSubWindow;
        sub->setWidget(w);
        sub->setWindowTitle(w->windowTitle());
        mdi->addSubWindow(sub);
        sub->hide();
        page_windows.push_back(w);
        QAction* a = menu->addAction(w->windowTitle());
        a->setObjectName(spec.menu);
        const QString name = spec.name;
        connect(a, &QAction::triggered, this, [this, name] { show_page(name); });
    }
    connect(mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        for (ParamPageWindow* w : page_windows)
            if (w->parentWidget() != active) w->Form_Deactivate();
    });
}

ParamPageWindow* MDIForm1::page_window(const QString& name) const {
    for (ParamPageWindow* w : page_windows)
        if (w->page().Name() == name) return w;
    return nullptr;
}

bool MDIForm1::load_page_windows() {
    if (od_dictionary().od_count() == 0 && !open_dat()) return false;
    if (!pages.load_page_grids(sys_folder(), od_dictionary())) return false;
    for (ParamPageWindow* w : page_windows) w->change_my_language();
    return true;
}

void MDIForm1::show_page(const QString& name) {
    ParamPageWindow* w = page_window(name);
    const PageSpec* spec = pages.spec(name);
    if (!w || !spec) return;
    auto* sub = static_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub->property("sized").toBool()) {
        sub->resize(ParamPageWindow::page_window_size(mdi->size()));
        sub->setProperty("sized", true);
    }
    sub->show();
    sub->raise();
    mdi->setActiveSubWindow(sub);
    if (!capture_running() && state.bulk_mode == 0) page_polling.select_page(spec->slot);
}

}  // namespace tavro
