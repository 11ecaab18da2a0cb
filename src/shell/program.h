#pragma once
// The program's subsystems without their frame: the drive link (link/program_link.h: port,
// request API, shared link state, live status, scheduler, communication settings) and one module
// per subsystem (the parameter pages, the setup and service windows, the oscilloscope and the
// tuner), each owning its models and its scheduler activity. The main window holds a Program
// and keeps only the frame, menus, toolbar, background, activation and shutdown.
//
// The Program is the link's LinkHost and forwards each question to the small interface that
// answers it: the frame's window services, the capture module, the port-close listeners.
// The Program is the program's whole wiring: the test rigs that run every activity hold one too.
// User-interface thread only.
#include <functional>
#include <memory>
#include <vector>

#include "link/bulk_transfer.h"
#include "freqresp/freqresp_loader.h"
#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/program_link.h"
#include "pages/grid_forms.h"
#include "pages/grid_popup.h"
#include "pages/object_picker.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/page_set.h"
#include "pages/pages_module.h"
#include "platform/serial_port.h"
#include "shell/setup_module.h"
#include "setup/download_exchange.h"
#include "setup/firmware_download.h"
#include "setup/imexport.h"
#include "setup/init_save.h"
#include "scope/scope_model.h"
#include "tuner/loop_simulation.h"
#include "tuner/tuner_model.h"

namespace tavro {

struct WindowRow;

// What the link asks of the frame about windows, by their rows in the workspace table.
class WindowServices {
  public:
    virtual ~WindowServices() = default;
    virtual bool window_shown(const WindowRow& row) const = 0;
    // Brings the window to the front, showing it first when `show` (made when it is not yet, at
    // its first show given its first size, inside the workspace).
    virtual void bring_to_front(const WindowRow& row, bool show) = 0;
    // must_fresh on every window of all_forms.
    virtual void mark_all_must_fresh() = 0;
};

// The oscilloscope module's part in the link: whether a capture runs, and its abandonment.
class CaptureModule {
  public:
    virtual ~CaptureModule() = default;
    virtual bool capture_running() const = 0;
    virtual void stop_capture_ui() = 0;
};

// A module that resets its windows when the port closes (the tuner's sweep, the download).
class PortCloseListener {
  public:
    virtual ~PortCloseListener() = default;
    virtual void port_closed_ui() = 0;
};

class Program;

// The service windows' models: the firmware download (its exchange is the scheduler's download
// activity), the save/initialise/reboot commands, and the configuration backup and restore over
// the program's bulk transfer. A port close ends an armed download.
struct ServiceModule : PortCloseListener {
    explicit ServiceModule(Program& program);
    void port_closed_ui() override { firmware.port_closed(); }
    DownloadExchange exchange;
    FirmwareDownload firmware;
    InitSave init_save;
    Imexport imexport;
};

// The oscilloscope: its model, whose activity runs in the background cycle's scope state, and its
// answers to the link about a capture under way.
struct ScopeModule : CaptureModule {
    ScopeModule(DriveLink& link, LinkState& state, const Dictionary& dict)
        : model(link, state, dict) {}
    bool capture_running() const override { return model.acquisition.capture_running(); }
    void stop_capture_ui() override { model.acquisition.stop_capture_ui(); }
    ScopeModel model;
};

// The frequency-sweep tuner: its model with the sweep activity, the library freqresp and the loop
// simulation over it. The port's close and the link's loss end a running sweep.
struct TunerModule : PortCloseListener {
    TunerModule(DriveLink& link, LinkState& state);
    void port_closed_ui() override { model.port_closed(); }
    TunerModel model;
    FreqrespLoader freqresp;
    LoopSimulation simulation{freqresp};
};

class Program : public ProgramLink, public LinkHost {
  public:
    explicit Program(std::unique_ptr<SerialPort> port);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void set_window_services(WindowServices* w) { windows_ = w; }
    // Shows the window of `row` and brings it to the front, as the frame shows any window.
    void show_window(const WindowRow& row);
    void set_capture_module(CaptureModule* m) { capture_ = m; }
    void add_port_close_listener(PortCloseListener* l) { port_close_.push_back(l); }
    // The dictionary browser registers itself when it is made. Asked for before, it is made
    // first by `make_object_picker` (the frame's); null where nothing can make it.
    void set_object_picker(ObjectPicker* p) { picker_ = p; }
    ObjectPicker* object_picker() {
        if (!picker_ && make_object_picker) make_object_picker();
        return picker_;
    }
    std::function<void()> make_object_picker;
    // The main window shows the grid popup menu that a pressed grid asks for; null before.
    void set_grid_popup(GridPopupHost* h) { grid_popup_ = h; }
    GridPopupHost* grid_popup() const { return grid_popup_; }

    // The port, the timer and every long activity end at once; nothing more is sent.
    void shut_down();
    bool quitting() const { return quitting_; }

    // LinkHost.
    void Communication() override;
    bool form1_visible() const override;
    void show_form1(bool show) override;
    bool capture_running() const override;
    void stop_capture_ui() override;
    bool scope_visible() const override;
    void mark_all_must_fresh() override;
    void port_closed_ui() override;

    PagesModule pages;
    // The one bulk transfer (configuration lists and the position table), the scheduler's bulk
    // activity.
    BulkTransfer bulk;
    SetupModule setup;
    ServiceModule service;
    ScopeModule scope;
    TunerModule tuner;

  private:
    WindowServices* windows_ = nullptr;
    CaptureModule* capture_ = nullptr;
    ObjectPicker* picker_ = nullptr;
    GridPopupHost* grid_popup_ = nullptr;
    std::vector<PortCloseListener*> port_close_;
    bool quitting_ = false;
};

}  // namespace tavro
