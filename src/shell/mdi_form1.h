#pragma once
// MDIForm1, the main window: the frame (its MDI area with every child window, the two top-level
// list windows beside it), the menus and the toolbar, the background, activation and shutdown.
// Its windows come from the workspace table and are reached through the window contract; the
// link and the subsystem modules belong to the Program it holds.
#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "pages/grid_popup.h"
#include "pages/page_layout_file.h"
#include "shell/all_forms.h"
#include "shell/program.h"
#include "shell/workspace_table.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QAction;
class QMenu;
class QWindow;

namespace tavro {

class Form1Window;
class ParamPageWindow;

class MDIForm1 : public QMainWindow, public WindowServices, public GridPopupHost {
    Q_OBJECT
    // First: the references below are bound to it.
    std::unique_ptr<Program> program_;

  public:
    explicit MDIForm1(std::unique_ptr<SerialPort> port = make_qt_serial_port(),
                      QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up sequence; false when the program cannot run (the message was shown).
    bool start_up();
    void Init_Communication();

    // Menus and toolbar.
    void menu_click(const QString& entry);
    void toolbar_click(const QString& key);
    void switch_to_chinese();
    void switch_to_english();
    // The page-layout project file (page_layout_file.h).
    void new_project();
    void open_project();
    void save_project();
    // The file dialog of Open (save false) and Save: the path chosen, empty when cancelled.
    std::function<QString(bool save)> choose_project_file;
    // Hands a document to the system's program for its type; false when none could be started.
    std::function<bool(const QString& path)> open_document;
    // Help / ErrorCode: sys/Errors.xls, or a message saying it is missing or no program opened it.
    void open_error_code_sheet();

    // The grid popup menu (pages/grid_popup.h): shown for a pressed grid, and its five items.
    void show_grid_popup(const PopupRequest& request) override;
    void add_row();
    void delete_row();
    void show_row_help();
    void copy_row();
    void paste_row();
    QMenu* xpop() const { return submenus_.value("xpop"); }
    QAction* menu(const QString& name) const { return menus_.value(name); }
    QAction* tool(const QString& key) const { return tools_.value(key); }

    // The language pass over every window of the table.
    void change_all_language();

    // The one way a window comes into view, whoever asks (a menu entry or button, File/Open, the
    // link, the object picker): at its first show its own first size, then its placement, moved
    // in where that would cut it (window_placement.h), shown, brought to the front. False when
    // the placement only restored a minimised or maximised window and the entry ends there.
    bool show_window(const FormRef& f, Placement placement);
    // The arrange-icons operation: lines up the minimised child windows that are shown.
    void arrange_icons();

    // WindowServices.
    bool window_shown(const WindowRow& row) const override;
    void bring_to_front(const WindowRow& row, bool show) override;
    void mark_all_must_fresh() override;
    bool form1_visible() const { return program_->form1_visible(); }

    // Windows by name, for tests and tools.
    ParamPageWindow* page_window(const QString& name) const;

    // Seams for the start-up's system tests.
    std::function<bool()> locale_is_2052;
    std::function<bool()> chinese_font_installed;

    Program& program() { return *program_; }

    // The link and the pages module of the program, under the names the windows know.
    std::unique_ptr<SerialPort>& serial_port;
    DriveLink& link;
    LinkState& state;
    LiveStatus& live;
    LinkScheduler& scheduler;
    CommSettings& comm;

    std::uint8_t Tavro_Brenla_Other_mode = 0;
    QMdiArea* mdi = nullptr;
    QToolBar* toolbar = nullptr;
    QTimer icon_arrange_timer;
    QAction* commx = nullptr;
    QAction* Errorx = nullptr;
    Form1Window* Form1 = nullptr;
    QMdiSubWindow* form1_sub = nullptr;
    AllForms all_forms;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build_menus();
    void build_toolbar();
    void plan_windows();
    FormRef make_form(const WindowRow& row);
    void settle_form(FormRef& f);
    HidingSubWindow* frame_child(QWidget* w, FrameKind kind);
    void apply_edition_changes();
    void apply_edition(const FormRef& f);
    void hide_partner_windows();
    void fit_background();
    void show_toolbar_pictures();
    void apply_menu_captions();
    void switch_language(std::uint8_t lang);
    void focus_window_changed(QWindow* win);
    void carry_out(const Route& r);
    std::vector<LayoutWindow> layout_windows() const;

    QHash<QString, QAction*> menus_;
    QHash<QString, QMenu*> submenus_;
    QHash<QString, QAction*> tools_;
    // The start-up's edition and language passes are done: a window made later takes both
    // when it is made.
    bool passes_done_ = false;
    bool english_only_ = false;
    bool activated_once_ = false;
    bool back_from_top_level_ = false;
    PopupRequest popup_request_;
    RowCopy row_copy_;
};

}  // namespace tavro
