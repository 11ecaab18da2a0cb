// The bulk activity tick by tick: which answers belong to the row in progress, the abort rule of
// the position table, skipped rows of a write list, and how a run ends.
#include "link/bulk_transfer.h"

#include <gtest/gtest.h>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/clock.h"
#include "platform/message_sink.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Implements BulkRows over string lists. Row p reads index p - first, and end_row is one past the
// last row. For example, first = 1 with five addresses gives rows 1 to 5 and end_row 6. Every
// callback is recorded so the tests can compare what the transfer reported.
struct Rows : BulkRows {
    QStringList addresses;
    QStringList results;  // "Invalid" rows of a write list are skipped
    int first = 0;
    std::vector<std::pair<int, bool>> answered;
    std::vector<double> progresses;
    std::vector<BulkEnd> ends;

    int first_row() const override { return first; }
    int end_row() const override { return static_cast<int>(addresses.size()) + first; }
    QString address_text(int p) const override { return addresses.value(p - first); }
    // QStringList::value returns an empty string past the end of the list, so a row with no entry
    // in results is never skipped.
    bool skip_row(int p) const override { return results.value(p - first) == "Invalid"; }
    // Each row writes a different value, 100 + p.
    std::optional<std::int32_t> write_value(int p) const override { return 100 + p; }
    void row_answered(int p, bool ok, const SdoBytes*) override { answered.emplace_back(p, ok); }
    void progress(double percent) override { progresses.push_back(percent); }
    void ended(BulkEnd how) override { ends.push_back(how); }
};

// Connects a fake port, the link, the state and the scheduler, with the bulk transfer registered.
// A manual clock means no real time passes, and a recording sink keeps messages off the screen.
struct BulkRig : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    LiveStatus live;
    LinkScheduler sched{link, st, live};
    ManualClock mc;
    ScopedClock scoped{mc};
    BulkTransfer bulk{link, st};
    Rows rows;
    RecordingMessageSink sink;
    ScopedMessageSink quiet{sink};

    void SetUp() override {
        port.open();
        // The scheduler drives the transfer from its ticks, so every send() and receive() below is
        // one scheduler tick.
        sched.set_bulk(&bulk);
    }
    void start(BulkMode mode) {
        ASSERT_TRUE(bulk.start(mode, rows));
        for (int i = 0; i < 3; ++i) sched.tick();  // warm-up: flush only
        // Ticks alternate between send and receive halves, so after the warm-up the next tick must
        // be a send.
        ASSERT_EQ(st.sendmod, TickHalf::send);
    }
    // One send tick; the key of the request it wrote (0 for none).
    std::int32_t send() {
        // Clearing tx first means only the bytes written by this tick are looked at.
        port.tx.clear();
        sched.tick();
        // Fewer than the 10 bytes of a whole frame means this tick wrote no request.
        if (port.tx.size() < 10) return 0;
        SdoBytes b{};
        // Bytes 1 to 8 of the 10-byte frame are the SDO bytes that sdo_object_key reads.
        for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(port.tx[i + 1]);
        return sdo_object_key(b);
    }
    // Frames the drive sends, then one receive tick.
    void receive(std::initializer_list<std::pair<std::uint8_t, std::int32_t>> frames) {
        for (auto [cmd, key] : frames) {
            // The key is packed as byte 1 = key >> 8, byte 2 = key >> 16 and byte 3 = the low
            // byte, each truncated to 8 bits. For example, 0x240001 becomes 0x00, 0x24, 0x01.
            const SdoBytes b{cmd, static_cast<std::uint8_t>(key >> 8),
                             static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key)};
            // Frames are built for link.COMM_ID so the reader takes them as coming from the node
            // it talks to.
            const SdoFrame f = make_frame(link.COMM_ID, b);
            port.rx.append(reinterpret_cast<const char*>(f.data()), 10);
        }
        // This single tick consumes every queued frame; the echo test checks this by finding
        // port.rx empty afterwards.
        sched.tick();
    }
};

}  // namespace

// Nine aborts on row 0 leave the run going with a count of 9. A completed write resets the count
// and moves on to row 1. Ten more aborts then end the run, and the failed row is never reported
// through row_answered.
TEST_F(BulkRig, TenAbortsInARowEndATableRunAndAnAcceptedItemStartsTheCountAfresh) {
    rows.addresses = {"24000120", "24000220", "24000320"};
    start(bulk_table_write);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(send(), 0x240001);
        receive({{sdo_abort, 0x240001}});
    }
    EXPECT_EQ(bulk.bulk_abort_count, 9);
    ASSERT_EQ(send(), 0x240001);
    receive({{sdo_write_done, 0x240001}});
    EXPECT_EQ(bulk.bulk_abort_count, 0);
    EXPECT_EQ(st.bulk_pointer, 1);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(send(), 0x240002);
        receive({{sdo_abort, 0x240002}});
    }
    EXPECT_EQ(st.bulk_mode, bulk_table_write);
    ASSERT_EQ(send(), 0x240002);
    // This is the tenth abort in a row for row 1, which ends the run.
    receive({{sdo_abort, 0x240002}});
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_EQ(bulk.bulk_abort_count, 0);
    ASSERT_EQ(rows.ends.size(), 1u);
    EXPECT_EQ(rows.ends[0], BulkEnd::aborted);
    EXPECT_EQ(rows.answered, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST_F(BulkRig, EchoesAndOtherObjectsArePassedOverInTheSameTick) {
    rows.addresses = {"24000120", "24000220"};
    start(bulk_table_write);
    ASSERT_EQ(send(), 0x240001);
    // The write echo and the value for another object, 0x260100, are ignored. Only write_done for
    // 0x240001 answers the row, and all three frames go in one tick.
    receive({{sdo_write4, 0x240001}, {sdo_value2, 0x260100}, {sdo_write_done, 0x240001}});
    EXPECT_EQ(st.bulk_pointer, 1);
    EXPECT_EQ(port.rx.size(), 0);
    // Progress is the new pointer × 100 / end_row, here 1 × 100 / 2 = 50.
    EXPECT_EQ(rows.progresses, std::vector<double>{50.0});
    // Ends the first run, because start refuses while a run is active.
    bulk.link_ended();
    // A read takes a refusal of its item too, but only a value moves it on.
    rows.addresses = {"24000120"};
    start(bulk_table_read);
    ASSERT_EQ(send(), 0x240001);
    // After the refusal the same key is sent again, so the row has not moved on.
    receive({{sdo_read, 0x240001}});
    ASSERT_EQ(send(), 0x240001);
    receive({{sdo_value4, 0x240001}});
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_EQ(rows.ends.back(), BulkEnd::finished);
}

// Rows 1 to 5 have rows 4 and 5 marked Invalid. A refused row is reported as failed but the run
// continues. The run ends on the tick that skips row 5, and skipped rows add no progress report.
TEST_F(BulkRig, WriteListSkipsMarkedRowsAndEndsOnTheTickThatSkipsTheLast) {
    rows.first = 1;
    rows.addresses = {"24040110", "24040210", "24040310", "24040410", "24040510"};
    rows.results = {"", "", "", "Invalid", "Invalid"};
    start(bulk_config_write);
    for (std::int32_t key : {0x240401, 0x240402}) {
        ASSERT_EQ(send(), key);
        receive({{sdo_write_done, key}});
    }
    ASSERT_EQ(send(), 0x240403);
    receive({{sdo_abort, 0x240403}});  // refused: the row fails, the run goes on
    // A skipped row uses up a send tick without writing a frame.
    EXPECT_EQ(send(), 0);              // row 4 skipped
    EXPECT_EQ(st.bulk_mode, bulk_config_write);
    // The empty receive tick is needed to bring the scheduler back to a send tick.
    receive({});
    EXPECT_EQ(send(), 0);  // row 5 skipped: the end
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_EQ(rows.answered, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}}));
    ASSERT_EQ(rows.progresses.size(), 3u);
    // After row 3 the pointer is 4 and end_row is 6, so progress is 4 × 100 / 6.
    EXPECT_DOUBLE_EQ(rows.progresses.back(), 4 * 100.0 / 6);
    EXPECT_EQ(rows.ends, std::vector<BulkEnd>{BulkEnd::finished});
}

// In a list read, an address the transfer cannot turn into a request fails only its own row, with
// nothing sent, and the next tick sends row 2. In a table read, the same kind of address ends the
// whole run with bad_request.
TEST_F(BulkRig, AnUnusableRowFailsAListRowButStopsATableRun) {
    rows.first = 1;
    rows.addresses = {"24040160", "24040210"};
    start(bulk_config_read);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(rows.answered, (std::vector<std::pair<int, bool>>{{1, false}}));
    receive({});
    EXPECT_EQ(send(), 0x240402);

    rows.first = 0;
    rows.answered.clear();
    // The list run has not ended, so the mode is cleared directly to allow the next start.
    st.bulk_mode = bulk_none;
    rows.addresses = {"2404016"};
    start(bulk_table_read);
    EXPECT_EQ(send(), 0);
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_EQ(rows.ends.back(), BulkEnd::bad_request);
}

// Only one run may be active at a time. A second link_ended reports nothing, start refuses while
// the port is closed, and start succeeds again once the port is open.
TEST_F(BulkRig, LinkEndEndsTheRunOnceAndANewRunMayStart) {
    rows.addresses = {"24000120"};
    start(bulk_table_read);
    EXPECT_FALSE(bulk.start(bulk_table_write, rows));  // one run at a time
    bulk.link_ended();
    bulk.link_ended();
    EXPECT_EQ(rows.ends, std::vector<BulkEnd>{BulkEnd::link_ended});
    EXPECT_EQ(st.bulk_mode, bulk_none);
    port.close();
    EXPECT_FALSE(bulk.start(bulk_table_read, rows));
    port.open();
    EXPECT_TRUE(bulk.start(bulk_table_read, rows));
}
