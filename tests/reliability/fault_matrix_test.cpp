// The drive-fault matrix: every way the simulated drive or the line can misbehave, against every
// activity of the link, through a real pty. For each cell: the program neither crashes nor hangs
// (the activity ends, the timer keeps running and events are served), the link either recovers
// or is declared lost as it must be, and nothing reaches the drive that the activity was not asked
// to write (checked in the drive's frame log). One table, one test body.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "dictionary/dictionary.h"
#include "link/bulk_transfer.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/page_set.h"
#include "page_test_support.h"
#include "pty_link_test.h"
#include "scope/scope_model.h"
#include "setup/bulk_config_list.h"
#include "setup/download_exchange.h"
#include "setup/firmware_download.h"
#include "setup/pos_table.h"
#include "setup/pos_table_cdo.h"
#include "setup/pos_table_transfer.h"
#include "shell/workspace_table.h"
#include "sim/default_engines.h"
#include "tuner/tuner_model.h"

namespace tavro::testing {
namespace {

// ---- The faults ------------------------------------------------------------------------------

enum class Lasting {
    a_while,   // switched off again after a while: the link must recover
    for_good,  // never switched off: the link is declared lost and nothing resumes
    vanish,    // the port itself goes away
};

struct Fault {
    const char* name;
    Lasting lasting;
    std::function<void(sim::SimFaults&, std::int32_t key)> set;  // key: the activity's object
};

const Fault faults[] = {
    {"silence_for_a_while", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.silent = true; }},
    {"silence_for_good", Lasting::for_good, [](sim::SimFaults& f, std::int32_t) { f.silent = true; }},
    {"bad_checksum", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.corrupt_checksum = true; }},
    {"wrong_node", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.answer_node = 5; }},
    {"split_frames", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) {
         f.split = true;
         f.split_at = 4;
         f.split_gap_ms = 3;
     }},
    {"delay", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.delay_ms = 8; }},
    {"aborts", Lasting::a_while, [](sim::SimFaults& f, std::int32_t key) {
         f.abort_objects[key] = 0x08000000;
         f.abort_times[key] = 3;
     }},
    {"echo", Lasting::a_while, [](sim::SimFaults& f, std::int32_t) { f.echo_request = true; }},
    {"vanished_port", Lasting::vanish, [](sim::SimFaults&, std::int32_t) {}},
};

// ---- The rig: every activity's model wired to one link as the program wires them -------------

const QString firmware_sample = QStringLiteral(TAVRO_SAMPLES_DIR "/TS200_two_blocks.tavro");

struct MatrixRig;

struct Host : LinkHost {
    MatrixRig* rig = nullptr;
    void Communication() override;
    // The settings window is hidden while the user works: a link loss brings it up.
    bool form1_visible() const override { return form1_shown; }
    void show_form1(bool show) override { form1_shown = show; }
    bool form1_shown = false;
    bool capture_running() const override;
    void stop_capture_ui() override;
    bool scope_visible() const override { return scope_open; }
    void mark_all_must_fresh() override {}
    void port_closed_ui() override;
    bool scope_open = false;
};

struct MatrixRig : PtyLinkTest {
    // The activities and the host reach into the rig.
    using PtyLinkTest::drive;
    using PtyLinkTest::form;
    using PtyLinkTest::link;
    using PtyLinkTest::live;
    using PtyLinkTest::refs;
    using PtyLinkTest::sched;
    using PtyLinkTest::sink;
    using PtyLinkTest::st;

    static constexpr int pace_ms = 2;
    Host host;
    Dictionary dict;
    PageSet pages;
    GridForms forms;
    PagePolling polling{link, st, forms};
    PageWriter writer{link, [this] { return form.link_closed(); }};
    ScopeModel scope{link, st, dict};
    TunerModel tuner{link, st};
    BulkTransfer bulk{link, st};
    PosTable table;
    PosFlowCdo cdo = load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo");
    PosTableTransfer table_xfer{table, bulk, refs, cdo};
    BulkConfigList config{bulk_config_read};
    DownloadExchange exchange{link, st, sched};
    FirmwareDownload download{exchange, st, live, [this] { return form.link_closed(); },
                              [this] { return scope.acquisition.capture_running(); }};

    void SetUp() override {
        seed_drive();
        sim::add_default_engines(drive);
        load_dictionary(dict, drive_source());
        ASSERT_TRUE(pages.load_page_grids(TAVRO_SYS_DIR, dict));
        for (const auto& p : pages.pages()) forms.set(workspace_row(p->Name())->poll_slot, p.get());
        host.rig = this;
        form.set_host(&host);
        sched.set_host(&host);
        sched.set_page(&polling);
        sched.set_sweep(&tuner.activity());
        sched.background().set_scope(scope.activity());
        bulk.attach(sched, form);
        tuner.link_closed = [this] { return form.link_closed(); };
        QObject::connect(&sched, &LinkScheduler::link_lost, &tuner, &TunerModel::link_lost);
        QObject::connect(&sched, &LinkScheduler::device_error, &tuner, &TunerModel::link_lost);
        scope.acquisition.port_closed = [this] { return form.link_closed(); };
        scope.Form_Load();
        st.sys_tick = 1;
        drive.set_value(0x606000, 3);
        drive.set_value(0x60FF00, 500);
        open_on_pty(drive, form);
        ASSERT_TRUE(run_until([&] { return refs.is_known(RefToken::ref_64100320); }));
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
        sched.cTmr_Timer();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms));
    }

    // Keys of every write the drive received since the log was cleared.
    std::vector<std::int32_t> written_keys() const {
        std::vector<std::int32_t> keys;
        for (const auto& e : drive.frame_log()) {
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            const auto b = [&](int i) { return static_cast<std::uint8_t>(e.bytes[static_cast<std::size_t>(i)]); };
            const std::uint8_t c = b(1);
            if (c != 0x2F && c != 0x2B && c != 0x23 && c != 0x27) continue;
            keys.push_back(b(3) << 16 | b(2) << 8 | b(4));
        }
        return keys;
    }
    bool link_lost_shown() const { return live.link_picture() == LinkPicture::Commerrorpic; }
    std::uint64_t requests_seen_since_start() const { return drive.requests_seen() - start_requests; }
    std::uint64_t start_requests = 0;
};

void Host::Communication() { rig->form.Communication(); }
bool Host::capture_running() const { return rig->scope.acquisition.capture_running(); }
void Host::stop_capture_ui() { rig->scope.acquisition.stop_capture_ui(); }
void Host::port_closed_ui() {
    rig->tuner.port_closed();
    rig->download.port_closed();
}

// ---- The activities --------------------------------------------------------------------------

struct Activity {
    const char* name;
    std::int32_t key;  // the object the aborts hit
    // Starts what the user asked for; false when it could not start.
    std::function<bool(MatrixRig&)> start;
    // True once the activity has ended, whatever its outcome.
    std::function<bool(MatrixRig&)> ended;
    // The objects it may write (beyond those, nothing may be written).
    std::set<std::int32_t> writes;
};

bool select_page(MatrixRig& r, const char* name) {
    ParamPage* page = r.pages.page(QString::fromLatin1(name));
    if (!page) return false;
    page->visible = true;
    r.polling.select_page(workspace_row(QString::fromLatin1(name))->poll_slot);
    return true;
}

std::set<std::int32_t> keys_from(std::int32_t index, int first_sub, int last_sub) {
    std::set<std::int32_t> s;
    for (int sub = first_sub; sub <= last_sub; ++sub) s.insert(index << 8 | sub);
    return s;
}

const Activity activities[] = {
    {"identity_and_monitor_lists", 0x641003,
     [](MatrixRig& r) { r.st.restart_background(); return true; },
     [](MatrixRig& r) { return r.requests_seen_since_start() > 60 || !r.sched.timer_enabled(); }, {}},
    {"page_polling_with_text_row", 0x100800,
     [](MatrixRig& r) { return select_page(r, "Driver_Property"); },
     [](MatrixRig& r) { return r.requests_seen_since_start() > 60 || !r.sched.timer_enabled(); }, {}},
    {"edit", 0x60FF00,
     [](MatrixRig& r) { select_page(r, "Basic"); return r.writer.write(object_address(0x60FF00, 0x20), 750); },
     [](MatrixRig& r) { return r.requests_seen_since_start() > 20 || !r.sched.timer_enabled(); }, {0x60FF00}},
    {"capture_upload", 0x230010,
     [](MatrixRig& r) {
         ScopeSetup& s = r.scope.setup;
         r.host.scope_open = true;
         s.select_object(0, s.entry_index_or_add(0x606C00, 0) + 1);
         s.enable_box_pressed(0);
         s.channels[0].enabled = true;
         s.Text1 = "1";
         s.key_press(SetupBox::period, QChar(13));
         s.Text3 = "200";
         s.key_press(SetupBox::sample_count, QChar(13));
         if (!r.run_until([&] { return r.drive.value(0x23000A) == 200; })) return false;
         r.scope.acquisition.Command6_Click();
         return r.scope.acquisition.capture_running();
     },
     [](MatrixRig& r) { return !r.scope.acquisition.capture_running() && r.st.scope_phase == 0; },
     keys_from(0x2300, 1, 14)},
    {"sweep", 0x304005,
     [](MatrixRig& r) {
         r.sink.answer = MsgResult::Ok;
         r.tuner.Check1_Click(true);
         r.tuner.Command1_Click({"60", "10", "13", "3"});
         return r.st.tuner_active == -1;
     },
     [](MatrixRig& r) { return r.st.tuner_active == 0; },
     [] {
         std::set<std::int32_t> s = keys_from(0x3040, 1, 10);
         s.merge(keys_from(0x60F9, 1, 2));
         s.insert(0x60F910);
         return s;
     }()},
    {"position_table_read", 0x240801,
     [](MatrixRig& r) { return r.table_xfer.Command1_Click(); },
     [](MatrixRig& r) { return !r.table_xfer.busy(); }, {}},
    {"configuration_read", 0x240401,
     [](MatrixRig& r) {
         r.config.rows.clear();
         for (const char* item : {"24040110", "24040210", "24040310", "24040410", "24030120",
                                  "60FF0020", "60600008", "24080110"})
             r.config.rows.push_back({item, "", "", "", "", "", false});
         return r.config.start(r.bulk);
     },
     [](MatrixRig& r) { return !r.config.busy(); }, {}},
    {"firmware_download", 0x2FFF00,
     [](MatrixRig& r) {
         r.download.Command1_Click(firmware_sample);
         if (!r.download.loaded()) return false;
         r.sink.answer = MsgResult::Ok;
         r.download.Command4_Click();
         return r.exchange.running();
     },
     [](MatrixRig& r) { return !r.exchange.running(); }, {0x2FFF00}},
};

// ---- The matrix -----------------------------------------------------------------------------

// Ticks a passing fault lasts: well short of the silence that declares the link lost.
constexpr int passing_fault_ticks = 150;

class FaultMatrix : public MatrixRig,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(FaultMatrix, NoCrashNoHangTheSpecifiedOutcomeAndNoUnaskedWrite) {
    const Activity& a = activities[std::get<0>(GetParam())];
    const Fault& f = faults[std::get<1>(GetParam())];
    drive.clear_log();
    sink.messages.clear();
    start_requests = drive.requests_seen();
    ASSERT_TRUE(a.start(*this)) << "the activity did not start";

    sim::SimFaults switches;
    f.set(switches, a.key);
    if (f.lasting == Lasting::vanish)
        drive.vanish();
    else
        drive.set_faults(switches);

    switch (f.lasting) {
    case Lasting::a_while: {
        run(passing_fault_ticks);
        drive.clear_faults();
        ASSERT_TRUE(run_until([&] { return a.ended(*this); }, 30000)) << "the activity hangs";
        // The drive is heard again, and the link was never given up.
        const std::uint64_t accepted = sched.frames_accepted();
        ASSERT_TRUE(run_until([&] { return sched.frames_accepted() > accepted + 5; }, 3000))
            << "the link does not recover";
        EXPECT_FALSE(link_lost_shown());
        EXPECT_TRUE(sched.timer_enabled());
        break;
    }
    case Lasting::for_good: {
        ASSERT_TRUE(run_until([&] { return link_lost_shown(); }, 3000)) << "no link loss";
        ASSERT_TRUE(run_until([&] { return a.ended(*this); }, 30000)) << "the activity hangs";
        // The drive answers again: nothing that ended resumes by itself.
        const std::size_t writes_at_loss = written_keys().size();
        drive.clear_faults();
        run(400);
        EXPECT_TRUE(a.ended(*this));
        EXPECT_EQ(written_keys().size(), writes_at_loss) << "something resumed writing";
        // Either the link goes on trying, or a second loss with the settings window up closed
        // the port; it never stops half-way.
        EXPECT_TRUE(sched.timer_enabled() || form.link_closed());
        break;
    }
    case Lasting::vanish:
        ASSERT_TRUE(run_until([&] { return !sched.timer_enabled() || form.link_closed(); }, 3000))
            << "the vanished port went unnoticed";
        ASSERT_TRUE(run_until([&] { return a.ended(*this); }, 3000)) << "the activity hangs";
        break;
    }
    // Events are still served: a queued call runs.
    bool served = false;
    QMetaObject::invokeMethod(&sched, [&] { served = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served);

    for (std::int32_t key : written_keys())
        EXPECT_TRUE(a.writes.count(key)) << "unasked write to " << std::hex << key;
}

std::string cell_name(const ::testing::TestParamInfo<FaultMatrix::ParamType>& info) {
    return std::string(activities[std::get<0>(info.param)].name) + "__" +
           faults[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(
    Link, FaultMatrix,
    ::testing::Combine(::testing::Range<std::size_t>(0, std::size(activities)),
                       ::testing::Range<std::size_t>(0, std::size(faults))),
    cell_name);

}  // namespace
}  // namespace tavro::testing
