#pragma once
// MDIForm1, the main window: hosts every child window in its MDI area, owns the drive link (port,
// request API, shared link state, scheduler) and the toolbar with the link and error buttons.
#include <QMainWindow>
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

class QMdiArea;
class QToolBar;
class QAction;

namespace tavro {

class Form1Window;
class HidingSubWindow;
class ParamPageWindow;

class MDIForm1 : public QMainWindow, public LinkHost {
    Q_OBJECT
  public:
    explicit MDIForm1(std::unique_ptr<SerialPort> port = make_qt_serial_port(),
                      QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up; returns false when the program cannot run.
    bool MDIForm_Load();
    void Init_Communication();

    void Toolbar1_ButtonClick(const QString& key);
    void Communication_Settings_Click();

    // LinkHost.
    void Communication() override;
    bool form1_visible() const override;
    void show_form1(bool show) override;
    void mark_all_must_fresh() override;

    // The page grids from their key files (after the dictionary); false ends the program.
    bool load_page_windows();
    // A page menu command: show the page's window in front and, unless a capture or a bulk
    // transfer runs, poll it next.
    void show_page(const QString& name);

    std::unique_ptr<SerialPort> MSComm1;
    DriveLink link;
    LinkState state;
    LiveStatus live;
    LinkScheduler scheduler;
    CommSettings comm;

    QMdiArea* mdi = nullptr;
    QToolBar* Toolbar1 = nullptr;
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
    ParamPageWindow* page_window(const QString& name) const;

  private:
    void show_toolbar_pictures();
    void create_page_windows();
};

}  // namespace tavro
