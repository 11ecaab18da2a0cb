// Each fault switch, set through the control interface and observed from the program's side of
// the pty.
#include <QByteArray>

#include "sim/control_commands.h"
#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// The second argument of address is the size, and it matches each answer's command byte: 2 gives
// 4B, 1 gives 4F and 4 gives 43.
const std::int32_t status_word = address(0x604100, 2);  // answers 4B 41 60 00 37 02 00 00
const std::int32_t speed_limit = address(0x200001, 1);  // answers 4F 00 20 01 C8 00 00 00
const std::int32_t position = address(0x606400, 4);     // answers 43 64 60 00 40 E2 01 00

// The command passes only if its answer text starts with "ok". An ASSERT inside a void helper
// returns only from the helper, so the calling test goes on after the failure is recorded.
void command(SimPort& t, const std::string& line) {
    const ControlResult r = run_control_command(t.drive, line);
    ASSERT_EQ(r.text.rfind("ok", 0), 0u) << line << " -> " << r.text;
}

void expect_answer(SimPort& t, const char* hex) {
    ASSERT_EQ(t.read_frame(), rx_ok);
    EXPECT_EQ(t.link.rx_data, sdo(hex));
}

// The commands are run in order on the drive before check is called. The name becomes the test's
// name through PrintTo and the naming lambda at the end of the instantiation.
struct FaultCase {
    const char* name;
    std::vector<std::string> commands;
    void (*check)(SimPort&);
};
// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTable : public SimPort, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTable, SeenFromThePort) {
    for (const auto& c : GetParam().commands) command(*this, c);
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Sim, FaultTable,
    ::testing::Values(FaultCase{"silent",
                                {"silent on"},
                                [](SimPort& t) {
                                    // The request is received but not answered. After "silent off"
                                    // the first frame back is the speed_limit answer, which shows
                                    // that the status_word answer was dropped, not held back.
                                    t.link.sendata2(status_word, 0, 1);
                                    ASSERT_TRUE(t.wait_requests(1));
                                    command(t, "silent off");
                                    t.link.sendata2(speed_limit, 0, 1);
                                    expect_answer(
                                        t, "4F 00 20 01 C8 00 00 00");  // the first thing back
                                    EXPECT_EQ(t.port->in_buffer_count(), 0);
                                }},
                      FaultCase{"silent_for_two_requests",
                                {"silent 2"},
                                [](SimPort& t) {
                                    // "silent 2" drops the answers to the first two requests only.
                                    // The third request is answered and nothing else is queued,
                                    // and later requests get answers again.
                                    t.link.sendata2(status_word, 0, 1);
                                    t.link.sendata2(speed_limit, 0, 1);
                                    t.link.sendata2(position, 0, 1);
                                    expect_answer(t, "43 64 60 00 40 E2 01 00");
                                    EXPECT_EQ(t.port->in_buffer_count(), 0);
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                }},
                      FaultCase{"silent_still_carries_out_writes",
                                {"silent on"},
                                [](SimPort& t) {
                                    // Being silent only suppresses the answer: the write of 6 is
                                    // still stored.
                                    t.link.sendata2(address(0x604000, 2), 6, 0);
                                    ASSERT_TRUE(t.wait_requests(1));
                                    EXPECT_EQ(t.drive.value(0x604000), 6);
                                }},
                      FaultCase{"corrupt_checksum",
                                {"corrupt on"},
                                [](SimPort& t) {
                                    t.link.sendata2(status_word, 0, 1);
                                    // Only the checksum is spoiled; the SDO payload read back is
                                    // the normal status_word answer.
                                    EXPECT_EQ(t.read_frame(), rx_bad_checksum);
                                    EXPECT_EQ(t.link.rx_data, sdo("4B 41 60 00 37 02 00 00"));
                                }},
                      FaultCase{"other_node_id",
                                {"wrongnode 5"},
                                [](SimPort& t) {
                                    t.link.sendata2(status_word, 0, 1);
                                    // A frame for node 5 is rejected as a whole, so no bytes of it
                                    // stay in the port's buffer.
                                    EXPECT_EQ(t.read_frame(), rx_wrong_node);
                                    EXPECT_EQ(t.port->in_buffer_count(), 0);
                                }},
                      FaultCase{"split_over_two_writes",
                                {"split on 4 400"},
                                [](SimPort& t) {
                                    // "split on 4 400" sends the first 4 bytes, then the other 6
                                    // at least 400 ms later. The frame log therefore holds two tx
                                    // entries whose times differ by at least 400000 µs.
                                    t.link.sendata2(status_word, 0, 1);
                                    ASSERT_TRUE(t.wait_bytes(1));
                                    EXPECT_EQ(t.port->in_buffer_count(), 4);
                                    EXPECT_EQ(t.link.Dataread(),
                                              rx_short);  // the program's one retry
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                    std::vector<std::int64_t> tx;
                                    for (const auto& e : t.drive.frame_log())
                                        if (e.kind == LogKind::tx) tx.push_back(e.t_us);
                                    ASSERT_EQ(tx.size(), 2u);
                                    EXPECT_GE(tx[1] - tx[0], 400000);
                                }},
                      FaultCase{"last_byte_late_and_answer_delayed",
                                {"split on 9 300", "delay 100"},
                                [](SimPort& t) {
                                    // Split after byte 9 with a 300 ms gap, and the answer itself
                                    // delayed by 100 ms.
                                    t.link.sendata2(status_word, 0, 1);
                                    // Nothing within the retry's 2 ms: short, nothing taken.
                                    EXPECT_EQ(t.link.Dataread(), rx_short);
                                    ASSERT_TRUE(t.wait_bytes(9));
                                    EXPECT_EQ(t.link.Dataread(), rx_short);
                                    EXPECT_EQ(t.port->in_buffer_count(), 9);
                                    // The port's wait ends when the tenth byte is there.
                                    ASSERT_TRUE(t.port->wait_for_input(10, 60000));
                                    EXPECT_EQ(t.port->in_buffer_count(), 10);
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                }},
                      FaultCase{"delayed_answers",
                                {"delay 300"},
                                [](SimPort& t) {
                                    // With "delay 300", at least 300 ms pass between the request
                                    // and the tenth answer byte.
                                    const auto start = std::chrono::steady_clock::now();
                                    t.link.sendata2(status_word, 0, 1);
                                    ASSERT_TRUE(t.wait_bytes(10, 3000));
                                    EXPECT_GE(std::chrono::steady_clock::now() - start,
                                              std::chrono::milliseconds(300));
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                }},
                      FaultCase{"abort_chosen_object",
                                {"abort 6041:00 0x06040043", "abort 6040:00"},
                                [](SimPort& t) {
                                    // The abort code 0x06040043 appears little-endian as 43 00 04
                                    // 06. The abort on 6040:00 was given no code, and its answer
                                    // carries 08000000. Objects not named, such as speed_limit,
                                    // are answered normally.
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "80 41 60 00 43 00 04 06");
                                    t.link.sendata2(address(0x604000, 2), 9, 0);
                                    expect_answer(t, "80 40 60 00 00 00 00 08");
                                    EXPECT_EQ(t.drive.value(0x604000),
                                              0);  // the aborted write did nothing
                                    t.link.sendata2(speed_limit, 0, 1);
                                    expect_answer(t, "4F 00 20 01 C8 00 00 00");
                                }},
                      FaultCase{"abort_chosen_object_twice",
                                {"abort 6041:00 0x06040043 2"},
                                [](SimPort& t) {
                                    // A count of 2 aborts exactly two requests. After that the
                                    // object answers again and its entry is gone from
                                    // abort_objects.
                                    for (int i = 0; i < 2; ++i) {
                                        t.link.sendata2(status_word, 0, 1);
                                        expect_answer(t, "80 41 60 00 43 00 04 06");
                                    }
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                    EXPECT_TRUE(t.drive.faults().abort_objects.empty());
                                }},
                      FaultCase{"mute_chosen_object",
                                {"mute 6041:00 1", "mute 6064:00 on"},
                                [](SimPort& t) {
                                    // "mute 6041:00 1" swallows one answer, and "mute 6064:00 on"
                                    // lasts until "off". Of these three requests only the
                                    // speed_limit one is answered, and a second status_word read
                                    // is answered normally.
                                    t.link.sendata2(status_word, 0, 1);
                                    t.link.sendata2(position, 0, 1);
                                    t.link.sendata2(speed_limit, 0, 1);
                                    expect_answer(t, "4F 00 20 01 C8 00 00 00");
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                    command(t, "mute 6064:00 off");
                                    t.link.sendata2(position, 0, 1);
                                    expect_answer(t, "43 64 60 00 40 E2 01 00");
                                }},
                      FaultCase{"abort_text_upload",
                                {"abort 1008:00 0x08000020"},
                                [](SimPort& t) {
                                    // The text upload is aborted at its initiate step, before any
                                    // segment is sent.
                                    t.link.sendata2(address(0x100800, type_text), 0, 1);
                                    expect_answer(t, "80 08 10 00 20 00 00 08");
                                }},
                      FaultCase{"echo_request",
                                {"echo on"},
                                [](SimPort& t) {
                                    // With echo on, the request frame (40 41 60 00, zero data)
                                    // comes back before the real answer.
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "40 41 60 00 00 00 00 00");
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                }},
                      FaultCase{"clear_ends_every_fault",
                                {"corrupt on", "echo on", "wrongnode 3", "split on", "silent 4",
                                 "abort 6041:00", "clear"},
                                [](SimPort& t) {
                                    // After "clear", none of the six faults set before it has any
                                    // effect: one clean answer, and nothing more in the buffer.
                                    t.link.sendata2(status_word, 0, 1);
                                    expect_answer(t, "4B 41 60 00 37 02 00 00");
                                    EXPECT_EQ(t.port->in_buffer_count(), 0);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop keeps touching the port, since the device error only shows once the port is used. The
// status command then reports "vanished".
TEST_F(SimPort, VanishLeavesThePortWithADeviceError) {
    command(*this, "vanish");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port->error() != comm_device_error && std::chrono::steady_clock::now() < deadline) {
        port->in_buffer_count();
        port->output(QByteArray(1, '\0'));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(port->error(), comm_device_error);
    EXPECT_TRUE(drive.vanished());
    EXPECT_NE(run_control_command(drive, "status").text.find("vanished"), std::string::npos);
}

TEST_F(SimPort, FaultsAreSetFromTestsDirectly) {
    // Setting SimFaults directly has the same effect as the control commands. Here the abort code
    // 0x06090030 appears as 30 00 09 06, after the echoed request.
    SimFaults f;
    f.abort_objects[0x604100] = 0x06090030;
    f.echo_request = true;
    drive.set_faults(f);
    link.sendata2(status_word, 0, 1);
    expect_answer(*this, "40 41 60 00 00 00 00 00");
    expect_answer(*this, "80 41 60 00 30 00 09 06");
}

struct CommandCase {
    const char* line;
    const char* answer;  // expected start of the answer
};

// Keys may be written with or without 0x. A byte object accepts both -128 and 255; the last write
// of 255 reads back as -1. The 0x1234 written to 6041:00 shows up later in the port answer as 34
// 12.
TEST_F(SimPort, ControlCommandsReadAndSetValues) {
    const CommandCase cases[] = {
        {"get 6041:00", "ok 567\n"},
        {"get 0x607A:00", "ok -100000\n"},
        {"get 100800", "ok \"TAVRO-X200\"\n"},
        {"set 6041:00 0x1234", "ok\n"},
        {"set 6060:00 -128", "ok\n"},
        {"set 6060:00 255", "ok\n"},  // the unsigned reading of the same byte is taken too
        {"set 6041:00 70000", "error: value does not fit"},
        {"set 6041:00 12abc", "error: number expected"},
        {"set 1009:00 NEW  NAME", "ok\n"},
        {"get 9999:99", "error: no object 9999:99"},
        {"get 6041", "error: object key expected"},
        {"get -00001", "error: object key expected"},
        {"split on 10", "error: split point"},
        {"delay -5", "error: delay"},
        {"bogus", "error: unknown command"},
        {"", ""},
    };
    // rfind(answer, 0) == 0 checks that the result text starts with the expected answer.
    for (const auto& c : cases)
        EXPECT_EQ(run_control_command(drive, c.line).text.rfind(c.answer, 0), 0u) << c.line;
    EXPECT_EQ(drive.value(0x606000), -1);
    // The rest of the line after the key is stored as the text, double space included.
    EXPECT_EQ(drive.text(0x100900), "NEW  NAME");
    // "quit" only sets the quit flag: the port still answers afterwards, as the next request
    // shows.
    EXPECT_TRUE(run_control_command(drive, "quit").quit);
    link.sendata2(status_word, 0, 1);
    expect_answer(*this, "4B 41 60 00 34 12 00 00");
}

}  // namespace
}  // namespace tavro::sim::testing
