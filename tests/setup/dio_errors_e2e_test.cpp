// The digital I/O rows, the switches, the error words and a mask write against the simulated drive
// through a real pty, with the background cycle reading the monitor list.
#include <QFile>

#include "setup/dio_function_list.h"
#include "setup/dio_switches.h"
#include "setup/error_masks.h"
#include "setup_e2e_fixture.h"
#include "sim/control_commands.h"
#include "sim/dio_errors_engine.h"

namespace tavro::testing {
namespace {

// Fixture that adds the digital I/O and error engine to the simulated drive, parses the project's
// DigitIOSettings.ini and hands the parsed list to the background cycle before each test runs.
class DioErrorsE2e : public SetupE2e {
  protected:
    // Empty until SetUp parses the file; the background cycle is given this member's address, so
    // the list must stay in the fixture for as long as the cycle runs.
    std::optional<DioFunctionList> list;
    DioSwitches switches{link, st, live};
    ErrorMasks masks{link, st, live};

    void SetUp() override {
        SetupE2e::SetUp();
        drive.add_engine(std::make_unique<sim::DioErrorsEngine>());
        QFile f(TAVRO_SYS_DIR "/DigitIOSettings.ini");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        list = DioFunctionList::parse(f.readAll());
        ASSERT_TRUE(list);
        // Passes a pointer into the fixture's own optional, which the earlier ASSERT has shown
        // holds a value.
        sched.background().set_dio_functions(&*list);
    }
    void control(const char* line) {
        // Only the first two characters of the reply are compared, so any reply starting with "ok"
        // passes; on failure the command line is printed.
        ASSERT_EQ(sim::run_control_command(drive, line).text.substr(0, 2), "ok") << line;
    }
    // Write frames (command, ObjectKey, value) the drive received since the log was cleared.
    std::vector<std::array<std::uint32_t, 3>> writes() {
        std::vector<std::array<std::uint32_t, 3>> w;
        for (const auto& e : drive.frame_log()) {
            // Only frames the drive received that are exactly 10 bytes long count; frames whose
            // second byte is 0x40 are skipped, which leaves the writes.
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            const auto* b = reinterpret_cast<const std::uint8_t*>(e.bytes.data());
            if (b[1] == 0x40) continue;
            // The key is built from byte 3 (high), byte 2 (middle) and byte 4 (low): key 0x201002
            // arrives as b[3]=0x20, b[2]=0x10, b[4]=0x02. The value is the 16-bit little-endian
            // word in bytes 5 and 6.
            w.push_back({b[1], std::uint32_t(b[3] << 16 | b[2] << 8 | b[4]),
                         std::uint32_t(b[5] | b[6] << 8)});
        }
        return w;
    }
};

TEST_F(DioErrorsE2e, RowsFollowTheDriveAndASimulateClickChangesTheRealInput) {
    control("dio in 0x05");
    control("dio out 0x02");
    control("set 2010:03 0x0003");
    control("set 2010:0D 0x0001");  // OUT1 inverted
    auto& rows = live.io_rows;
    ASSERT_TRUE(run_until([&] {
        return rows[0].real && !rows[1].real && rows[2].real && rows[9].internal && rows[8].real &&
               rows[9].real && rows[8].polarity && rows[0].text == "Enable+Reset Errors" &&
               switches.enabled(1, DioSwitch::simulate, false);
    }));
    // Clearing the log first means writes() reports only what the click sends.
    drive.clear_log();
    ASSERT_TRUE(switches.click(1, DioSwitch::simulate, false));  // DIN2 simulated
    ASSERT_TRUE(run_until([&] { return !writes().empty(); }));
    // Exactly one frame: simulating DIN2 sets bit 1, so 0x0002 goes to 2010:02.
    EXPECT_EQ(writes(), (std::vector<std::array<std::uint32_t, 3>>{{0x2B, 0x201002, 0x0002}}));
    EXPECT_TRUE(run_until([&] { return rows[1].real && live.dinData == 0x0002; }));
    EXPECT_EQ(drive.value(0x201002), 0x0002);
}

TEST_F(DioErrorsE2e, ErrorWordsShowAndOneMaskClickWritesOneFrame) {
    // Error word 0x0011 has bits 0 and 4 set, so lamps 0 and 4 must turn red and the others in
    // that word green.
    control("errors 0x0011 0");
    ASSERT_TRUE(run_until([&] {
        return live.error_labels[0] == "0011" && masks.masks_read() &&
               live.error_picture() == ErrorPicture::errorred;
    }));
    EXPECT_EQ(live.error_lamps[0], Lamp::red);
    EXPECT_EQ(live.error_lamps[1], Lamp::green);
    EXPECT_EQ(live.error_lamps[4], Lamp::red);
    EXPECT_EQ(live.error_lamps[16], Lamp::green);
    ASSERT_TRUE(live.mask_boxes[17]);  // the drive's mask words start at 0xFFFF

    drive.clear_log();
    // Clearing box 17 clears bit 1 of the second mask word: 0xFFFF becomes 0xFFFD, the value the
    // next lines expect.
    ASSERT_TRUE(masks.mask_box_clicked(17, false, false));
    ASSERT_TRUE(run_until([&] { return !writes().empty(); }));
    EXPECT_EQ(writes(), (std::vector<std::array<std::uint32_t, 3>>{{0x2B, 0x260504, 0xFFFD}}));
    EXPECT_TRUE(run_until([&] { return drive.value(0x260504) == 0xFFFD; }));
    // Reading the mask back writes nothing.
    EXPECT_TRUE(run_until([&] { return !live.mask_boxes[17] && masks.masks_read(); }));
    // The predicate never holds, so this just lets the cycle run for the full 200 so that any late
    // write would show up in the count below.
    run_until([] { return false; }, 200);
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(DioErrorsE2e, FaultRecordsSetByControlCommands) {
    // Fault record 3 is filled from the command's fields; the checks below read back the code at
    // 2612:01, 1234 at 2612:07, 250 in the low byte of 2612:06 and 1 at 2612:08.
    control("fault 3 0x2601 1234 311 1500 12 45 250 1");
    EXPECT_TRUE(run_until([&] { return drive.value(0x261207) == 1234; }));
    EXPECT_EQ(drive.value(0x261201), 0x2601);
    EXPECT_EQ(drive.value(0x261206).value_or(0) & 0xFF, 250);  // a signed byte
    EXPECT_EQ(drive.value(0x261208), 1);
    // A fault command with too few fields must be rejected rather than answered with "ok".
    EXPECT_NE(sim::run_control_command(drive, "fault 9 1 2").text.substr(0, 5), "ok");
}

}  // namespace
}  // namespace tavro::testing
