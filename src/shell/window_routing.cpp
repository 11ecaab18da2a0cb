// The main window's menus and toolbar and where each entry takes the user.
#include <QAction>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include "link/ui/form1_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/program_folder.h"
#include "shell/hiding_sub_window.h"
#include "shell/mdi_form1.h"
#include "shell/menu_table.h"
#include "shell/placeholder_window.h"
#include "shell/toolbar_icons.h"

namespace tavro {
namespace {

struct PageRoute {
    const char* entry;
    const char* window;
    Placement placement;
};
// Page entries: each shows its page and makes it the polled page.
const PageRoute page_routes[] = {
    {"ANSPD", "AN_SPEED", Placement::restore},
    {"ANTorque", "AN_Torque", Placement::restore},
    {"reverse", "Auto_Reverse", Placement::restore},
    {"autotune", "AutoTuning", Placement::restore},
    {"Basic_Operation", "Basic", Placement::restore},
    {"CurLoop", "CLoop", Placement::restore},
    {"Driver_Configrations", "Driver_CFG", Placement::restore},
    {"driver_propertyx", "Driver_Property", Placement::restore},
    {"F002x", "F002", Placement::restore},
    {"F003x", "F003", Placement::restore},
    {"F004x", "F004", Placement::restore},
    {"F005x", "F005", Placement::restore},
    {"Homingx", "Homing", Placement::restore},
    {"Motor_Config", "Motor", Placement::keep},
    {"PDMode", "PD_MODE", Placement::restore},
    {"PosLoop", "PLoop", Placement::restore},
    {"Ptable", "Pos_Table", Placement::restore},
    {"Vtable", "Speed_Table", Placement::restore},
    {"SPDLoop", "VLoop", Placement::restore},
    {"ErrHistory1", "ErrorHistory", Placement::restore},
    {"TPDOx", "TPDOSet", Placement::keep},
    {"RPDOx", "RPDOSet", Placement::keep},
    {"Zeln_Other", "ZELNset", Placement::restore},
    {"RS485X", "RS485", Placement::keep},
};

struct WindowRoute {
    const char* entry;
    const char* window;
    Placement placement;
};
const WindowRoute window_routes[] = {
    {"Communication_Settings", "Form1", Placement::origin},
    {"Homing2x", "Homing2", Placement::centred},
    {"PosFlowx", "PosFlow", Placement::centred},
    {"Real_time_error", "Errors", Placement::centred},
    {"ODs", "ObjectDictionay", Placement::origin},
    {"ODs2", "ObjectDictionay", Placement::origin},
    {"Initandsave", "InitSave", Placement::top_right},
    {"tunner", "ADVtunner", Placement::keep},
    {"Download_Tool", "Download", Placement::keep},
    {"import_export", "imexport", Placement::keep},
    {"aboutx", "About", Placement::keep},
    {"ModBusList", "modbus", Placement::keep},
    {"moremotors", "Motorcodes", Placement::keep},
};

constexpr int twips_300_px = 20;  // 300 twips at 96 dots per inch

}  // namespace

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
    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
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
        QAction* a = Toolbar1->addAction(icon, QString::fromUtf8(t.en));
        a->setObjectName(key);
        tools_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    commx = tools_.value("commx");
    Errorx = tools_.value("Errorx");
}

void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
    if (key == "newx")
        menu_click("new1");
    else if (key == "openx")
        menu_click("open1");
    else if (key == "savex")
        menu_click("save1");
    else if (key == "commx") {
        if (comm.port_index >= 0) Communication();
    } else if (key == "Errorx")
        menu_click("Real_time_error");
    else if (key == "IOx")
        menu_click("IO_Port_settings");
    else if (key == "scopex")
        menu_click("Scopex");
    else if (key == "importx" || key == "exportx") {
        if (PlaceholderWindow* w = placeholder("imexport"))
            w->SSTab1_Tab = key == "importx" ? 0 : 1;
        show_window("imexport", Placement::keep);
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
    for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isVisible() || !s->isMinimized()) continue;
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

bool MDIForm1::show_window(const QString& name, Placement placement) {
    const FormRef* f = all_forms.find(name);
    if (!f) return false;
    QWidget* frame = f->frame();
    switch (placement) {
        case Placement::keep:
            break;
        case Placement::restore:
            if (frame->isMinimized() || frame->isMaximized()) frame->showNormal();
            break;
        case Placement::origin:
            frame->move(0, 0);
            break;
        case Placement::centred: {
            // A minimised or maximised window is only restored and shown.
            if (frame->isMinimized() || frame->isMaximized()) {
                frame->showNormal();
                frame->show();
                return false;
            }
            const QSize area = mdi->viewport()->size();
            frame->move(std::max(0, (area.width() - frame->width()) / 2),
                        std::max(0, (area.height() - frame->height()) / 2));
            break;
        }
        case Placement::top_right:
            frame->move(mdi->viewport()->width() - frame->width() - twips_300_px, 0);
            break;
    }
    frame->show();
    frame->raise();
    if (f->sub)
        mdi->setActiveSubWindow(f->sub);
    else
        frame->activateWindow();
    return true;
}

void MDIForm1::show_page(const QString& name, Placement placement) {
    const int slot = GridForms::slot_of(name);
    const FormRef* f = all_forms.find(name);
    if (slot < 0 || !f) return;
    if (page_window(name) && f->sub && !f->sub->property("sized").toBool()) {
        page_window(name)->size_for_first_show(mdi->size());
        f->sub->setProperty("sized", true);
    }
    show_window(name, placement);
    if (!capture_running() && state.bulk_mode == 0) page_polling.select_page(slot);
}

void MDIForm1::new1_Click() {
    for (int i = 0; i < all_forms.size(); ++i) all_forms[i].frame()->hide();
}

void MDIForm1::menu_click(const QString& entry) {
    for (const PageRoute& r : page_routes) {
        if (entry == QLatin1String(r.entry)) {
            show_page(QString::fromUtf8(r.window), r.placement);
            return;
        }
    }
    for (const WindowRoute& r : window_routes) {
        if (entry == QLatin1String(r.entry)) {
            if (entry == "ODs" || entry == "ODs2") placeholder("ObjectDictionay")->show_reason = 0;
            show_window(QString::fromUtf8(r.window), r.placement);
            return;
        }
    }
    if (entry == "IO_Port_settings" || entry == "Scopex") {
        // A minimised or maximised window is only restored; polling goes on.
        if (!show_window(entry == "Scopex" ? "Scope" : "DigitalIO", Placement::centred)) return;
        if (!capture_running() && state.bulk_mode == 0) {
            state.sub_Pointer = 0;
            state.Com_Change = 0;
        }
        return;
    }
    if (entry == "errorcode") {
        QDesktopServices::openUrl(QUrl::fromLocalFile(sys_folder() + "/Errors.xls"));
        return;
    }
    if (entry == "new1")
        new1_Click();
    else if (entry == "quit1")
        close();
    else if (entry == "chinese")
        chinese_Click();
    else if (entry == "English")
        English_Click();
    // open1 and save1 (the page-layout project file) have no action yet; the hidden entries have
    // none by design.
}

}  // namespace tavro
