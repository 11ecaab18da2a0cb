// Page polling tick by tick through the real scheduler against the simulated drive's core in
// memory: what each send tick asks for, how answers land in the rows, text uploads, passes and
// the hand-over to the background cycle.
#include "pages/page_polling.h"

#include <gtest/gtest.h>

#include "link/ref_values.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "page_test_support.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_row.h"
#include "pages/param_page.h"
#include "platform/clock.h"
#include "platform/language.h"
#include "sim/sdo_answers.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

const char* rpm_unit = "[DEC rpm]N*1875/512/[64100320]\n[rpm DEC]N/1875*512*[64100320]";
const char* rpm_dec_unit =
    "[DEC rpm]N*1875/512/[64100320]\n[rpm DEC]N/1875*512*[64100320]\n[DEC]N*1";

// A setup window that keeps its own object list.
struct FakePolledPage : PolledWindow {
    bool shown = true;
    std::vector<std::int32_t> keys;
    std::vector<std::uint8_t> types;
    std::vector<std::pair<double, int>> taken;
    bool Visible() const override { return shown; }
    QString Tag() const override { return QString::fromUtf8("原点/Homing\\\\"); }
    QString Name() const override { return "Homing2"; }
    int get_ODS_Num() override { return static_cast<int>(keys.size()); }
    std::int32_t get_ods(int ix) override { return keys.at(static_cast<std::size_t>(ix)); }
    std::uint8_t get_odtype(int ix) override { return types.at(static_cast<std::size_t>(ix)); }
    void set_ods(double v, int ix) override { taken.emplace_back(v, ix); }
};

struct Polling : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues background_refs;
    LinkState st{background_refs};
    LiveStatus live;
    LinkScheduler sched{link, st, live};
    GridForms forms;
    PagePolling polling{link, st, forms};
    ManualClock mc;
    ScopedClock scoped{mc};
    CoreDrive drive{port};
    Dictionary dict;
    ParamPage basic{"Basic", QString::fromUtf8("基本操作/Basic Operation"), ""};
    ParamPage cloop{"CLoop", QString::fromUtf8("电流环/Current Loop"), ""};
    RefValues saved = ref_values();

    void SetUp() override {
        cur_lang = 1;
        const auto objects = source_objects({
            {0x2000, 1, "Unsigned16", "RWH", "[DEC]N*1", "1234"},
            {0x2000, 2, "Integer32", "RWH", rpm_unit, "-512"},
            {0x2000, 3, "Unsigned16", "RH", "[HEX]N*1", "255"},
            {0x2000, 4, "Unsigned16", "RW", "[DEC]N*1", "7"},
            {0x2000, 5, "Visible String", "R", "[ASCII]", "TavroDrive"},
            {0x2000, 6, "Unsigned8", "RH", "[DEC]N*1", "3"},
            {0x2000, 7, "Domain", "R", ""},
            {0x2000, 8, "Integer32", "RW", rpm_dec_unit, "-1024"},
        });
        load_dictionary(dict, objects);
        drive.core.store().seed(objects);
        port.open();
        sched.set_page(&polling);
        forms.set(4, &basic);
        forms.set(5, &cloop);
        basic.visible = true;
        ref_values().store(RefToken::ref_64100320, 1875);
    }
    void TearDown() override { ref_values() = saved; }

    void rows(ParamPage& page, std::initializer_list<std::int32_t> keys, int tab = 0) {
        for (std::int32_t k : keys) append_page_row(page.grid(tab), dict.get_od_entry(k), k, 1);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) sched.tick();
        drive.serve();  // what the last tick sent is on record
    }
    QString value(ParamPage& page, int row, int tab = 0) {
        return page.grid(tab).TextMatrix(row, col_value);
    }
    std::vector<std::uint8_t> commands_for(std::int32_t key) {
        std::vector<std::uint8_t> c;
        for (const auto& f : drive.sent)
            if (f.key == key) c.push_back(f.command);
        return c;
    }
};

TEST_F(Polling, RowsAreReadOnePerSendTickAndShownInTheirUnits) {
    rows(basic, {0x200001, 0x200002, 0x200003});
    polling.select_page(4);
    ticks(2);
    EXPECT_EQ(drive.reads(), std::vector<std::int32_t>{0x200001});
    EXPECT_EQ(value(basic, 1), "1234");
    ticks(4);
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200001, 0x200002, 0x200003}));
    EXPECT_EQ(value(basic, 2), "-1.00");
    EXPECT_EQ(value(basic, 3), "00FF");
    // The user's unit is used from the next answer on.
    basic.grid(0).set_TextMatrix(2, col_unit, "DEC");
    ticks(2 * 7 + 2 * 2);
    EXPECT_EQ(value(basic, 2), "-512");
    // Unknown reference value: the rpm row cannot be shown.
    ref_values().clear_known();
    basic.grid(0).set_TextMatrix(2, col_unit, "rpm");
    ticks(2 * 10);
    EXPECT_EQ(value(basic, 2), "?????");
}

TEST_F(Polling, AfterThreePassesTheBackgroundCycleRunsAndHandsBack) {
    rows(basic, {0x200001, 0x200003});
    polling.select_page(4);
    // A pass over two rows: 2 row ticks, 6 idle ticks, the end tick.
    ticks(2 * 9);
    EXPECT_EQ(st.page_rounds, 1);
    EXPECT_EQ(st.poll_page, 5);
    EXPECT_FALSE(basic.must_fresh());
    ticks(2 * 9 * 2);
    EXPECT_EQ(drive.reads().size(), 6u);
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    EXPECT_EQ(st.poll_state, poll_identity);
    EXPECT_EQ(st.page_rounds, 0);
    EXPECT_EQ(st.poll_page, 5);
    ticks(2);
    EXPECT_EQ(drive.reads().back(), 0x260100);  // the identity list
    // The background cycle gives the link back; the only visible page is polled again from row 1.
    for (int i = 0; i < 2000 && st.send_half_owner() == SendHalf::background_cycle; ++i) ticks(1);
    ASSERT_EQ(st.send_half_owner(), SendHalf::page_polling);
    const auto before = drive.reads().size();
    ticks(2);
    EXPECT_EQ(drive.reads().size(), before + 1);
    EXPECT_EQ(drive.reads().back(), 0x200001);
    EXPECT_EQ(st.poll_page, 4);
}

TEST_F(Polling, ReadOnceRowsAreReadOncePerRefresh) {
    rows(basic, {0x200004, 0x200001});
    ASSERT_TRUE(basic.grid(0).TextMatrix(1, col_n).endsWith('*'));
    polling.select_page(4);
    ticks(2 * 9);
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200004, 0x200001}));
    EXPECT_EQ(value(basic, 1), "7");
    ticks(2 * 9);  // must_fresh is clear: the filled "*" row is passed
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200004, 0x200001, 0x200001}));
    basic.set_must_fresh(true);
    ticks(2 * 9);
    EXPECT_EQ(drive.reads().size(), 5u);
    EXPECT_EQ(drive.reads()[3], 0x200004);
    EXPECT_FALSE(basic.must_fresh());
}

TEST_F(Polling, AUnitChangeOnAReadOnceRowShowsTheLastValueInTheNewUnitAtOnce) {
    rows(basic, {0x200008, 0x200001});
    polling.select_page(4);
    ticks(2 * 9);
    ASSERT_EQ(value(basic, 1), "-2.00");  // -1024 * 1875 / 512 / 1875
    const int reads = static_cast<int>(drive.reads().size());
    PageGrid& g = basic.grid(0);
    pick_unit(g, plan_cell_editor(g, 1, col_unit, 1).binding, "DEC");
    EXPECT_EQ(value(basic, 1), "-1024");
    pick_unit(g, plan_cell_editor(g, 1, col_unit, 1).binding, "rpm");
    EXPECT_EQ(value(basic, 1), "-2.00");
    // A value the user wrote is shown in the new unit too.
    PageWriter writer(link);
    ASSERT_EQ(commit_text_edit(g, plan_cell_editor(g, 1, col_value, 1).binding, "3", writer),
              EditResult::written);
    pick_unit(g, plan_cell_editor(g, 1, col_unit, 1).binding, "DEC");
    EXPECT_EQ(value(basic, 1), "1536");
    // No read was needed for any of it.
    EXPECT_EQ(static_cast<int>(drive.reads().size()), reads);
}

TEST_F(Polling, ATextRowIsReadBySegmentedUpload) {
    rows(basic, {0x200005, 0x200001});
    polling.select_page(4);
    for (int i = 0; i < 40 && drive.reads().size() < 3; ++i) ticks(1);
    EXPECT_EQ(value(basic, 1), "TavroDrive");
    // Two initiates, then the two segments with alternating toggles.
    EXPECT_EQ(
        commands_for(0x200005),
        (std::vector<std::uint8_t>{sdo_read, sdo_read, sdo_segment_toggle0, sdo_segment_toggle1}));
    ticks(1);
    EXPECT_EQ(drive.reads().back(), 0x200001);
    EXPECT_EQ(link.is_access_str, 0);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_TRUE(link.str_temp_string.isEmpty());
}

TEST_F(Polling, ALateInitiateAnswerRestartsTheToggleButKeepsTheText) {
    rows(basic, {0x200005});
    polling.select_page(4);
    polling.next_request();
    auto feed = [&](SdoBytes rx) {
        link.rx_data = rx;
        polling.take_answer(link.get_rx_od());
    };
    const SdoBytes follows{sdo_upload_follows, 0x00, 0x20, 0x05, 14, 0, 0, 0};
    feed(follows);
    feed(follows);  // the answer to the repeated initiate starts the segments
    feed({0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G'});
    ASSERT_EQ(link.str_read_step, UploadStep::expect_toggle1);
    feed(follows);  // the drive repeats its answer to the initiate late
    EXPECT_EQ(link.str_read_step, UploadStep::expect_toggle0);
    feed({0x01, 'H', 'I', 'J', 'K', 'L', 'M', 'N'});  // last segment, toggle 0, seven bytes
    EXPECT_EQ(value(basic, 1), "ABCDEFGHIJKLMN");
}

TEST_F(Polling, AnAbortShowsQuestionMarksAndThePassGoesOn) {
    drive.core.faults().abort_objects[0x200001] = sim::abort_general;
    drive.core.faults().abort_objects[0x200005] = sim::abort_general;
    rows(basic, {0x200001, 0x200005, 0x200003});
    polling.select_page(4);
    ticks(2 * 3);
    EXPECT_EQ(value(basic, 1), "?????");
    EXPECT_EQ(value(basic, 2), "?????");
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200001, 0x200005, 0x200003}));
    EXPECT_EQ(value(basic, 3), "00FF");
    EXPECT_EQ(link.is_access_str, 0);
}

TEST_F(Polling, AnAbortInTheMiddleOfAnUploadEndsIt) {
    rows(basic, {0x200005, 0x200001});
    polling.select_page(4);
    for (int i = 0; i < 20 && link.str_read_step == UploadStep::idle; ++i) ticks(1);
    ASSERT_EQ(link.str_read_step, UploadStep::expect_toggle0);
    drive.core.faults().abort_objects[0x200005] = sim::abort_general;
    // The segment request now meets an upload the drive no longer runs.
    drive.core.store().set_text(0x200005, "x");
    ticks(2 * 3);
    EXPECT_EQ(value(basic, 1), "?????");
    EXPECT_EQ(drive.reads().back(), 0x200001);
}

TEST_F(Polling, AnExpeditedAnswerToATextRowShowsItsBytes) {
    sim::SimObject o;
    o.key = 0x200005;
    o.size = 4;
    o.value = 0x00434241;
    drive.core.store().put(o);
    rows(basic, {0x200005, 0x200001});
    polling.select_page(4);
    ticks(2 * 2);
    EXPECT_EQ(value(basic, 1), "ABC");
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200005, 0x200001}));
}

TEST_F(Polling, TextsFromTheDriveAreCutAt4KiB) {
    drive.core.store().set_text(0x200005, std::string(5000, 'x'));
    rows(basic, {0x200005, 0x200001});
    polling.select_page(4);
    for (int i = 0; i < 3000 && drive.reads().size() < 3; ++i) ticks(1);
    EXPECT_EQ(value(basic, 1).size(), PagePolling::text_cap);
    EXPECT_EQ(drive.reads().back(), 0x200001);
}

TEST_F(Polling, RowsOfUnknownTypeAreNeverAsked) {
    rows(basic, {0x200007, 0x200001});
    polling.select_page(4);
    ticks(2);
    EXPECT_TRUE(drive.sent.empty());
    ticks(2);
    EXPECT_EQ(drive.reads(), std::vector<std::int32_t>{0x200001});
    ticks(2 * 20);
    for (std::int32_t k : drive.reads()) EXPECT_NE(k, 0);
}

TEST_F(Polling, AChangeOfPageEndsAnUploadUnderWay) {
    rows(basic, {0x200005});
    rows(cloop, {0x200006, 0x200001});
    cloop.visible = true;
    polling.select_page(4);
    ticks(2);
    ASSERT_EQ(link.is_access_str, 1);
    polling.select_page(5);
    EXPECT_EQ(link.is_access_str, 0);
    ticks(2 * 2);
    EXPECT_EQ(value(cloop, 1), "3");
    EXPECT_EQ(value(cloop, 2), "1234");
    // Same by hiding the page in the middle of its upload: the search moves on and starts clean.
    polling.select_page(4);
    ticks(4);
    ASSERT_TRUE(link.str_read_step != UploadStep::idle || link.is_access_str != 0);
    basic.visible = false;
    cloop.grid(0).set_TextMatrix(1, col_value, "");
    ticks(2);
    EXPECT_EQ(st.poll_page, 5);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_EQ(link.is_access_str, 0);
    EXPECT_EQ(value(cloop, 1), "3");
    EXPECT_TRUE(basic.must_fresh());  // its pass was abandoned
}

TEST_F(Polling, TwoVisiblePagesAlternate) {
    rows(basic, {0x200001});
    rows(cloop, {0x200006});
    cloop.visible = true;
    polling.select_page(4);
    ticks(2 * 8 * 2 + 2);  // a pass of basic, a pass of cloop, one row of basic
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200001, 0x200006, 0x200001}));
    EXPECT_EQ(value(cloop, 1), "3");
}

TEST_F(Polling, APolledPageGetsItsReadValuesButNoAbortsOrWriteConfirmations) {
    FakePolledPage homing;
    homing.keys = {0x200001, 0x200006, 0x200009};
    homing.types = {2, 1, 2};
    drive.core.faults().abort_objects[0x200009] = sim::abort_no_object;
    forms.set(20, &homing);
    basic.visible = false;
    polling.select_page(20);
    ticks(2 * 3);
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200001, 0x200006, 0x200009}));
    EXPECT_EQ(homing.taken, (std::vector<std::pair<double, int>>{{1234, 0}, {3, 1}}));
    // A user's write to a listed object: its confirmation is no value to show.
    PageWriter writer(link);
    ASSERT_TRUE(writer.write(object_address(0x200001, 2), 4321));
    ticks(2);  // an idle tick; the receive tick takes the 0x60 answer
    ASSERT_EQ(drive.sent.back().command, sdo_write2);
    EXPECT_EQ(homing.taken.size(), 2u);
    ticks(2 * 4);  // the other idle ticks
    EXPECT_EQ(st.page_rounds, 0);
    ticks(2);  // the end of the pass
    EXPECT_EQ(st.page_rounds, 1);
    ticks(2);
    EXPECT_EQ(drive.reads().back(), 0x200001);  // entry 0 again
}

TEST_F(Polling, ATabbedPagePollsTheTabInView) {
    ParamPage tpdo{"TPDOSet", "", "TPDOSet", 8};
    tpdo.visible = true;
    rows(tpdo, {0x200001, 0x200003}, 3);
    rows(tpdo, {0x200006, 0x200004}, 5);
    forms.set(24, &tpdo);
    basic.visible = false;
    tpdo.current_tab = 3;
    polling.select_page(24);
    ticks(2);
    tpdo.current_tab = 5;
    ticks(2);
    EXPECT_EQ(drive.reads(), (std::vector<std::int32_t>{0x200001, 0x200004}));
    EXPECT_EQ(value(tpdo, 1, 3), "1234");
    EXPECT_EQ(value(tpdo, 2, 5), "7");
    EXPECT_EQ(value(tpdo, 2, 3), "");
}

TEST_F(Polling, AnEditIsWrittenShownAndTheNextReadIsFiltered) {
    rows(basic, {0x200001});
    polling.select_page(4);
    ticks(2);
    PageWriter writer(link);
    PageGrid& g = basic.grid(0);
    const CellBinding b = plan_cell_editor(g, 1, col_value, 1).binding;
    ASSERT_EQ(commit_text_edit(g, b, "4321", writer), EditResult::written);
    drive.serve();
    ASSERT_EQ(drive.sent.back().command, sdo_write2);
    EXPECT_EQ(drive.sent.back().data, 4321u);
    // The drive keeps its own limit: it holds 999 whatever was written.
    ticks(1);  // receive tick: the write's answer 0x60 shows the written value
    drive.core.store().set_value(0x200001, 999);
    EXPECT_EQ(value(basic, 1), "4321");
    ticks(2 * 8);  // the next pass's read of the row is dropped by the filter of the last write
    EXPECT_EQ(link.last_write_index, -1);
    EXPECT_EQ(value(basic, 1), "4321");
    ticks(2 * 8);
    EXPECT_EQ(value(basic, 1), "999");
}

TEST_F(Polling, NothingIsSentWithThePortClosed) {
    rows(basic, {0x200001});
    polling.select_page(4);
    port.close();
    ticks(40);
    PageWriter writer(link);
    const CellBinding b = plan_cell_editor(basic.grid(0), 1, col_value, 1).binding;
    EXPECT_EQ(commit_text_edit(basic.grid(0), b, "5", writer), EditResult::refused_closed);
    EXPECT_TRUE(port.tx.isEmpty());
    EXPECT_TRUE(drive.sent.empty());
    EXPECT_EQ(value(basic, 1), "");
}

}  // namespace
