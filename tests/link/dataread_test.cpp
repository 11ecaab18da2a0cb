/*
 * Exercises DriveLink::Dataread on frames queued in a fake port's receive buffer. The cases cover
 * decoding a good frame, waiting once on the port for a short frame, keeping later bytes after a
 * bad checksum, discarding all input from another node, reading one frame per call, and handling
 * random bytes. Frames come from the helper below, built from hex SDO bytes with optional checksum
 * damage.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <random>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "platform/clock.h"

using namespace tavro;
using tavro::testing::FakeSerialPort;

namespace {
// Turns eight hex bytes into a 10-byte frame for node. Adding checksum_delta to byte 9 damages the
// checksum whenever the delta is nonzero.
QByteArray frame(std::uint8_t node, const char* sdo_hex, int checksum_delta = 0) {
    SdoBytes sdo{};
    QByteArray d = QByteArray::fromHex(sdo_hex);
    for (int i = 0; i < 8; ++i) sdo[i] = static_cast<std::uint8_t>(d[i]);
    SdoFrame f = make_frame(node, sdo);
    f[9] = static_cast<std::uint8_t>(f[9] + checksum_delta);
    return QByteArray(reinterpret_cast<const char*>(f.data()), 10);
}

struct Reader : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    // A manual clock records sleeps, so a test can show that waiting happened on the port and not
    // by sleeping.
    ScopedClock scoped{mc};
    void SetUp() override { port.open(); }
};
}  // namespace

TEST_F(Reader, AcceptsAGoodFrameAndDecodesIt) {
    port.rx = frame(127, "4b01260034120000");
    EXPECT_EQ(link.Dataread(), rx_ok);
    // Bytes 01 26 00 give object 0x260100, and data bytes 34 12 give 0x1234.
    EXPECT_EQ(link.get_rx_od(), 0x260100);
    EXPECT_EQ(link.get_rx_data(2), 0x1234);
    EXPECT_TRUE(port.waits.empty());
}

TEST_F(Reader, ShortInputWaitsOnceOnThePortThenGivesUpLeavingTheBytes) {
    // Only 9 of the 10 bytes are queued.
    port.rx = frame(127, "4b01260034120000").left(9);
    EXPECT_EQ(link.Dataread(), rx_short);
    EXPECT_EQ(port.rx.size(), 9);
    EXPECT_EQ(port.waits, std::vector<int>{2});
    EXPECT_TRUE(mc.sleeps.empty());  // the wait is on the port, not a sleep
}

TEST_F(Reader, ALateLastByteIsPickedUpByTheRetryWait) {
    const QByteArray f = frame(127, "4f00230701000000");
    port.rx = f.left(9);
    int polls = 0;
    port.on_poll = [&](FakeSerialPort& p) {
        // The last byte arrives on the second poll, which falls inside the single retry wait.
        if (++polls == 2) p.rx.append(f.right(1));
    };
    EXPECT_EQ(link.Dataread(), rx_ok);
    EXPECT_EQ(link.get_rx_od(), 0x230007);
    EXPECT_EQ(port.waits, std::vector<int>{2});
}

TEST_F(Reader, BadChecksumKeepsTheRestAndStillFillsRxData) {
    port.rx = frame(127, "4340600078563412", 1) + frame(127, "4f41600007000000");
    EXPECT_EQ(link.Dataread(), rx_bad_checksum);
    // The damaged frame is still decoded, and the 10 bytes of the second frame stay queued for the
    // next call.
    EXPECT_EQ(link.get_rx_od(), 0x604000);  // the damaged frame's bytes
    EXPECT_EQ(port.rx.size(), 10);
    EXPECT_EQ(link.Dataread(), rx_ok);
    EXPECT_EQ(link.get_rx_data(1), 7);
}

TEST_F(Reader, AnotherNodeDiscardsAllWaitingInputWhateverItsChecksum) {
    for (int delta : {0, 5}) {
        // The frame from node 5 comes first; with a good or a bad checksum, both it and the valid
        // frame behind it are dropped.
        port.rx = frame(5, "4b01260034120000", delta) + frame(127, "4b01260034120000");
        EXPECT_EQ(link.Dataread(), rx_wrong_node);
        EXPECT_TRUE(port.rx.isEmpty());
    }
}

TEST_F(Reader, ReadsSeveralWaitingFramesOneAtATime) {
    port.rx = frame(127, "4f00230701000000") + frame(127, "6040600000000000") +
              frame(127, "800a100000000206");
    EXPECT_EQ(link.Dataread(), rx_ok);
    EXPECT_EQ(link.rx_data[0], 0x4F);
    EXPECT_EQ(link.Dataread(), rx_ok);
    EXPECT_EQ(link.rx_data[0], 0x60);
    EXPECT_EQ(link.Dataread(), rx_ok);
    EXPECT_EQ(link.rx_data[0], 0x80);
    // Once all three frames are taken, the empty buffer reads as short.
    EXPECT_EQ(link.Dataread(), rx_short);
}

TEST_F(Reader, ClosedPortReadsNothing) {
    port.rx = frame(127, "4b01260034120000");
    port.close();
    EXPECT_EQ(link.Dataread(), rx_short);
}

// Runs 500 seeded rounds of up to 63 random bytes, sometimes behind a valid frame. Each result
// must be one of the four codes, and the accessors are called with many arguments after each read.
// guard stops a round after 20 reads.
TEST_F(Reader, RandomBytesNeverCrashTheDecoder) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 500; ++round) {
        port.rx.clear();
        const int n = static_cast<int>(rng() % 64);
        for (int i = 0; i < n; ++i) port.rx.append(static_cast<char>(rng() & 0xFF));
        if (rng() % 2) port.rx.prepend(frame(127, "4b01260034120000"));
        for (int guard = 0; guard < 20 && !port.rx.isEmpty(); ++guard) {
            const std::uint8_t s = link.Dataread();
            ASSERT_TRUE(s == rx_ok || s == rx_bad_checksum || s == rx_short || s == rx_wrong_node);
            for (std::uint8_t t : {1, 2, 4, 6, 11, 12, 14, 200}) (void)link.get_rx_data(t);
            (void)link.get_rx_od();
            if (s == rx_short) break;
        }
    }
}
