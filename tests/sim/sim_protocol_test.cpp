// The drive side of the protocol, seen through a real pty by the program's port and frame layer.
#include <QByteArray>

#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// The ten bytes of a frame for a given node; 127 is the node the simulated drive answers to.
QByteArray frame_bytes(const SdoBytes& s, std::uint8_t node = 127) {
    const SdoFrame f = make_frame(node, s);
    return QByteArray(reinterpret_cast<const char*>(f.data()), 10);
}

// One request as the program makes it: address from address(key, size code), the value for
// sendata2, and the eight answer bytes expected, as hex.
struct RequestCase {
    const char* name;
    std::int32_t address;
    double value;
    std::uint8_t wr;  // 0 write, 1 read
    const char* answer;
};
// Lets gtest print a failing case by its name.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestTable : public SimPort, public ::testing::WithParamInterface<RequestCase> {};

// Each case goes through sendata2, the program's own request path, and checks the eight SDO bytes
// of the answer.
TEST_P(RequestTable, AnswersAsTheDriveDoes) {
    const RequestCase& c = GetParam();
    ASSERT_TRUE(link.sendata2(c.address, c.value, c.wr));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo(c.answer));
}

// Answers carry 0x4F, 0x4B or 0x43 for one, two or four data bytes, low byte first (-3 as Integer8
// is FD); aborts carry the four-byte code low byte first, so 11 00 09 06 is 0x06090011 for an
// unknown subindex.
INSTANTIATE_TEST_SUITE_P(
    Sim, RequestTable,
    ::testing::Values(
        RequestCase{"read_u8", address(0x200001, 1), 0, 1, "4F 00 20 01 C8 00 00 00"},
        RequestCase{"read_i8", address(0x606000, 1), 0, 1, "4F 60 60 00 FD 00 00 00"},
        RequestCase{"read_u16", address(0x604100, 2), 0, 1, "4B 41 60 00 37 02 00 00"},
        RequestCase{"read_i16", address(0x200002, 2), 0, 1, "4B 00 20 02 2E FB 00 00"},
        RequestCase{"read_u32", address(0x101801, 4), 0, 1, "43 18 10 01 EF BE AD DE"},
        RequestCase{"read_i32", address(0x607A00, 4), 0, 1, "43 7A 60 00 60 79 FE FF"},
        // The drive answers by the object's own size, whatever size code the request carried.
        RequestCase{"read_by_object_size", address(0x604100, 4), 0, 1, "4B 41 60 00 37 02 00 00"},
        RequestCase{"unknown_object", address(0x300000, 2), 0, 1, "80 00 30 00 00 00 02 06"},
        RequestCase{"unknown_subindex", address(0x200007, 1), 0, 1, "80 00 20 07 11 00 09 06"},
        RequestCase{"read_write_only", address(0x2FFF00, 2), 0, 1, "80 FF 2F 00 01 00 01 06"},
        RequestCase{"write_write_only", address(0x2FFF00, 2), 0x1234, 0, "60 FF 2F 00 34 12 00 00"},
        RequestCase{"write_read_only", address(0x604100, 2), 1, 0, "80 41 60 00 02 00 01 06"},
        RequestCase{"write_unknown", address(0x300000, 2), 1, 0, "80 00 30 00 00 00 02 06"},
        RequestCase{"write_wrong_size", address(0x604000, 4), 1, 0, "80 40 60 00 10 00 07 06"},
        RequestCase{"write_text", address(0x100800, 4), 1, 0, "80 08 10 00 02 00 01 06"},
        // Size code 3 makes the program send command 0x00, which no drive knows.
        RequestCase{"unknown_command", address(0x604000, 3), 1, 0, "80 40 60 00 01 00 04 05"}),
    [](const auto& info) { return std::string(info.param.name); });

// type_code tells get_rx_data how to read the value back.
struct WriteCase {
    const char* name;
    std::int32_t address;
    double value;
    const char* answer;  // 0x60 with the request's data bytes
    std::uint8_t type_code;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteTable : public SimPort, public ::testing::WithParamInterface<WriteCase> {};

// One write is checked three ways: the answer's echo, the value now held by the drive, and the
// value the program reads back.
TEST_P(WriteTable, EchoesTheDataAndStoresTheValue) {
    const WriteCase& c = GetParam();
    ASSERT_TRUE(link.sendata2(c.address, c.value, 0));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo(c.answer));
    // Turns the request address back into the object's key, e.g. 0x2000:01 into 0x200001.
    const std::int32_t key = key_of_address(c.address);
    EXPECT_EQ(drive.value(key), static_cast<std::int64_t>(c.value));
    // And the program reads the new value back.
    ASSERT_TRUE(link.sendata2(c.address, 0, 1));
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.get_rx_data(c.type_code), c.value);
}

// The echo holds the four data bytes as the program sent them, so -1 written to an Integer8 comes
// back as FF FF FF FF, not trimmed to one byte.
INSTANTIATE_TEST_SUITE_P(
    Sim, WriteTable,
    ::testing::Values(
        WriteCase{"u8", address(0x200001, 1), 17, "60 00 20 01 11 00 00 00", type_u8},
        WriteCase{"i8", address(0x606000, 1), -1, "60 60 60 00 FF FF FF FF", type_i8},
        WriteCase{"u16", address(0x604000, 2), 0x8F, "60 40 60 00 8F 00 00 00", type_u16},
        WriteCase{"i16", address(0x200002, 2), -2, "60 00 20 02 FE FF FF FF", type_i16},
        WriteCase{"i32", address(0x607A00, 4), 2000000, "60 7A 60 00 80 84 1E 00", type_i32}),
    [](const auto& info) { return std::string(info.param.name); });

// Segmented upload, driven the way page polling drives it: a text read (size code 6) whose
// command follows str_read_step (here 0 initiate, 1 toggle 0, 2 toggle 1).
class Upload : public SimPort {
  protected:
    // Sets where the link thinks the upload is, then sends the read; size code type_text picks the
    // segmented path.
    SdoBytes step(std::int32_t key, int str_read_step) {
        link.str_read_step = static_cast<UploadStep>(str_read_step);
        EXPECT_TRUE(link.sendata2(address(key, type_text), 0, 1));
        EXPECT_EQ(read_frame(), rx_ok);
        return link.rx_data;
    }
    // Byte 1 of each received frame is its command byte; returns those of every request the drive
    // took, in order.
    std::vector<std::uint8_t> request_commands() {
        std::vector<std::uint8_t> out;
        for (const auto& e : drive.frame_log())
            if (e.kind == LogKind::rx) out.push_back(static_cast<std::uint8_t>(e.bytes[1]));
        return out;
    }
};

// 0x41 says the size (10) is in the data; segment headers carry toggle 0x10, free bytes × 2 and
// 0x01 on the last, so 0x19 is toggle 1, 4 free, last.
TEST_F(Upload, TenCharactersComeAsSevenAndThree) {
    EXPECT_EQ(step(0x100800, 0), sdo("41 08 10 00 0A 00 00 00"));
    EXPECT_EQ(step(0x100800, 1), sdo("00 54 41 56 52 4F 2D 58"));  // "TAVRO-X"
    EXPECT_EQ(step(0x100800, 2), sdo("19 32 30 30 00 00 00 00"));  // "200", n = 4, last
    EXPECT_EQ(request_commands(), (std::vector<std::uint8_t>{0x40, 0x60, 0x70}));
}

// Seven characters fill one segment (0x01: toggle 0, none free, last); empty text gives 0x0F:
// toggle 0, seven free, last.
TEST_F(Upload, SevenCharactersAndEmptyTextEndInOneSegment) {
    EXPECT_EQ(step(0x100900, 0), sdo("41 09 10 00 07 00 00 00"));
    EXPECT_EQ(step(0x100900, 1), sdo("01 48 57 2D 30 30 30 37"));  // "HW-0007"
    EXPECT_EQ(step(0x100A00, 0), sdo("41 0A 10 00 00 00 00 00"));
    EXPECT_EQ(step(0x100A00, 1), sdo("0F 00 00 00 00 00 00 00"));
}

// A repeated toggle does not move the upload on: the drive sends the same segment again.
TEST_F(Upload, SameToggleAgainRepeatsTheSegment) {
    step(0x100800, 0);
    const SdoBytes first = step(0x100800, 1);
    EXPECT_EQ(step(0x100800, 1), first);
    EXPECT_EQ(step(0x100800, 2), sdo("19 32 30 30 00 00 00 00"));
    // The last segment is repeated too when its answer was lost.
    EXPECT_EQ(step(0x100800, 2), sdo("19 32 30 30 00 00 00 00"));
}

// An initiate always starts the upload over from the first segment.
TEST_F(Upload, EveryInitiateStartsAgain) {
    step(0x100800, 0);
    step(0x100800, 1);
    EXPECT_EQ(step(0x100800, 0), sdo("41 08 10 00 0A 00 00 00"));
    EXPECT_EQ(step(0x100800, 1), sdo("00 54 41 56 52 4F 2D 58"));
    // An initiate of another object restarts with that object.
    EXPECT_EQ(step(0x100900, 0), sdo("41 09 10 00 07 00 00 00"));
    EXPECT_EQ(step(0x100900, 1), sdo("01 48 57 2D 30 30 30 37"));
}

TEST_F(Upload, SegmentsOutOfTurnAreAborted) {
    // No upload under way.
    EXPECT_EQ(step(0x100800, 1), sdo("80 08 10 00 01 00 04 05"));
    // The first segment must have toggle 0.
    step(0x100800, 0);
    // A first segment asked with toggle 1 is aborted with 0x05030000; the other refusals here give
    // 0x05040001.
    EXPECT_EQ(step(0x100800, 2), sdo("80 08 10 00 00 00 03 05"));
    // After the last segment a new toggle has nothing to give.
    step(0x100900, 0);
    step(0x100900, 1);
    EXPECT_EQ(step(0x100900, 2), sdo("80 09 10 00 01 00 04 05"));
}

// The text is changed before the upload starts; the initiate reports 3 bytes and one segment
// (0x09: toggle 0, 4 free, last) carries them.
TEST_F(SimPort, TextChangedBetweenUploadsIsServedFresh) {
    ASSERT_TRUE(drive.set_text(0x100900, "ABC"));
    link.str_read_step = UploadStep::idle;
    // sendata2's result is left unchecked here; the answer read next is what the test checks.
    link.sendata2(address(0x100900, type_text), 0, 1);
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("41 09 10 00 03 00 00 00"));
    link.str_read_step = UploadStep::expect_toggle0;
    link.sendata2(address(0x100900, type_text), 0, 1);
    ASSERT_EQ(read_frame(), rx_ok);
    EXPECT_EQ(link.rx_data, sdo("09 41 42 43 00 00 00 00"));
}

// Frames the drive must not answer, each followed by a marker request: the marker's answer must
// be the first and only thing that comes back.
struct IgnoredCase {
    // The bytes are made by a function, so each case builds its frame only when its test runs.
    const char* name;
    QByteArray (*bytes)();
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class Ignored : public SimPort, public ::testing::WithParamInterface<IgnoredCase> {};

// The marker's answer must be the first frame back, and the drive must still serve requests after
// the ignored bytes.
TEST_P(Ignored, NoAnswerAndNoLossOfStep) {
    write_raw(GetParam().bytes());
    const SdoBytes marker = make_sdo(sdo_read, address(0x604100, 2), 0);
    EXPECT_EQ(ask(marker), sdo("4B 41 60 00 37 02 00 00"));
    // Nothing left at the port proves no answer to the ignored bytes arrived.
    EXPECT_EQ(port->in_buffer_count(), 0);
}

// Frames for node 5, a frame with a bad checksum, stray text, text that starts with the drive's
// own node byte 0x7F, and a four-byte part frame.
INSTANTIATE_TEST_SUITE_P(
    Sim, Ignored,
    ::testing::Values(
        IgnoredCase{"other_node",
                    [] { return frame_bytes(make_sdo(sdo_read, address(0x604100, 2), 0), 5); }},
        IgnoredCase{"bad_checksum",
                    [] {
                        QByteArray f = frame_bytes(make_sdo(sdo_read, address(0x604100, 2), 0));
                        // Byte 9 is the checksum: one more there spoils a frame that is right in
                        // every other byte.
                        f[9] = static_cast<char>(f[9] + 1);
                        return f;
                    }},
        IgnoredCase{"stray_text", [] { return QByteArray("hi\r"); }},
        IgnoredCase{"text_with_our_node_byte", [] { return QByteArray("\x7f\x7fgo\r\n", 6); }},
        IgnoredCase{"short_frame", [] { return QByteArray::fromHex("7f400126"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two requests with stray text before each, the second split after its fourth byte over two
// writes; both must be answered.
TEST_F(SimPort, FramesAreFoundAroundStrayTextAndAcrossWrites) {
    const QByteArray request = frame_bytes(make_sdo(sdo_read, address(0x604100, 2), 0));
    write_raw("hi\r" + request + "hi\r" + request.left(4));
    write_raw(request.mid(4));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(read_frame(), rx_ok) << i;
        EXPECT_EQ(link.rx_data, sdo("4B 41 60 00 37 02 00 00"));
    }
}

// Only rx, tx and skipped entries are kept; the stray text must be logged as skipped, before the
// request it came ahead of.
TEST_F(SimPort, FrameLogHoldsBothDirectionsInOrder) {
    write_raw("hi\r");
    const SdoBytes request = make_sdo(sdo_read, address(0x200001, 1), 0);
    ask(request);
    const auto log = drive.frame_log();
    std::vector<FrameLogEntry> frames;
    for (const auto& e : log)
        if (e.kind == LogKind::rx || e.kind == LogKind::tx || e.kind == LogKind::skipped)
            frames.push_back(e);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, LogKind::skipped);
    EXPECT_EQ(frames[0].bytes, "hi\r");
    EXPECT_EQ(frames[1].kind, LogKind::rx);
    EXPECT_EQ(frames[1].bytes, frame_bytes(request).toStdString());
    EXPECT_EQ(frames[2].kind, LogKind::tx);
    EXPECT_EQ(frames[2].bytes, frame_bytes(sdo("4F 00 20 01 C8 00 00 00")).toStdString());
    // Less or equal, since the request and its answer may carry the same time.
    EXPECT_LE(frames[1].t_us, frames[2].t_us);
    EXPECT_NE(format_log_entry(frames[2]).find("tx      7F 4F 00 20 01 C8"), std::string::npos);
}

}  // namespace
}  // namespace tavro::sim::testing
