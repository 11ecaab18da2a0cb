/*
 * Checks the exact bytes DriveLink writes for each request kind, then the free helpers that decode
 * answers, convert keys and addresses, and trim text. Sent frames go to a fake port's tx buffer,
 * which can also be closed, busy, holding input or failing on write. A manual clock records each
 * sleep instead of waiting, so the 5 ms wait after every framed request, and its absence on paced
 * calls, can be asserted.
 */
#include "link/sdo_frame.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "platform/clock.h"
#include "platform/text_helpers.h"

using namespace tavro;
using tavro::testing::FakeSerialPort;

namespace {
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

struct SentFrames : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    ManualClock mc;
    ScopedClock scoped{mc};
    void SetUp() override { port.open(); }
};
}  // namespace

// One row per request: address, value, wr, str_read_step -> bytes on the wire.
TEST_F(SentFrames, RequestsAreFramedByteExact) {
    struct Row {
        std::int32_t address;
        double value;
        std::uint8_t wr;
        // Cast directly to UploadStep, so step 3 stands for a value with no named step.
        int step;        // 0 initiate, 1 toggle 0, 2 toggle 1, 3 no such step
        QByteArray sdo;  // bytes 1..8
    } rows[] = {
        {0x23000701, 1, 0, 0, hex("2f00230701000000")},
        {0x26010002, 0, 1, 0, hex("4001260000000000")},
        {0x60400002, 0x1234, 0, 0, hex("2b40600034120000")},
        {0x607A0004, -1, 0, 0, hex("237a6000ffffffff")},
        {0x607A0004, 2.5, 0, 0, hex("237a600002000000")},  // halves to even
        {0x607A0004, 3.5, 0, 0, hex("237a600004000000")},
        {0x10080006, 0, 0, 0, hex("0008100000000000")},  // write of a text size: command 0
        {0x10080003, 7, 0, 0, hex("0008100007000000")},  // unknown size code
        {0x10080006, 0, 1, 0, hex("4008100000000000")},  // segmented upload: initiate
        {0x10080006, 0, 1, 1, hex("6008100000000000")},  // toggle 0
        {0x10080006, 0, 1, 2, hex("7008100000000000")},  // toggle 1
        {0x10080006, 0, 1, 3, hex("0008100000000000")},
        {0x10080004, 0, 1, 2, hex("4008100000000000")},  // step only matters for size 6
        {static_cast<std::int32_t>(0xA0010204), 5, 0, 0,
         hex("2301a00205000000")},  // index >= 0x8000
        {static_cast<std::int32_t>(0xFFFF0101), 0, 1, 0, hex("40ffff0100000000")},
    };
    for (const auto& r : rows) {
        port.tx.clear();
        link.str_read_step = static_cast<UploadStep>(r.step);
        ASSERT_TRUE(link.sendata2(r.address, r.value, r.wr));
        ASSERT_EQ(port.tx.size(), 10);
        EXPECT_EQ(port.tx.mid(1, 8).toHex(), r.sdo.toHex()) << std::hex << r.address;
        // Every frame starts with the byte 127 (0x7F).
        EXPECT_EQ(static_cast<std::uint8_t>(port.tx[0]), 127);
        unsigned sum = 0;
        for (char c : port.tx) sum += static_cast<std::uint8_t>(c);
        // The last byte is chosen so that all ten bytes sum to 0 modulo 256.
        EXPECT_EQ(sum % 256, 0u);
    }
    EXPECT_EQ(port.tx.size(), 10);
}

TEST_F(SentFrames, TheTwoReferenceFramesAreExact) {
    link.sendata2(0x23000701, 1, 0);
    // Checksum worked out: 0x7F + 0x2F + 0x23 + 0x07 + 0x01 = 0xD9, and 0x100 - 0xD9 = 0x27.
    EXPECT_EQ(port.tx, hex("7f2f0023070100000027"));
    port.tx.clear();
    link.sendata2(0x26010002, 0, 1);
    // Checksum worked out: 0x7F + 0x40 + 0x01 + 0x26 = 0xE6, and 0x100 - 0xE6 = 0x1A.
    EXPECT_EQ(port.tx, hex("7f40012600000000001a"));
}

TEST_F(SentFrames, WritesRememberTheirAddressAndEveryRequestWaitsFiveMs) {
    link.sendata2(0x60400002, 6, 0);
    EXPECT_EQ(link.last_write_index, 0x60400002);
    link.sendata2(0x10080006, 0, 0);
    EXPECT_EQ(link.last_write_index, 0x10080006);
    link.sendata2(0x60410002, 0, 1);  // reads leave it alone
    EXPECT_EQ(link.last_write_index, 0x10080006);
    EXPECT_EQ(mc.sleeps, (std::vector<int>{5, 5, 5}));
}

TEST_F(SentFrames, ClosedPortAndOutOfRangeValuesSendNothingAndSaySo) {
    // Values outside the int32 range, and NaN, are refused before anything is sent or recorded.
    EXPECT_FALSE(link.sendata2(0x607A0004, 2147483648.0, 0));
    EXPECT_FALSE(link.sendata2(0x607A0004, -2147483649.0, 0));
    EXPECT_FALSE(link.sendata2(0x607A0004, std::nan(""), 0));
    EXPECT_TRUE(port.tx.isEmpty());
    EXPECT_EQ(link.last_write_index, 0);
    port.close();
    EXPECT_FALSE(link.sendata2(0x60400002, 1, 0));
    // On a closed port the write still records its address, although it returns false and sends
    // nothing.
    EXPECT_EQ(link.last_write_index, 0x60400002);  // recorded as the drive-facing code expects
    EXPECT_TRUE(port.tx.isEmpty());
    // Text sent on a closed port is not written, yet the call still returns comm_ok.
    EXPECT_EQ(link.Datawrite_str("hi\r"), comm_ok);
    EXPECT_TRUE(port.tx.isEmpty());
}

TEST_F(SentFrames, TextGoesOutUnchangedAndItsFailureReachesTheCaller) {
    EXPECT_EQ(link.Datawrite_str("hi\r"), comm_ok);
    EXPECT_EQ(port.tx, QByteArray("hi\r"));
    port.write_error = comm_device_error;
    EXPECT_EQ(link.Datawrite_str("go\r"), comm_device_error);
    EXPECT_FALSE(link.sendata2(0x60400002, 1, 0));
}

TEST_F(SentFrames, PacedSegmentRequestsSendOnTheFirstFourthFifthEighth) {
    link.str_read_step = UploadStep::expect_toggle0;
    std::vector<int> sent;
    for (int call = 1; call <= 9; ++call)
        if (link.sendata(0x23000806, 0, 1)) sent.push_back(call);
    EXPECT_EQ(sent, (std::vector<int>{1, 4, 5, 8, 9}));
    EXPECT_TRUE(mc.sleeps.empty());  // no 5 ms wait
    // An answer resets the pace, so a prompt drive gets every request.
    sent.clear();
    for (int call = 1; call <= 3; ++call) {
        // Resetting seg_pace_count as an answer would lets every call send.
        link.seg_pace_count = 0;
        if (link.sendata(0x23000806, 0, 1)) sent.push_back(call);
    }
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3}));
    // Initiates and plain reads are not paced; writes do not touch last_write_index.
    link.str_read_step = UploadStep::idle;
    link.seg_pace_count = 1;
    EXPECT_TRUE(link.sendata(0x23000806, 0, 1));
    EXPECT_TRUE(link.sendata(0x23000101, 3, 0));
    EXPECT_EQ(link.last_write_index, 0);
}

TEST_F(SentFrames, PacedRequestsHoldBackWhileInputWaitsAndOutputIsBusy) {
    // A byte waiting in input together with output still pending holds the request back. Once
    // output is clear, it goes out even though the input byte remains.
    port.rx = hex("01");
    port.out_pending = 3;
    EXPECT_FALSE(link.sendata(0x26010002, 0, 1));
    port.out_pending = 0;
    EXPECT_TRUE(link.sendata(0x26010002, 0, 1));
}

TEST(RxData, DecodesEveryTypeCode) {
    struct Case {
        const char* data;
        std::uint8_t type;
        double expected;
    } cases[] = {
        {"ff000000", 1, 255},         {"ff000000", 11, -1},
        {"7f000000", 11, 127},        {"80000000", 11, -128},
        {"0080ffff", 2, 32768},       {"0080ffff", 12, -32768},
        {"ff7f0000", 12, 32767},      {"ffffffff", 4, 4294967295.0},
        {"ffffffff", 14, -1},         {"00000080", 14, -2147483648.0},
        {"ffffff7f", 14, 2147483647}, {"34120000", 6, 0},
        {"34120000", 3, 0},           {"78563412", 4, 0x12345678},
        {"34120000", 0, 0},
    };
    for (const auto& c : cases) {
        // A 0x43 answer from object 0x2601 sub 0. Data bytes 4..7 are filled from each case, read
        // little-endian.
        SdoBytes sdo{0x43, 0x01, 0x26, 0x00};
        QByteArray d = hex(c.data);
        for (int i = 0; i < 4; ++i) sdo[4 + i] = static_cast<std::uint8_t>(d[i]);
        // Type codes: 1 and 11 read an unsigned or signed byte, 2 and 12 a 16-bit word, and 4 and
        // 14 a 32-bit word. Codes 0, 3 and 6 yield 0.
        EXPECT_DOUBLE_EQ(sdo_value(sdo, c.type), c.expected) << c.data << " type " << int(c.type);
    }
    SdoBytes answer{0x4B, 0x01, 0x26, 0x00};
    // Bytes 1..3 (01 26 00) become key 0x260100.
    EXPECT_EQ(sdo_object_key(answer), 0x260100);
    EXPECT_EQ(key_of_address(static_cast<std::int32_t>(0xA0010204)), 0xA00102);
    // object_address puts the size code back in the low byte, the reverse of key_of_address.
    EXPECT_EQ(object_address(0xA00102, 4), static_cast<std::int32_t>(0xA0010204));
}

TEST(TextHelpers, StripBlanksAndTrimTail) {
    // Spaces, CR, LF and NUL are removed, while a tab is kept.
    EXPECT_EQ(strip_blanks("A B\r\n"), "AB");
    EXPECT_EQ(strip_blanks(QString::fromUtf8(" \r\n \0", 5)), "");
    EXPECT_EQ(strip_blanks("\tA"), "\tA");
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {"AB  ", "AB"},
        {"A   ", "A"},
        {"   ", " "},
        {"", ""},
        {"A\r", "A\r"},
        {QByteArray("AB\0\0\n \0", 7), "AB"},
        {QByteArray("\0\0", 2), QByteArray("\0", 1)},
        {"A\t ", "A\t"},
        // Long padding, as the database's fields have it.
        {QByteArray("AB") + QByteArray(4094, '\0'), "AB"},
        {QByteArray(9, '\0'), QByteArray("\0", 1)},
        {QByteArray(17, '\0'), QByteArray("\0", 1)},
        {QByteArray("X") + QByteArray(8, '\0') + " " + QByteArray(8, '\0'), "X"},
        {QByteArray("A") + QByteArray(9, '\0') + "C" + QByteArray(17, '\0'),
         QByteArray("A") + QByteArray(9, '\0') + "C"},
        {QByteArray(16, '\0') + "Z", QByteArray(16, '\0') + "Z"},
        {QByteArray("ABCDEFGHIJ") + QByteArray(3, '\0') + "\n", "ABCDEFGHIJ"},
    };
    // From the cases: trailing spaces, NULs and an LF are cut, and a lone trailing CR or tab
    // stays. An input made only of such bytes keeps one of them, and NUL runs followed by other
    // text are kept.
    for (const auto& c : cases) EXPECT_EQ(trim_tail_bytes(c.in), c.out) << c.in.toHex().constData();
    EXPECT_EQ(trim_tail(QString::fromUtf8("速度  ")), QString::fromUtf8("速度"));
    EXPECT_EQ(trim_tail(""), "");
}
