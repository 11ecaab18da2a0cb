#include "shell/mdi_form1.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>

#include "link/ui/form1_window.h"
#include "platform/language.h"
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
      comm(link, state, live, scheduler) {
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

    comm.set_host(this);
    scheduler.set_host(this);
    connect(&live, &LiveStatus::toolbar_changed, this, &MDIForm1::show_toolbar_pictures);
}

MDIForm1::~MDIForm1() {
    scheduler.set_timer_enabled(false);
    if (MSComm1 && MSComm1->is_open()) MSComm1->close();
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

}  // namespace tavro
