// Bulk transfers end to end: the position table and the configuration lists against the
// simulated drive (seeded from the program's object source) through a real pty, the scheduler's
// ticks at a steady pace.
#include "link/ref_values.h"
#include "link/bulk_transfer.h"
#include "pages/pages_module.h"
#include "setup/bulk_config_list.h"
#include "setup/pos_flow_page.h"
#include "setup/pos_table.h"
#include "setup/pos_table_cdo.h"
#include "setup/pos_table_ctl_reg.h"
#include "setup/pos_table_items.h"
#include "setup/pos_table_transfer.h"
#include "sim/sdo_answers.h"
#include "setup_e2e_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

constexpr std::int32_t encoder = 10000;  // R of the simulated drive

// The object of item n as the shipped transfer list names it.
std::int32_t item_key(const PosFlowCdo& cdo, int n) {
    return cdo.cdo_lines[n].left(6).toInt(nullptr, 16);
}

struct BulkE2e : SetupE2e {
    BulkTransfer bulk{link, st};
    PosTable table;
    PosFlowCdo cdo = load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo");
    PosTableTransfer xfer{table, bulk, refs, cdo};

    void SetUp() override {
        SetupE2e::SetUp();
        ASSERT_FALSE(cdo.cdo_load_failed);
        ASSERT_TRUE(drive.set_value(0x641003, encoder));
        bulk.attach(sched, form);
        wait_for_encoder();
    }
    void open_port() {
        form.load();
        form.toggle_port();
        ASSERT_TRUE(form.is_open());
        wait_for_encoder();
    }
    void wait_for_encoder() {
        ASSERT_TRUE(run_until([&] { return refs.is_known(RefToken::ref_64100320); }));
        ASSERT_EQ(refs.get(RefToken::ref_64100320), encoder);
    }
    bool transfer_done() {
        return run_until([&] { return !xfer.busy(); });
    }
    void set_item(int n, std::int64_t raw) { ASSERT_TRUE(drive.set_value(item_key(cdo, n), raw)); }
};

// Distinct raw values for every item, with the texts a read must show for them (computed here
// from the unit rules, not by the code under test).
struct DriveTable {
    std::int64_t raw[pos_item_count];
    QString seg[PosTable::seg_rows][PosTable::seg_cols];
    QString pair[PosTable::pair_rows][PosTable::pair_cols];
};

DriveTable drive_table() {
    DriveTable d{};
    for (int p = 0; p < 8; ++p) {
        // 16384 raw = 16384 × 4000000 / 65536 / 10000 = 100 rps/s.
        d.raw[p] = 16384 * (p + 1);
        d.pair[p + 1][1] = QString::number(100 * (p + 1)) + ".00";
        d.raw[8 + p] = -8192 * (p + 1);
        d.pair[p + 1][2] = QString::number(-50 * (p + 1)) + ".00";
    }
    for (int s = 0; s < 32; ++s) {
        const int r = s + 1;
        d.raw[16 + s] = -100000 * s - 1;
        d.seg[r][PosTable::col_pos] = QString::number(-100000 * s - 1);
        // 8192 raw = 8192 × 1875 / 512 / 10000 = 3 rpm.
        d.raw[48 + s] = 8192 * s;
        d.seg[r][PosTable::col_speed] = QString::number(3 * s) + ".00";
        d.raw[80 + s] = 60000 + s;
        d.seg[r][PosTable::col_delay] = QString::number(60000 + s);
        const int ctl = s % 2 ? 0x5000 + s : 0xC01F;
        d.raw[112 + s] = ctl;
        d.seg[r][PosTable::col_ctl] =
            s % 2 ? "50" + QString("%1").arg(s, 2, 16, QChar('0')).toUpper() : "C01F";
        d.seg[r][PosTable::col_mode] = s % 2 ? "RN" : "A";
        d.seg[r][PosTable::col_start] = s % 2 ? "Wait" : "";
        d.raw[144 + s] = 1000 + s;
        d.seg[r][PosTable::col_loops] = QString::number(1000 + s);
        d.raw[176 + s] = (s % 8) * 16 + (7 - s % 8);
        d.seg[r][PosTable::col_acc] = QString::number(s % 8);
        d.seg[r][PosTable::col_dec] = QString::number(7 - s % 8);
    }
    return d;
}

void expect_table(const PosTable& t, const DriveTable& d) {
    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = PosTable::col_mode; c < PosTable::col_rest; ++c)
            EXPECT_EQ(t.seg(r, c), d.seg[r][c]) << "segment row " << r << " col " << c;
    for (int r = 1; r < PosTable::pair_rows; ++r)
        for (int c = 1; c < PosTable::pair_cols; ++c)
            EXPECT_EQ(t.pair(r, c), d.pair[r][c]) << "pair row " << r << " col " << c;
}

}  // namespace

TEST_F(BulkE2e, ReadTableFillsEveryCellWithTheDrivesValues) {
    const DriveTable d = drive_table();
    for (int n = 0; n < pos_item_count; ++n) set_item(n, d.raw[n]);
    table.press_segment(2, PosTable::col_pos, true);  // segment 1 selected
    ASSERT_TRUE(xfer.read_table());
    EXPECT_TRUE(xfer.busy());
    EXPECT_FALSE(xfer.read_table());  // no second start while it runs
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.read_result, "finished");
    EXPECT_EQ(xfer.percent_done, 0);
    EXPECT_EQ(st.bulk_mode, bulk_none);
    expect_table(table, d);
    EXPECT_EQ(table.field(0), "1");  // the selected segment's bit fields follow the read (0x5001)
    EXPECT_EQ(table.field(8), "1");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(BulkE2e, WriteThenReadGivesTheSameTable) {
    const DriveTable d = drive_table();
    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = PosTable::col_mode; c < PosTable::col_rest; ++c)
            table.set_seg(r, c, d.seg[r][c]);
    for (int r = 1; r < PosTable::pair_rows; ++r)
        for (int c = 1; c < PosTable::pair_cols; ++c) table.set_pair(r, c, d.pair[r][c]);
    ASSERT_TRUE(xfer.write_table());
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.write_result, "finished");
    for (int n = 0; n < pos_item_count; ++n) {
        const std::int64_t expected = n >= 80 && n < 176 ? d.raw[n] & 0xFFFF : d.raw[n];
        EXPECT_EQ(drive.value(item_key(cdo, n)), expected) << "item " << n;
    }
    table.clear_table();
    ASSERT_TRUE(xfer.read_table());
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.read_result, "finished");
    EXPECT_EQ(xfer.write_result, "");
    expect_table(table, d);
}

TEST_F(BulkE2e, TenAbortsOnOneItemFailTheRunAndAnAcceptedItemStartsTheCountAfresh) {
    // Nine aborts on each of two neighbouring items: eighteen in all, never ten in a row.
    sim::SimFaults f;
    for (int item : {20, 21}) {
        f.abort_objects[item_key(cdo, item)] = sim::abort_general;
        f.abort_times[item_key(cdo, item)] = 9;
    }
    drive.set_faults(f);
    ASSERT_TRUE(xfer.write_table());
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.write_result, "finished");
    // A request repeated while its answer was still on the way adds to these under load.
    EXPECT_GE(requests_for(item_key(cdo, 20)), 10);
    EXPECT_GE(requests_for(item_key(cdo, 21)), 10);

    // An item the drive always refuses: ten requests, then "failed"; nothing after it is asked.
    for (bool read : {true, false}) {
        drive.clear_faults();
        drive.clear_log();
        f = {};
        f.abort_objects[item_key(cdo, 100)] = 0x06090011;
        drive.set_faults(f);
        table.set_seg(5, PosTable::col_pos, "42");
        ASSERT_TRUE(read ? xfer.read_table() : xfer.write_table());
        ASSERT_TRUE(transfer_done());
        EXPECT_EQ(read ? xfer.read_result : xfer.write_result, "failed");
        EXPECT_EQ(xfer.percent_done, 0);
        EXPECT_EQ(bulk.bulk_abort_count, 0);
        EXPECT_GE(requests_for(item_key(cdo, 100)), 10);
        EXPECT_EQ(requests_for(item_key(cdo, 101)), 0);
        // A failed read keeps what arrived before the refused item.
        EXPECT_EQ(table.seg(5, PosTable::col_pos), read ? "0" : "42");
    }
}

TEST_F(BulkE2e, AnItemLeftUnansweredIsAskedAgainUntilItGetsThrough) {
    sim::SimFaults f;
    f.silent_objects[item_key(cdo, 130)] = 3;
    drive.set_faults(f);
    set_item(130, 0x8000);
    ASSERT_TRUE(xfer.read_table());
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.read_result, "finished");
    EXPECT_GE(requests_for(item_key(cdo, 130)), 4);
    EXPECT_EQ(table.seg(130 - 111, PosTable::col_ctl), "8000");
    EXPECT_EQ(table.seg(130 - 111, PosTable::col_start), "Interrupt");
}

TEST_F(BulkE2e, LinkLossMidTransferFailsItAndItNeverResumes) {
    st.Comm_Over_Time_Cnts = 40;
    sim::SimFaults f;
    f.silent_objects[item_key(cdo, 60)] = -1;
    drive.set_faults(f);
    ASSERT_TRUE(xfer.write_table());
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.write_result, "failed");
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_FALSE(form.is_open());  // the link loss closed the port
    EXPECT_EQ(xfer.percent_done, 0);

    drive.clear_faults();
    ASSERT_TRUE(drive.wait_until_quiet());  // a retry on the line before the loss
    drive.clear_log();
    open_port();
    run_until([] { return false; }, 300);
    EXPECT_EQ(requests_for(item_key(cdo, 60)), 0);
    EXPECT_EQ(requests_for(item_key(cdo, 61)), 0);
    EXPECT_EQ(xfer.write_result, "failed");
}

TEST_F(BulkE2e, PortCloseMidTransferFailsItAndItNeverResumes) {
    for (int n = 0; n < pos_item_count; ++n) set_item(n, 0);
    set_item(150, 9);
    set_item(20, 5);
    ASSERT_TRUE(xfer.read_table());
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 100; }));
    form.toggle_port();  // CLOSE
    ASSERT_FALSE(form.is_open());
    EXPECT_FALSE(xfer.busy());
    EXPECT_EQ(xfer.read_result, "failed");
    EXPECT_EQ(table.seg(5, PosTable::col_pos), "5");
    EXPECT_EQ(table.seg(7, PosTable::col_loops), "0");  // item 150 never arrived

    ASSERT_TRUE(drive.wait_until_quiet());  // a request on the line before the close
    drive.clear_log();
    open_port();
    run_until([] { return false; }, 300);
    EXPECT_EQ(requests_for(item_key(cdo, 150)), 0);
    EXPECT_EQ(table.seg(7, PosTable::col_loops), "0");
}

TEST_F(BulkE2e, AVanishingPortEndsTheTransfer) {
    ASSERT_TRUE(xfer.write_table());
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 20; }));
    drive.vanish();
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.write_result, "failed");
    EXPECT_EQ(st.bulk_mode, bulk_none);
}

TEST_F(BulkE2e, ConfigurationListsWriteAndReadRowByRow) {
    ASSERT_TRUE(drive.set_value(0x240401, 0));
    BulkConfigList write_list{bulk_config_write};
    write_list.rows = {
        {"24040110", "0xFFFF", "", "", "", "", false},      // hexadecimal source value
        {"24030120", "4294967295", "", "", "", "", false},  // sent as -1
        {"24040210", "5", "", "Invalid", "", "", true},     // neither sent nor changed
        {"24040310", "6", "", "Illegal", "", "", true},
        {"24080110", "7", "", "", "", "", false},  // read-only: refused
        {"24040410", "9", "", "", "", "", false},
    };
    ASSERT_TRUE(write_list.start(bulk));
    ASSERT_TRUE(run_until([&] { return !write_list.busy(); }));
    EXPECT_EQ(write_list.status, "Finished! Fail:1");
    EXPECT_DOUBLE_EQ(write_list.progress_bar, 100.0);
    EXPECT_EQ(drive.value(0x240401), 65535);
    EXPECT_EQ(drive.value(0x240301), -1);
    EXPECT_EQ(drive.value(0x240404), 9);
    EXPECT_EQ(requests_for(0x240402) + requests_for(0x240403), 0);
    const char* results[] = {"True", "True", "Invalid", "Illegal", "False", "True"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(write_list.rows[i].result, results[i]) << i;
    EXPECT_TRUE(write_list.rows[4].red);
    EXPECT_FALSE(write_list.rows[5].red);

    BulkConfigList read_list{bulk_config_read};
    read_list.rows = {
        {"24040110", "", "", "", "", "", false},
        {"24030120", "", "", "", "", "", false},  // unsigned by the row's size
        {"2FFE0120", "", "", "", "", "", false},  // no such object
        {"24040460", "", "", "", "", "", false},  // no bit length: refused without a request
    };
    ASSERT_TRUE(read_list.start(bulk));
    ASSERT_TRUE(run_until([&] { return !read_list.busy(); }));
    EXPECT_EQ(read_list.status, "Finished! Fail:2");
    EXPECT_EQ(read_list.rows[0].value, "65535");
    EXPECT_EQ(read_list.rows[1].value, "4294967295");
    EXPECT_EQ(read_list.rows[2].result, "False");
    EXPECT_EQ(read_list.rows[3].result, "False");
    EXPECT_EQ(read_list.rows[0].result, "True");
}

TEST_F(BulkE2e, PolledPageShowsTheCurrentSegmentAndRemainingLoopsAndPausesForATransfer) {
    // The position table's poll slot in the workspace, polled as the program polls its pages.
    constexpr int posflow_slot = 21;
    PagesModule pages{link, st, [this] { return form.is_open(); }};
    // The window's polled page over the table, reading the shipped key file as its window does.
    PosFlowPage page{table, pages.writer};
    ASSERT_TRUE(page.load_keys(TAVRO_SYS_DIR "/PosFlow.ini"));
    ASSERT_EQ(page.get_ODS_Num(), 33);
    page.visible_query = [] { return true; };
    pages.grid_forms.set(posflow_slot, &page);
    sched.set_page(&pages.polling);
    ASSERT_TRUE(drive.set_value(0x241002, 5));
    ASSERT_TRUE(drive.set_value(0x240801, 3));
    ASSERT_TRUE(drive.set_value(0x240820, 65535));
    pages.polling.select_page(posflow_slot);
    ASSERT_TRUE(run_until([&] {
        return table.current_index() == "5" && table.seg(32, PosTable::col_rest) == "65535";
    }));
    EXPECT_EQ(table.seg(1, PosTable::col_rest), "3");

    // While the table is read, the send half belongs to the transfer alone.
    ASSERT_TRUE(xfer.read_table());
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 2; }));
    drive.clear_log();
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 60; }));
    EXPECT_EQ(requests_for(0x241002), 0);
    ASSERT_TRUE(transfer_done());
    EXPECT_EQ(xfer.read_result, "finished");
    ASSERT_TRUE(drive.set_value(0x241002, 9));
    EXPECT_TRUE(run_until([&] { return table.current_index() == "9"; }));
}
