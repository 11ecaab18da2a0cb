#pragma once
// MDIForm1, the main window: runs the start-up, hosts every child window in its MDI area, owns the
// drive link (port, request API, shared link state, scheduler), the menus and the toolbar, and
// ends the program when it closes.
#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/page_set.h"
#include "platform/serial_port.h"
#include "shell/all_forms.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QAction;
class QMenu;
class QWindow;

namespace tavro {

class Form1Window;
class HidingSubWindow;
class ParamPageWindow;
class PlaceholderWindow;

// Where a menu entry puts its window before showing it.
enum class Placement { keep, restore, origin, centred, top_right };

class MDIForm1 : public QMainWindow, public LinkHost {
    Q_OBJECT
  public:
    explicit MDIForm1(std::unique_ptr<SerialPort> port = make_qt_serial_port(),
                      QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up sequence; false when the program cannot run (the message was shown).
    bool MDIForm_Load();
    void Init_Communication();

    // Menus and toolbar.
    void menu_click(const QString& entry);
    void Toolbar1_ButtonClick(const QString& key);
    void Communication_Settings_Click() { menu_click("Communication_Settings"); }
    void chinese_Click();
    void English_Click();
    void new1_Click();
    QAction* menu(const QString& name) const { return menus_.value(name); }
    QAction* tool(const QString& key) const { return tools_.value(key); }

    // The language switch over every window.
    void change_all_language();

    // LinkHost.
    void Communication() override;
    bool form1_visible() const override;
    void show_form1(bool show) override;
    void mark_all_must_fresh() override;
    bool scope_visible() const override;

    // A page menu command: show the page's window in front and, unless a capture or a bulk
    // transfer runs, poll it next.
    void show_page(const QString& name, Placement placement = Placement::restore);
    ParamPageWindow* page_window(const QString& name) const;
    // A window of all_forms by name, shown with a placement; false when the placement only
    // restored a minimised or maximised window and the entry ends there.
    bool show_window(const QString& name, Placement placement);
    // The arrange-icons operation: lines up the minimised child windows that are shown.
    void arrange_icons();
    PlaceholderWindow* placeholder(const QString& name) const;

    // Seams for the start-up's system tests.
    std::function<bool()> locale_is_2052;
    std::function<bool()> chinese_font_installed;

    std::unique_ptr<SerialPort> MSComm1;
    DriveLink link;
    LinkState state;
    LiveStatus live;
    LinkScheduler scheduler;
    CommSettings comm;

    std::uint8_t Tavro_Brenla_Other_mode = 0;
    QMdiArea* mdi = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QTimer Timer2;
    QAction* commx = nullptr;
    QAction* Errorx = nullptr;
    Form1Window* Form1 = nullptr;
    HidingSubWindow* form1_sub = nullptr;

    // Parameter pages: models, poll slots, polling activity and their windows.
    PageSet pages;
    GridForms grid_forms;
    PagePolling page_polling;
    PageWriter page_writer;
    std::vector<ParamPageWindow*> page_windows;
    AllForms all_forms;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void build_menus();
    void build_toolbar();
    void create_page_windows();
    void create_other_windows();
    QMdiSubWindow* add_child(QWidget* w);
    void fix_edition();
    void apply_edition_changes();
    void fit_background();
    void show_toolbar_pictures();
    void apply_menu_captions();
    void switch_language(std::uint8_t lang);
    void focus_window_changed(QWindow* win);

    QHash<QString, QAction*> menus_;
    QHash<QString, QMenu*> submenus_;
    QHash<QString, QAction*> tools_;
    std::vector<PlaceholderWindow*> placeholders_;
    bool activated_once_ = false;
    bool back_from_list_ = false;
};

}  // namespace tavro
