// Pages end to end: the program's dictionary and key files, the page windows offscreen, the link
// through a real pty to the simulated drive seeded from the same object source. The scheduler's
// ticks run at the timer's pace.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <map>
#include <thread>

#include "dictionary/dictionary.h"
#include "dictionary/od_source.h"
#include "link/ref_values.h"
#include "page_test_support.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_key_file.h"
#include "pages/page_polling.h"
#include "pages/page_row.h"
#include "pages/page_set.h"
#include "pages/pages_module.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "project_od_source.h"
#include "pty_link_support.h"
#include "shell/workspace_table.h"
#include "sim/pty_drive.h"
#include "sim/sdo_answers.h"
#include "wired_link.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Stands in for the main window. It counts Communication calls before forwarding them to the form,
// always reports the main form as visible, and forwards mark_all_must_fresh to the grid forms.
struct Host : LinkHost {
    CommSettings* form = nullptr;
    GridForms* forms = nullptr;
    int communications = 0;
    void Communication() override {
        ++communications;
        form->Communication();
    }
    bool form1_visible() const override { return true; }
    void mark_all_must_fresh() override { forms->mark_all_must_fresh(); }
};

// The link and the pages as the program builds them; the units the pages show read the
// program's reference values.
struct PagesE2e : WiredLink, ::testing::Test {
    PagesE2e() : WiredLink(LinkRefs::program) {}
    QTemporaryDir dir;
    sim::PtyDrive drive;
    // Tests change the program's reference values, so a copy is taken here and put back in
    // TearDown.
    RefValues saved_refs = ref_values();
    // The callback tells the pages module whether the port is open.
    PagesModule module{link, st, [this] { return form.is_open(); }};
    PageSet& pages = module.pages;
    GridForms& forms = module.grid_forms;
    PagePolling& polling = module.polling;
    PageWriter& writer = module.writer;
    Host host;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    Dictionary dict;
    std::map<QString, std::unique_ptr<ParamPageWindow>> windows;

    void SetUp() override {
        cur_lang = 1;
        ASSERT_FALSE(drive_source().empty());
        load_dictionary(dict, drive_source());
        // Key files come from the program's own sys folder. Each page is then registered at its
        // workspace poll slot, and windows are built only for pages with their own window.
        ASSERT_TRUE(pages.load_page_grids(TAVRO_SYS_DIR, dict));
        for (const auto& p : pages.pages()) forms.set(workspace_row(p->Name())->poll_slot, p.get());
        for (const PageInfo& s : page_catalog())
            if (s.own_window)
                windows[s.name] = std::make_unique<ParamPageWindow>(*pages.page(s.name), writer);

        // The program folder is a temporary one with a sys subfolder. The 120-row test writes its
        // key file there.
        set_program_folder(dir.path());
        QDir(dir.path()).mkdir("sys");
        drive.seed(drive_source());
        host.form = &form;
        host.forms = &forms;
        form.set_host(&host);
        sched.set_host(&host);
        sched.set_page(&polling);
        open_on_pty(drive, form);
        // The identity list first, so that every unit can be shown.
        ASSERT_TRUE(run_until([&] { return st.send_half_owner() == SendHalf::page_polling; }));
        // Once the identity list is done, the send half goes back to the background.
        st.hand_to_background();
    }
    // Windows are destroyed before the port closes and the drive stops. The program folder and
    // reference values are then reset.
    void TearDown() override {
        windows.clear();
        if (port->is_open()) port->close();
        drive.stop();
        set_program_folder({});
        ref_values() = saved_refs;
    }
    // Runs scheduler ticks until done() holds, giving up after max_ticks (4000 by default).
    template <class Pred>
    bool run_until(Pred done, int max_ticks = 4000) {
        return run_ticks_until(sched, st, done, max_ticks);
    }
    // Shows only `name` and makes it the polled page, as its menu command does.
    ParamPageWindow& open_only(const QString& name) {
        // Every page window is hidden first, so only the named page is visible.
        for (auto& [n, w] : windows) w->hide();
        ParamPageWindow& w = *windows.at(name);
        w.show();
        polling.select_page(workspace_row(name)->poll_slot);
        return w;
    }
    // A grid counts as filled when every row whose type text maps to a nonzero type code has a
    // value. Rows of an unknown type never get one, so they are exempt.
    static bool filled(PageGrid& g) {
        for (int r = 1; r < g.Rows(); ++r)
            if (type_code_of(g.TextMatrix(r, col_type)) != 0 &&
                g.TextMatrix(r, col_value).isEmpty())
                return false;
        return true;
    }
    // Collects the 10-byte frames the drive received as command and key pairs. Byte 1 is the
    // command, byte 2 the index low byte, byte 3 the index high byte and byte 4 the sub-index.
    // Bytes 6C 60 00, for example, give 0x606C00.
    std::vector<std::pair<std::uint8_t, std::int32_t>> requests() {
        std::vector<std::pair<std::uint8_t, std::int32_t>> out;
        for (const auto& e : drive.frame_log())
            if (e.kind == sim::LogKind::rx && e.bytes.size() == 10)
                out.emplace_back(static_cast<std::uint8_t>(e.bytes[1]),
                                 static_cast<std::uint8_t>(e.bytes[2]) * 256 +
                                     static_cast<std::uint8_t>(e.bytes[3]) * 65536 +
                                     static_cast<std::uint8_t>(e.bytes[4]));
        return out;
    }
    // Returns 0, the title row, when no row holds the key. The Max Current test asserts on that.
    int row_of(PageGrid& g, std::int32_t key) {
        for (int r = 1; r < g.Rows(); ++r)
            if (row_key(g, r) == key) return r;
        return 0;
    }
};

TEST_F(PagesE2e, EveryPageOfTheCatalogueShowsLiveValuesInItsUnits) {
    // Each tab in turn is made current, and the test waits until its grid is filled, with no row
    // showing the abort marker.
    for (const PageInfo& s : page_catalog()) {
        if (!s.own_window) continue;
        ParamPage& page = *pages.page(s.name);
        open_only(s.name);
        for (int tab = 0; tab < page.grid_count(); ++tab) {
            if (QTabWidget* tabs = windows.at(s.name)->SSTab1) tabs->setCurrentIndex(tab);
            PageGrid& g = page.grid(tab);
            ASSERT_TRUE(run_until([&] { return filled(g); }))
                << s.name.toStdString() << " tab " << tab;
            for (int r = 1; r < g.Rows(); ++r)
                EXPECT_NE(g.TextMatrix(r, col_value), "?????")
                    << s.name.toStdString() << " " << g.TextMatrix(r, col_index).toStdString();
        }
    }
    // A String row arrived by segmented upload; an rpm row went through its formula.
    PageGrid& basic = pages.page("Basic")->grid(0);
    EXPECT_EQ(basic.TextMatrix(row_of(basic, 0x100800), col_value),
              QString::fromStdString(*drive.text(0x100800)));
    // Commands 0x60 and 0x70 are segment requests, so at least one shows the String came by
    // segmented upload.
    int segments = 0;
    for (const auto& [cmd, key] : requests()) segments += cmd == 0x60 || cmd == 0x70;
    EXPECT_GT(segments, 0);
    const double raw = static_cast<double>(*drive.value(0x606C00));
    // rpm = raw × 1875 / 512 / reference. A raw value of 512 with a reference of 1 gives 1875 rpm.
    const double rpm = raw * 1875 / 512 / ref_values().get(RefToken::ref_64100320);
    EXPECT_EQ(basic.TextMatrix(row_of(basic, 0x606C00), col_unit), "rpm");
    EXPECT_NEAR(basic.TextMatrix(row_of(basic, 0x606C00), col_value).toDouble(), rpm, 0.01);
}

// CLoop is shown again after open_only hides it, so both pages are visible and Basic is the polled
// one. The log is cleared, then one full round runs: to the background cycle and back.
TEST_F(PagesE2e, TwoVisiblePagesAlternateAndEveryThirdPassTheBackgroundCycleRuns) {
    windows.at("CLoop")->show();
    open_only("Basic");
    windows.at("CLoop")->show();
    drive.clear_log();
    ASSERT_TRUE(run_until([&] { return st.send_half_owner() == SendHalf::background_cycle; }));
    ASSERT_TRUE(run_until([&] { return st.send_half_owner() == SendHalf::page_polling; }));
    // Basic from its first row, CLoop from its first row, Basic again, then the identity list
    // (marked by its reference object 0x6510:03, on neither page).
    std::vector<std::int32_t> firsts;
    std::int32_t prev = 0;
    const std::int32_t basic_first = row_key(pages.page("Basic")->grid(0), 1);
    const std::int32_t cloop_first = row_key(pages.page("CLoop")->grid(0), 1);
    for (const auto& [cmd, key] : requests()) {
        // Only reads (command 0x40) are kept. A key counts only when it differs from the previous
        // read, so each block of reads of the same first row is counted once.
        if (cmd != 0x40) continue;
        if ((key == basic_first || key == cloop_first || key == 0x651003) && key != prev)
            firsts.push_back(key);
        prev = key;
    }
    ASSERT_GE(firsts.size(), 4u);
    EXPECT_EQ(std::vector<std::int32_t>(firsts.begin(), firsts.begin() + 4),
              (std::vector<std::int32_t>{basic_first, cloop_first, basic_first, 0x651003}));
}

TEST_F(PagesE2e, AnAbortShowsQuestionMarksAndThePassGoesOn) {
    sim::SimFaults f;
    f.abort_objects[0x60F602] = sim::abort_general;
    drive.set_faults(f);
    PageGrid& g = pages.page("CLoop")->grid(0);
    open_only("CLoop");
    ASSERT_TRUE(run_until([&] { return filled(g); }));
    EXPECT_EQ(g.TextMatrix(row_of(g, 0x60F602), col_value), "?????");
    EXPECT_EQ(g.TextMatrix(row_of(g, 0x60F601), col_value),
              QString::number(*drive.value(0x60F601)));
    EXPECT_NE(g.TextMatrix(row_of(g, 0x607800), col_value), "?????");
}

TEST_F(PagesE2e, TypingIntoAUint16RowWritesItShowsItAndTheNextReadIsFiltered) {
    PageGrid& g = pages.page("CLoop")->grid(0);
    ParamPageWindow& w = open_only("CLoop");
    ASSERT_TRUE(run_until([&] { return filled(g); }));
    const int row = row_of(g, 0x60F601);  // Current Loop Kp, uint16, read once per refresh
    ASSERT_EQ(g.TextMatrix(row, col_type), "uint16");
    ParamPage& page = *pages.page("CLoop");
    drive.clear_log();
    // A left click on the value cell opens the text box. Enter then stores the typed value in the
    // grid and queues the write.
    w.grid_mouse_down(Qt::LeftButton, row, col_value);
    QLineEdit* text = w.textbox1();
    text->clear();
    QTest::keyClicks(text, "1234");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(row, col_value), "1234");
    // The write must reach the drive within 100 ticks. Command 0x2B is the two-byte expedited
    // download a uint16 needs.
    ASSERT_TRUE(run_until([&] { return drive.value(0x60F601) == 1234; }, 100));
    bool written = false;
    for (const auto& [cmd, key] : requests()) written |= cmd == 0x2B && key == 0x60F601;
    EXPECT_TRUE(written);
    // The drive keeps its own value; the next read of the row (at the next refresh) is dropped,
    // the one after that is shown.
    drive.set_value(0x60F601, 99);
    page.set_must_fresh(true);
    polling.select_page(workspace_row("CLoop")->poll_slot);  // a refresh from the first row
    // The wait ends once the link has dropped its last-written index. The read that came first
    // still leaves 1234 showing, though the drive holds 99.
    ASSERT_TRUE(run_until([&] { return link.last_write_index == -1; }));
    EXPECT_EQ(g.TextMatrix(row, col_value), "1234");
    page.set_must_fresh(true);
    polling.select_page(workspace_row("CLoop")->poll_slot);
    ASSERT_TRUE(run_until([&] { return g.TextMatrix(row, col_value) == "99"; }));
}

TEST_F(PagesE2e, WithARatedCurrentOf0AMaxCurrentTypedInApIsRefusedAndNamesTheReference) {
    // The drive reports a rated current of 0: the identity list reads it again.
    drive.set_value(0x651003, 0);
    // Restarting the background makes the identity list read 6510:03 again. The wait holds until
    // that value is known to be 0 and page polling has the send half back.
    st.restart_background();
    ASSERT_TRUE(run_until([&] {
        return st.send_half_owner() == SendHalf::page_polling &&
               ref_values().is_known(RefToken::ref_65100310) &&
               ref_values().get(RefToken::ref_65100310) == 0;
    }));
    PageGrid& g = pages.page("CLoop")->grid(0);
    ParamPageWindow& w = open_only("CLoop");
    ASSERT_TRUE(run_until([&] { return filled(g); }));
    const int row = row_of(g, 0x607300);  // Max Current, entered in Ap through 6510:03
    ASSERT_GT(row, 0);
    ASSERT_EQ(g.TextMatrix(row, col_unit), "Ap");
    const auto before = drive.value(0x607300);
    drive.clear_log();
    sink.messages.clear();
    w.grid_mouse_down(Qt::LeftButton, row, col_value);
    QLineEdit* text = w.textbox1();
    text->clear();
    QTest::keyClicks(text, "5");
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "The drive's reference value 6510:03 is 0: the value cannot be converted.");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    // A never-true predicate gives 200 ticks for any write to go out. No download of any size
    // (0x2B, 0x2F, 0x23) to 0x607300 may follow.
    run_until([] { return false; }, 200);
    for (const auto& [cmd, key] : requests())
        EXPECT_FALSE(key == 0x607300 && (cmd == 0x2B || cmd == 0x2F || cmd == 0x23));
    EXPECT_EQ(drive.value(0x607300), before);
}

TEST_F(PagesE2e, AReadOncePageOf120RowsRunsManyPassesWithoutAFalseLinkLoss) {
    QStringList keys;
    // Keys run 32 per index from 0x240201: i = 31 gives 240220, i = 32 gives 240301, and i = 119
    // gives 240518.
    for (int i = 0; i < 120; ++i)
        keys << QString("%1").arg(0x240201 + (i / 32) * 0x100 + i % 32, 6, 16).toUpper();
    const QString path = dir.filePath("sys/Big.ini");
    ASSERT_TRUE(write_key_file(path, keys));
    ParamPage& page = *pages.page("Basic");
    page.grid(0).clear_rows();
    ASSERT_TRUE(load_page_grid(path, page.grid(0), dict));
    // Row 120 is the last key and carries the read-once star.
    ASSERT_TRUE(page.grid(0).TextMatrix(120, col_n).endsWith('*'));
    open_only("Basic");
    // A hand-back is a change of the send half from page polling to anything else. last starts at
    // 1, so the first hand-back counts. The run allows 20000 ticks for three of them.
    int hand_backs = 0;
    int last = 1;
    ASSERT_TRUE(run_until(
        [&] {
            const int owner = st.send_half_owner() == SendHalf::page_polling ? 1 : 0;
            if (owner != last && owner == 0) ++hand_backs;
            last = owner;
            return hand_backs == 3;
        },
        20000));
    // The port stays open, the host is never asked for Communication, and the no-response count
    // stays under 200, so the link is not taken as lost.
    EXPECT_TRUE(form.is_open());
    EXPECT_EQ(host.communications, 0);
    EXPECT_LT(st.no_response_cnts, 200);
    EXPECT_TRUE(filled(page.grid(0)));
}

TEST_F(PagesE2e, NothingIsSentWithThePortClosed) {
    PageGrid& g = pages.page("CLoop")->grid(0);
    ParamPageWindow& w = open_only("CLoop");
    ASSERT_TRUE(run_until([&] { return filled(g); }));
    form.toggle_port();  // close
    ASSERT_FALSE(form.is_open());
    // A request already on the line before the close must finish before the log is cleared.
    ASSERT_TRUE(drive.wait_until_quiet());  // a request on the line before the close
    drive.clear_log();
    const int row = row_of(g, 0x60F601);
    const QString before = g.TextMatrix(row, col_value);
    w.grid_mouse_down(Qt::LeftButton, row, col_value);
    QTest::keyClicks(w.textbox1(), "77");
    QTest::keyClick(w.textbox1(), Qt::Key_Return);
    // Twenty ticks and a short sleep give a queued write every chance to go out. Still, no frame
    // reaches the drive and the cell keeps its old value.
    for (int i = 0; i < 20; ++i) sched.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(g.TextMatrix(row, col_value), before);
}

}  // namespace
