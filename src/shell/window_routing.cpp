// The main window's menus and toolbar and where each entry takes the user.
#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include "platform/frame_size.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "shell/mdi_form1.h"
#include "shell/menu_table.h"
#include "shell/toolbar_icons.h"
#include "shell/window_placement.h"

namespace tavro {

void MDIForm1::build_menus() {
    for (const MenuEntry& e : menu_entries()) {
        const QString name = QString::fromUtf8(e.name);
        if (!e.parent) {
            QMenu* m = new QMenu(this);
            m->setObjectName(name);
            submenus_.insert(name, m);
            // The grid popup is no menu-bar entry.
            QAction* a = name == "xpop" ? m->menuAction() : menuBar()->addMenu(m);
            a->setObjectName(name);
            a->setVisible(!e.hidden);
            a->setEnabled(!e.disabled);
            menus_.insert(name, a);
            continue;
        }
        QMenu* parent = submenus_.value(QString::fromUtf8(e.parent));
        const bool has_children = std::any_of(
            menu_entries().begin(), menu_entries().end(),
            [&](const MenuEntry& c) { return c.parent && name == QString::fromUtf8(c.parent); });
        QAction* a = nullptr;
        if (has_children) {
            QMenu* m = parent->addMenu(name);
            m->setObjectName(name);
            submenus_.insert(name, m);
            a = m->menuAction();
        } else {
            a = parent->addAction(name);
            connect(a, &QAction::triggered, this, [this, name] { menu_click(name); });
        }
        a->setObjectName(name);
        a->setVisible(!e.hidden);
        a->setEnabled(!e.disabled);
        menus_.insert(name, a);
    }
}

void MDIForm1::build_toolbar() {
    toolbar = addToolBar("Toolbar");
    toolbar->setObjectName("toolbar");
    toolbar->setMovable(false);
    for (const ToolButtonEntry& t : toolbar_entries()) {
        const QString key = QString::fromUtf8(t.key);
        QIcon icon;
        if (key == "newx")
            icon = style()->standardIcon(QStyle::SP_FileIcon);
        else if (key == "openx")
            icon = style()->standardIcon(QStyle::SP_DialogOpenButton);
        else if (key == "savex")
            icon = style()->standardIcon(QStyle::SP_DialogSaveButton);
        else if (key == "icoarrange")
            icon = style()->standardIcon(QStyle::SP_TitleBarMinButton);
        else
            icon = toolbar_icon(key == "commx"    ? "Commpic"
                                : key == "Errorx" ? "errorgray"
                                                  : key.chopped(1) + "pic");
        QAction* a = toolbar->addAction(icon, QString::fromUtf8(t.en));
        a->setObjectName(key);
        tools_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { toolbar_click(key); });
    }
    commx = tools_.value("commx");
    Errorx = tools_.value("Errorx");
}

void MDIForm1::toolbar_click(const QString& key) {
    if (const auto r = route(key)) {
        carry_out(*r);
        return;
    }
    if (key == "newx")
        menu_click("new1");
    else if (key == "openx")
        menu_click("open1");
    else if (key == "savex")
        menu_click("save1");
    else if (key == "commx") {
        comm.link_button();
    } else if (key == "icoarrange") {
        arrange_icons();
    }
}

void MDIForm1::arrange_icons() {
    // Left to right along the bottom of the client area, a new row above when one is full. A
    // window the user closed is hidden and stays so.
    const QSize area = mdi->viewport()->size();
    int x = 0;
    int bottom = area.height();
    int row_height = 0;
    // In the windows' order, whichever was made first.
    std::vector<QMdiSubWindow*> minimised;
    all_forms.for_each_made([&minimised](const FormRef& f) {
        if (f.sub && f.sub->isVisible() && f.sub->isMinimized()) minimised.push_back(f.sub);
    });
    for (QMdiSubWindow* s : minimised) {
        const QSize size = s->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= row_height;
            row_height = 0;
        }
        s->move(x, bottom - size.height());
        x += size.width();
        row_height = std::max(row_height, size.height());
    }
}

bool MDIForm1::show_window(const FormRef& f, Placement placement) {
    QWidget* frame = f.frame();
    // Whichever way a window first comes into view, it takes its own first size then.
    const bool first_show = !frame->property("sized").toBool();
    if (first_show) {
        f.contract->size_for_first_show(mdi->size());
        frame->setProperty("sized", true);
        // A top-level window opens over the workspace, not over the menus above it: placed before
        // it is shown, so that it does not appear first where the window system would put it.
        if (!f.sub)
            frame->move(top_level_place(frame->frameGeometry().size(),
                                        mdi->viewport()->mapToGlobal(QPoint(0, 0)),
                                        screen()->availableGeometry()));
    }
    const bool minimised_or_maximised = frame->isMinimized() || frame->isMaximized();
    const bool restores = placement == Placement::centred || placement == Placement::restore;
    if (f.sub) {
        f.sub->show_for_entry(!restores);
    } else {
        // A window of its own has no minimise button, but a window manager may give it one: its
        // entry brings it back in any case, as it would otherwise stay out of reach.
        if (frame->isMinimized()) frame->showNormal();
        frame->show();
    }
    // Centred only restores a minimised or maximised window and shows it; the rest goes on to
    // place it and bring it to the front.
    const bool only_restored = placement == Placement::centred && minimised_or_maximised;
    if (only_restored) return false;
    if (first_show) take_frame_size_as_given(f.window);
    // Placed once shown: the frame has then taken the size of what it holds.
    if (f.sub)
        frame->move(
            window_place(placement, frame->geometry(), mdi->viewport()->size(), first_show));
    // A window kept minimised comes as its icon in front of the others, a maximised page included
    // (the workspace puts icons under the window it activates), and is not activated: a minimised
    // window takes no key.
    frame->raise();
    if (!f.sub)
        frame->activateWindow();
    else if (!f.sub->isMinimized())
        mdi->setActiveSubWindow(f.sub);
    return true;
}

void MDIForm1::carry_out(const Route& r) {
    const FormRef* f = all_forms.at(*r.window);
    if (!f) return;
    f->contract->pre_step(r.pre);
    if (!show_window(*f, r.placement)) return;
    // While a capture or a bulk transfer runs the scheduler keeps its activity.
    if (program_->capture_running() || state.bulk_mode != bulk_none) return;
    if (r.effect == PollEffect::select_slot) {
        program_->pages.polling.select_page(r.slot);
    } else if (r.effect == PollEffect::stop_polling) {
        state.hand_to_background();
    }
}

void MDIForm1::open_error_code_sheet() {
    const QString sheet = sys_folder() + "/Errors.xls";
    if (!QFileInfo(sheet).isFile()) {
        msg_box(lang_text(QString::fromUtf8("找不到错误码表 %1!"),
                          QStringLiteral("The error-code sheet %1 is missing!"))
                    .arg(sheet),
                notice_title());
        return;
    }
    if (open_document && open_document(sheet)) return;
    msg_box(lang_text(QString::fromUtf8("没有程序能打开错误码表 %1!"),
                      QStringLiteral("No program could open the error-code sheet %1!"))
                .arg(sheet),
            notice_title());
}

void MDIForm1::menu_click(const QString& entry) {
    if (const auto r = route(entry)) {
        carry_out(*r);
        return;
    }
    if (entry == "errorcode") {
        open_error_code_sheet();
        return;
    }
    using Handler = void (MDIForm1::*)();
    static const std::pair<const char*, Handler> handlers[] = {
        {"new1", &MDIForm1::new_project},          {"open1", &MDIForm1::open_project},
        {"save1", &MDIForm1::save_project},        {"adding", &MDIForm1::add_row},
        {"deling", &MDIForm1::delete_row},         {"helping", &MDIForm1::show_row_help},
        {"copyline", &MDIForm1::copy_row},         {"pasteline", &MDIForm1::paste_row},
        {"chinese", &MDIForm1::switch_to_chinese}, {"English", &MDIForm1::switch_to_english},
    };
    if (entry == "quit1") {
        close();
        return;
    }
    for (const auto& [name, handler] : handlers)
        if (entry == QLatin1String(name)) {
            (this->*handler)();
            return;
        }
    // The hidden entries have no action by design.
}

}  // namespace tavro
