#include "shell/mdi_form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include "dictionary/dictionary.h"
#include "link/ui/form1_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/save_file.h"
#include "shell/edition_pictures.h"
#include "shell/hiding_sub_window.h"
#include "shell/language_walker.h"
#include "shell/menu_table.h"
#include "shell/startup_plan.h"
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

// The title bar the window table gives a frame of `kind`: its close box always, its minimise and
// maximise buttons where the table says so. The system menu and a double-click on the title
// follow the same buttons.
Qt::WindowFlags frame_buttons(FrameKind kind) {
    Qt::WindowFlags flags =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (can_be_minimised(kind)) flags |= Qt::WindowMinimizeButtonHint;
    if (can_be_maximised(kind)) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

MDIForm1::MDIForm1(std::unique_ptr<SerialPort> port, QWidget* parent)
    : QMainWindow(parent),
      program_(std::make_unique<Program>(std::move(port))),
      serial_port(program_->serial_port),
      link(program_->link),
      state(program_->state),
      live(program_->live),
      scheduler(program_->scheduler),
      comm(program_->comm) {
    setObjectName("MDIForm1");
    locale_is_2052 = [] {
        const QLocale l = QLocale::system();
        return l.language() == QLocale::Chinese && l.territory() == QLocale::China;
    };
    use_interface_fonts();
    chinese_font_installed = chinese_font_present;

    mdi = new QMdiArea(this);
    // Only the user maximises a frame, where the table gives it the button (can_be_maximised):
    // activating a window beside a maximised one neither maximises the new one nor restores the
    // other, which would also show a maximised window the user had closed.
    mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdi);
    mdi->viewport()->installEventFilter(this);
    build_toolbar();
    build_menus();

    program_->set_window_services(this);
    program_->set_grid_popup(this);
    program_->make_object_picker = [this] { all_forms.find("ObjectDictionay"); };
    choose_project_file = [this](bool save) {
        return save ? QFileDialog::getSaveFileName(this, {}, {}, page_layout_filter)
                    : QFileDialog::getOpenFileName(this, {}, {}, page_layout_filter);
    };
    open_document = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    connect(&live, &LiveStatus::toolbar_changed, this, &MDIForm1::show_toolbar_pictures);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MDIForm1::focus_window_changed);
    connect(mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        all_forms.for_each_made([active](const FormRef& f) {
            if (f.sub && f.sub != active) f.contract->Form_Deactivate();
        });
    });
    // The minimised child windows are lined up once a second.
    icon_arrange_timer.setInterval(1000);
    connect(&icon_arrange_timer, &QTimer::timeout, this, &MDIForm1::arrange_icons);
}

MDIForm1::~MDIForm1() {
    program_->shut_down();
    program_->set_window_services(nullptr);
    program_->set_grid_popup(nullptr);
    program_->make_object_picker = nullptr;
    // The child windows go before the program does: nothing may reach them on the way.
    mdi->disconnect(this);
    // The area's own destructor would otherwise call back into eventFilter half-destroyed.
    mdi->viewport()->removeEventFilter(this);
    all_forms.for_each_made([](const FormRef& f) {
        if (!f.sub) delete f.window;
    });
    delete mdi;
    mdi = nullptr;
}

HidingSubWindow* MDIForm1::frame_child(QWidget* w, FrameKind kind) {
    auto* sub = new HidingSubWindow([this] { return program_->quitting(); });
    sub->setWindowFlags(Qt::SubWindow | frame_buttons(kind));
    sub->hide();
    sub->setWidget(w);
    sub->setWindowTitle(w->windowTitle());
    mdi->addSubWindow(sub);
    sub->hide();
    return sub;
}

void MDIForm1::plan_windows() {
    // A window is made when it is first shown or asked for; until then its poll slot is empty,
    // which polling takes for a hidden window.
    for (const WindowRow& row : workspace_table())
        if (row.poll_slot >= 0) program_->pages.grid_forms.set(row.poll_slot, nullptr);
    all_forms.plan(
        workspace_table(), [this](const WindowRow& row) { return make_form(row); },
        [this](FormRef& f) { settle_form(f); });
}

FormRef MDIForm1::make_form(const WindowRow& row) {
    FormRef f;
    f.contract = row.factory ? row.factory(*program_, row) : nullptr;
    f.window = f.contract ? f.contract->widget() : nullptr;
    if (!f.window) {
        msg_box("Missing window " + QString::fromUtf8(row.name), "Notice");
        return {};
    }
    f.contract->set_lang_tag(QString::fromUtf8(row.lang_tag));
    if (row.frame == FrameKind::top_level) {
        // Without the customising flag the window system would add the buttons the table leaves
        // out.
        f.window->setParent(nullptr,
                            Qt::Window | Qt::CustomizeWindowHint | frame_buttons(row.frame));
        f.window->setAttribute(Qt::WA_QuitOnClose, false);
    } else {
        f.sub = frame_child(f.window, row.frame);
    }
    return f;
}

void MDIForm1::settle_form(FormRef& f) {
    program_->pages.grid_forms.set(f.row->poll_slot, f.contract->polled());
    // Without a Chinese font the two-state buttons keep their English captions.
    if (english_only_) f.contract->keep_english_captions();
    if (!passes_done_) return;
    apply_edition(f);
    change_window_language(f, cur_lang);
}

ParamPageWindow* MDIForm1::page_window(const QString& name) const {
    const FormRef* f = all_forms.find(name);
    return f ? dynamic_cast<ParamPageWindow*>(f->window) : nullptr;
}

bool MDIForm1::start_up() {
    // A file-size limit then fails a save as a full disk does, with the save's own message,
    // instead of ending the program and every unsaved window with it.
    ignore_file_size_signal();
    state.Comm_Over_Time_Cnts = 350;
    // The identity, monitor and scope lists are constants of the background cycle.
    const StartupPlan plan = plan_startup(
        gather_startup_facts(program_folder(), locale_is_2052(), chinese_font_installed()));
    Tavro_Brenla_Other_mode = plan.partner ? 1 : 0;
    // The start-up's own messages speak the language the interface will start in.
    cur_lang = plan.lang;
    if (!open_dat()) return false;
    // The grids are filled before their windows exist: each window then takes its rows at once
    // rather than laying out its columns again for every row as it came.
    if (!program_->pages.pages.load_page_grids(plan.sys_folder, od_dictionary())) return false;
    english_only_ = plan.english_only;
    plan_windows();
    // The communication settings window is the link's own: made at once. The firmware
    // download window is too: it lays its texts out only before the workspace is first shown.
    const FormRef* form1 = all_forms.find("Form1");
    if (!form1 || !all_forms.find("Download")) return false;
    Form1 = dynamic_cast<Form1Window*>(form1->window);
    form1_sub = form1->sub;
    // The digital I/O window cannot be built without its function list; a list that is not right
    // (an empty one included) is said before the program ends.
    auto dio_functions = DioFunctionList::load_or_say(plan.io_function_list);
    if (!dio_functions) return false;
    program_->setup.set_dio_functions(std::move(*dio_functions), scheduler);

    menu("chinese")->setEnabled(plan.chinese_entry_enabled);

    comm.load();
    state.sys_tick = plan.sys_tick;
    Init_Communication();
    scheduler.set_timer_period(state.sys_tick);
    scheduler.set_timer_enabled(false);
    icon_arrange_timer.start();

    // The edition first, so that the one language pass shows the edition's texts.
    apply_edition_changes();
    if (cur_lang == 1)
        switch_to_english();
    else
        switch_to_chinese();
    passes_done_ = true;
    fit_background();
    return true;
}

void MDIForm1::apply_edition_changes() {
    const bool partner = Tavro_Brenla_Other_mode == 1;
    if (partner) {
        hide_partner_windows();
        setWindowTitle("QRVL Configurator");
    } else {
        setWindowTitle("TavroServo+");
    }
    // The program's dialogs and message boxes take the application's icon.
    QApplication::setWindowIcon(edition_icon(partner));
    setWindowIcon(QApplication::windowIcon());
    all_forms.for_each_made([this](const FormRef& f) { apply_edition(f); });
}

void MDIForm1::apply_edition(const FormRef& f) {
    const bool partner = Tavro_Brenla_Other_mode == 1;
    f.contract->apply_edition(partner);
    if (partner && *f.row->partner_tag)
        f.contract->set_lang_tag(QString::fromUtf8(f.row->partner_tag));
    f.window->setWindowIcon(windowIcon());
    if (f.sub) f.sub->setWindowIcon(windowIcon());
}

void MDIForm1::hide_partner_windows() {
    // The windows the partner edition leaves out, with their menu entries.
    for (const WindowRow& row : workspace_table()) {
        if (!row.partner_hidden) continue;
        if (const FormRef* f = all_forms.made(row)) f->frame()->hide();
        for (const EntryOfWindow& e : row.entries)
            if (QAction* a = e.entry ? menu(QString::fromUtf8(e.entry)) : nullptr)
                a->setVisible(false);
    }
    // A submenu left without a visible entry goes as well.
    for (const MenuEntry& e : menu_entries()) {
        if (!e.parent || !submenus_.contains(QString::fromUtf8(e.name))) continue;
        const QList<QAction*> entries = submenus_.value(QString::fromUtf8(e.name))->actions();
        if (std::none_of(entries.begin(), entries.end(), [](QAction* a) { return a->isVisible(); }))
            menu(QString::fromUtf8(e.name))->setVisible(false);
    }
}

void MDIForm1::fit_background() {
    const QSize client = mdi->viewport()->size();
    if (isMinimized() || client.height() < 100) return;
    mdi->setBackground(QBrush(background_picture(Tavro_Brenla_Other_mode == 1, client)));
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
    // The background follows the client area.
    if (mdi && watched == mdi->viewport() && e->type() == QEvent::Resize) fit_background();
    return QMainWindow::eventFilter(watched, e);
}

void MDIForm1::focus_window_changed(QWindow* win) {
    if (!win) return;  // another program: coming back from it changes nothing
    // Some windows (the oscilloscope) are hidden when the main window is first shown and on
    // return from a top-level window of the workspace, not when a message box or a file dialog
    // goes away.
    if (win == windowHandle()) {
        if (!activated_once_ || back_from_top_level_)
            all_forms.for_each_made([](const FormRef& f) {
                if (f.row->hidden_on_return) f.frame()->hide();
            });
        activated_once_ = true;
    }
    back_from_top_level_ = false;
    all_forms.for_each_made([this, win](const FormRef& f) {
        if (!f.sub && f.window->windowHandle() == win) back_from_top_level_ = true;
    });
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    // Shutdown: nothing is asked or saved; every window really closes and the process ends.
    program_->shut_down();
    icon_arrange_timer.stop();
    all_forms.for_each_made([](const FormRef& f) {
        if (!f.sub) f.window->close();
    });
    mdi->closeAllSubWindows();
    e->accept();
}

void MDIForm1::Init_Communication() {
    state.set_entry(0);
    live.set_link_picture(LinkPicture::Commpic);
    show_toolbar_pictures();
}

void MDIForm1::show_toolbar_pictures() {
    commx->setIcon(toolbar_icon(link_picture_key(live.link_picture())));
    Errorx->setIcon(toolbar_icon(error_picture_key(live.error_picture())));
}

bool MDIForm1::window_shown(const WindowRow& row) const {
    const FormRef* f = all_forms.made(row);
    return f && f->frame()->isVisible();
}

void MDIForm1::bring_to_front(const WindowRow& row, bool show) {
    if (show) {
        if (const FormRef* f = all_forms.at(row)) show_window(*f, Placement::keep);
        return;
    }
    const FormRef* f = all_forms.made(row);
    if (!f || !f->frame()->isVisible()) return;
    f->frame()->raise();
    if (f->sub) mdi->setActiveSubWindow(f->sub);
}

void MDIForm1::mark_all_must_fresh() {
    all_forms.mark_all_must_fresh();
}

}  // namespace tavro
