#pragma once
// Every activity of the link wired to one port by the program's own wiring (a Program without its
// windows), against the simulated drive with all its engines through a real pty; and the
// activities a user starts, each with how to start it, when it has ended and what it may write. Shared by the drive-fault matrix and the
// long-run benchmark. Needs TAVRO_OD_SOURCE, TAVRO_SYS_DIR and TAVRO_SAMPLES_DIR.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <thread>

#include "counting_serial_port.h"
#include "dictionary/dictionary.h"
#include "link/ref_values.h"
#include "link/bulk_transfer.h"
#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "page_test_support.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/page_set.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/serial_port.h"
#include "project_od_source.h"
#include "scope/scope_model.h"
#include "setup/bulk_config_list.h"
#include "setup/download_exchange.h"
#include "setup/firmware_download.h"
#include "setup/pos_table.h"
#include "setup/pos_table_cdo.h"
#include "setup/pos_table_transfer.h"
#include "shell/program.h"
#include "shell/workspace_table.h"
#include "sim/default_engines.h"
#include "sim/pty_drive.h"
#include "tuner/tuner_model.h"

namespace tavro::testing {

// ---- The rig: the program's own wiring, without its windows -----------------------------------

inline const QString firmware_sample = QStringLiteral(TAVRO_SAMPLES_DIR "/TS200_two_blocks.tavro");

// The frame's answers about its windows: only the settings window and the oscilloscope matter to
// the link. Like the frame, bringing a window to the front never hides it.
struct RigWindows : WindowServices {
    // The settings window is hidden while the user works: a link loss brings it up.
    bool form1_shown = false;
    bool scope_open = false;
    bool window_shown(const WindowRow& row) const override {
        const std::string_view name = row.name;
        return name == "Form1" ? form1_shown : name == "Scope" && scope_open;
    }
    void bring_to_front(const WindowRow& row, bool show) override {
        if (show && std::string_view(row.name) == "Form1") form1_shown = true;
    }
    void mark_all_must_fresh() override {}
};

// Sets the program folder before the Program that reads it is made.
struct RigFolder {
    explicit RigFolder(const QString& dir) {
        set_program_folder(dir);
        QDir(dir).mkdir("sys");
    }
    ~RigFolder() { set_program_folder({}); }
};

struct ActivityRig {
    static constexpr int pace_ms = 2;
    QTemporaryDir dir;
    RigFolder folder{dir.path()};
    RefValues saved_refs = ref_values();
    sim::PtyDrive drive;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    // The program's port, which keeps what the program sent through it.
    CountingSerialPort* sent = nullptr;
    Program program{counting(make_qt_serial_port())};
    RigWindows host;

    // The program's parts by the names the activities use.
    std::unique_ptr<SerialPort>& port = program.serial_port;
    DriveLink& link = program.link;
    RefValues& refs = program.state.ref_values;
    LinkState& st = program.state;
    LiveStatus& live = program.live;
    LinkScheduler& sched = program.scheduler;
    CommSettings& form = program.comm;
    Dictionary& dict = od_dictionary();
    PageSet& pages = program.pages.pages;
    GridForms& forms = program.pages.grid_forms;
    PagePolling& polling = program.pages.polling;
    PageWriter& writer = program.pages.writer;
    ScopeModel& scope = program.scope.model;
    TunerModel& tuner = program.tuner.model;
    BulkTransfer& bulk = program.bulk;
    DownloadExchange& exchange = program.service.exchange;
    FirmwareDownload& download = program.service.firmware;

    // The models a window makes when it opens: the position table's and a configuration list.
    PosTable table;
    PosFlowCdo cdo = load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo");
    PosTableTransfer table_xfer{table, bulk, refs, cdo};
    BulkConfigList config{bulk_config_read};

    std::unique_ptr<SerialPort> counting(std::unique_ptr<SerialPort> port) {
        auto counted = std::make_unique<CountingSerialPort>(std::move(port));
        sent = counted.get();
        return counted;
    }

    ~ActivityRig() {
        if (port->is_open()) port->close();
        drive.stop();
        ref_values() = saved_refs;
    }

    // Seeds and starts the drive, wires everything, opens the port and waits for the identity
    // list. False with `error` set when any of it fails.
    bool start(std::string* error) {
        const auto fail = [&](const char* why) {
            *error = why;
            return false;
        };
        cur_lang = 1;
        refs = RefValues{};
        if (drive_source().empty()) return fail("no object source");
        drive.seed(drive_source());
        sim::add_default_engines(drive);
        load_dictionary(dict, drive_source());
        if (!pages.load_page_grids(TAVRO_SYS_DIR, dict)) return fail("no page key files");
        // The poll slots as the start-up fills them from the windows.
        for (const auto& p : pages.pages()) forms.set(workspace_row(p->Name())->poll_slot, p.get());
        program.set_window_services(&host);
        scope.load();
        st.sys_tick = 1;
        drive.set_value(0x606000, 3);
        drive.set_value(0x60FF00, 500);
        if (!drive.start(error)) return false;
        const QString path = QString::fromStdString(drive.slave_path());
        form.enumerate_ports = [path] { return QStringList{path}; };
        form.load();
        form.toggle_port();
        if (!form.is_open()) return fail("the port did not open");
        if (!run_until([&] { return refs.is_known(RefToken::ref_64100320); }))
            return fail("the identity list did not finish");
        return true;
    }

    template <class Pred>
    bool run_until(Pred done, int max_ticks = 6000) {
        for (int i = 0; i < max_ticks; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) tick();
    }
    void tick() {
        sched.tick();
        QCoreApplication::processEvents();
        if (on_tick) on_tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms));
    }
    // Called after every tick (the long run measures the gaps between ticks with it).
    std::function<void()> on_tick;

    // Keys of every write the drive received since the log was cleared.
    std::vector<std::int32_t> written_keys() const {
        std::vector<std::int32_t> keys;
        for (const auto& e : drive.frame_log()) {
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            if (const auto key =
                    write_request_key(reinterpret_cast<const std::uint8_t*>(e.bytes.data())))
                keys.push_back(*key);
        }
        return keys;
    }
    bool link_lost_shown() const { return live.link_picture() == LinkPicture::Commerrorpic; }
    std::uint64_t requests_seen_since_start() const { return drive.requests_seen() - start_requests; }
    std::uint64_t start_requests = 0;
};

// ---- The activities --------------------------------------------------------------------------

struct UserActivity {
    const char* name;
    std::int32_t key;  // the object the aborts hit
    // Starts what the user asked for; false when it could not start.
    std::function<bool(ActivityRig&)> start;
    // True once the activity has ended, whatever its outcome.
    std::function<bool(ActivityRig&)> ended;
    // The objects it may write (beyond those, nothing may be written).
    std::set<std::int32_t> writes;
};

inline bool select_page(ActivityRig& r, const char* name) {
    ParamPage* page = r.pages.page(QString::fromLatin1(name));
    if (!page) return false;
    page->visible = true;
    r.polling.select_page(workspace_row(QString::fromLatin1(name))->poll_slot);
    return true;
}

inline std::set<std::int32_t> keys_from(std::int32_t index, int first_sub, int last_sub) {
    std::set<std::int32_t> s;
    for (int sub = first_sub; sub <= last_sub; ++sub) s.insert(index << 8 | sub);
    return s;
}

inline const UserActivity activities[] = {
    {"identity_and_monitor_lists",
     0x641003,
     [](ActivityRig& r) {
         r.st.restart_background();
         return true;
     },
     [](ActivityRig& r) { return r.requests_seen_since_start() > 60 || !r.sched.timer_enabled(); },
     {}},
    {"page_polling_with_text_row",
     0x100800,
     [](ActivityRig& r) { return select_page(r, "Driver_Property"); },
     [](ActivityRig& r) { return r.requests_seen_since_start() > 60 || !r.sched.timer_enabled(); },
     {}},
    {"edit",
     0x60FF00,
     [](ActivityRig& r) {
         select_page(r, "Basic");
         return r.writer.write(object_address(0x60FF00, 0x20), 750);
     },
     [](ActivityRig& r) { return r.requests_seen_since_start() > 20 || !r.sched.timer_enabled(); },
     {0x60FF00}},
    {"capture_upload", 0x230010,
     [](ActivityRig& r) {
         ScopeSetup& s = r.scope.setup;
         r.host.scope_open = true;
         s.select_object(0, s.entry_index_or_add(0x606C00, 0) + 1);
         s.enable_box_pressed(0);
         s.channels[0].enabled = true;
         s.period_text = "1";
         s.key_press(SetupBox::period, QChar(13));
         s.sample_count_text = "200";
         s.key_press(SetupBox::sample_count, QChar(13));
         if (!r.run_until([&] { return r.drive.value(0x23000A) == 200; })) return false;
         r.scope.acquisition.start_or_stop();
         return r.scope.acquisition.capture_running();
     },
     [](ActivityRig& r) { return !r.scope.acquisition.capture_running() && r.st.scope_phase == ScopePhase::idle; },
     keys_from(0x2300, 1, 14)},
    {"sweep", 0x304005,
     [](ActivityRig& r) {
         r.sink.answer = MsgResult::Ok;
         r.tuner.unlock_toggled(true);
         r.tuner.start_sweep({"60", "10", "13", "3"});
         return r.st.tuner_active == SweepState::running;
     },
     [](ActivityRig& r) { return r.st.tuner_active == SweepState::idle; },
     [] {
         std::set<std::int32_t> s = keys_from(0x3040, 1, 10);
         s.merge(keys_from(0x60F9, 1, 2));
         s.insert(0x60F910);
         return s;
     }()},
    {"position_table_read",
     0x240801,
     [](ActivityRig& r) { return r.table_xfer.read_table(); },
     [](ActivityRig& r) { return !r.table_xfer.busy(); },
     {}},
    {"configuration_read",
     0x240401,
     [](ActivityRig& r) {
         r.config.rows.clear();
         for (const char* item : {"24040110", "24040210", "24040310", "24040410", "24030120",
                                  "60FF0020", "60600008", "24080110"})
             r.config.rows.push_back({item, "", "", "", "", "", false});
         return r.config.start(r.bulk);
     },
     [](ActivityRig& r) { return !r.config.busy(); },
     {}},
    {"firmware_download",
     0x2FFF00,
     [](ActivityRig& r) {
         r.download.file_chosen(firmware_sample);
         if (!r.download.loaded()) return false;
         r.sink.answer = MsgResult::Ok;
         r.download.start_download();
         return r.exchange.running();
     },
     [](ActivityRig& r) { return !r.exchange.running(); },
     {0x2FFF00}},
};

}  // namespace tavro::testing
