#pragma once
// MDIForm1, the main window: hosts every child window in its MDI area, owns the drive link (port,
// request API, shared link state, scheduler) and the toolbar with the link and error buttons.
#include <QMainWindow>
#include <memory>

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/serial_port.h"

class QMdiArea;
class QToolBar;
class QAction;

namespace tavro {

class Form1Window;
class HidingSubWindow;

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

  private:
    void show_toolbar_pictures();
};

}  // namespace tavro
