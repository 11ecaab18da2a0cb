// The digital I/O, error and fault history windows against the simulated drive through a real
// pty, opened from the menus as a user does.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "platform/ini_file.h"
#include "platform/language.h"
#include "run_path_fixture.h"
#include "setup/ui/digital_io_window.h"
#include "setup/ui/error_history_window.h"
#include "setup/ui/errors_window.h"
#include "shown_dio_picture.h"
#include "shown_lamp.h"
#include "sim/control_commands.h"
#include "sim/dio_errors_engine.h"

using namespace tavro;
using tavro::testing::shown_dio_picture;
using tavro::testing::shown_lamp;

namespace {

// Each test starts the program against the simulated drive with the digital I/O and error engine
// added, then connects through the link button, so every test body begins already linked.
struct DioErrorsWindowsE2e : tavro::testing::RunPath {
    // What the edition and language tests change before the start-up.
    virtual void prepare() {}
    void SetUp() override {
        RunPath::SetUp();
        drive.add_engine(std::make_unique<sim::DioErrorsEngine>());
        // The prepare hook runs after the engine is added and before start(), so any files or
        // settings it changes are in place when the start-up reads them.
        prepare();
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
    }
    template <class T>
    T* window(const char* name) {
        return dynamic_cast<T*>(w->all_forms.find(name)->window);
    }
    void control(const char* line) {
        // Runs one text command on the simulated drive and fails unless its reply begins with
        // "ok", reporting the command line itself.
        ASSERT_EQ(sim::run_control_command(drive, line).text.substr(0, 2), "ok") << line;
    }
    // Generous: the machine may be busy.
    template <class Pred>
    bool run_until(Pred done) {
        // Passes a fixed ceiling of 20000 to the base fixture's run_until.
        return RunPath::run_until(done, 20000);
    }
    // Write frames (ObjectKey, value) the drive received since the log was cleared.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const auto& e : drive.frame_log()) {
            // Only frames the drive received that are exactly 10 bytes long count.
            if (e.kind != sim::LogKind::rx || e.bytes.size() != 10) continue;
            const auto* b = reinterpret_cast<const std::uint8_t*>(e.bytes.data());
            // Frames carrying 0x40 in the command position are dropped, so only the writes this
            // helper is named for remain.
            if (b[1] == 0x40) continue;
            // The key is rebuilt as index high byte, index low byte, subindex: b[3]=0x20,
            // b[2]=0x10, b[4]=0x02 gives 0x201002. Only the low 16 bits of the value are kept:
            // b[5]=0xFD, b[6]=0xFF gives 0xFFFD.
            out.push_back(
                {std::uint32_t(b[3] << 16 | b[2] << 8 | b[4]), std::uint32_t(b[5] | b[6] << 8)});
        }
        return out;
    }
};

TEST_F(DioErrorsWindowsE2e, DigitalIoFollowsTheDriveAndASimulateClickTurnsAnInputOn) {
    w->menu("IO_Port_settings")->trigger();
    auto* dio = window<DigitalIOWindow>("DigitalIO");
    ASSERT_TRUE(dio && dio->isVisible());
    // Input word 0x05 sets bits 0 and 2, so rows 0 and 2 must show on and row 1 must show off.
    control("dio in 0x05");
    control("set 2010:03 0x0003");
    ASSERT_TRUE(run_until([&] {
        return shown_dio_picture(dio->rows[0].Image2) == DioPicture::state_on &&
               shown_dio_picture(dio->rows[2].Image2) == DioPicture::state_on &&
               dio->rows[0].Text1->text() == "Enable+Reset Errors" &&
               dio->rows[1].Image1->isEnabled();
    }));
    EXPECT_EQ(shown_dio_picture(dio->rows[1].Image2), DioPicture::state_off);

    // Clearing the log leaves writes() with only the frames that the click below causes.
    drive.clear_log();
    QTest::mouseClick(dio->rows[1].Image1, Qt::LeftButton);
    EXPECT_TRUE(
        run_until([&] { return shown_dio_picture(dio->rows[1].Image2) == DioPicture::state_on; }));
    // Simulating row 1 turns on bit 1, so the drive holds 0x0002.
    EXPECT_EQ(drive.value(0x201002), 0x0002);
    ASSERT_FALSE(writes().empty());
    EXPECT_EQ(writes().front(), std::make_pair(0x201002u, 0x0002u));
}

TEST_F(DioErrorsWindowsE2e, ErrorWordsShowAndAMaskClickWritesOneFrame) {
    w->menu("Real_time_error")->trigger();
    auto* errors = window<ErrorsWindow>("Errors");
    ASSERT_TRUE(errors && errors->isVisible());
    // With the first error word at 0x0011, bit 4 is set and bit 5 is clear, which gives a red lamp
    // 4 and a green lamp 5.
    control("errors 0x0011 0");
    ASSERT_TRUE(run_until(
        [&] { return errors->Label39->text() == "0011" && errors->Check1[17]->isEnabled(); }));
    EXPECT_EQ(shown_lamp(errors->Image1[4]), Lamp::red);
    EXPECT_EQ(shown_lamp(errors->Image1[5]), Lamp::green);
    ASSERT_TRUE(errors->Check1[17]->isChecked());  // the drive's masks start all set

    drive.clear_log();
    errors->Check1[17]->click();
    // Check 17 maps to bit 1 of the second mask word (17 - 16 = 1), so clearing it turns 0xFFFF
    // into 0xFFFD.
    ASSERT_TRUE(run_until([&] { return drive.value(0x260504) == 0xFFFD; }));
    EXPECT_EQ(writes(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x260504, 0xFFFD}}));
    EXPECT_TRUE(run_until([&] { return !errors->Check1[17]->isChecked(); }));
}

TEST_F(DioErrorsWindowsE2e, HistoryShowsTheDrivesRecordsNewestFirst) {
    // Times in seconds, shown in minutes.
    control("fault 1 0x2310 1800");
    control("fault 2 0x4210 3000");
    control("fault 3 0x7500 2400");
    w->menu("ErrHistory1")->trigger();
    auto* history = window<ErrorHistoryWindow>("ErrorHistory");
    ASSERT_TRUE(history && history->isVisible());
    const auto cell = [&](int r, int c) { return history->MSHFlexGrid2->item(r, c)->text(); };
    EXPECT_TRUE(run_until([&] {
        return cell(1, 8) == "50.00" && cell(2, 8) == "40.00" && cell(3, 8) == "30.00";
    })) << cell(1, 8).toStdString()
        << " " << cell(2, 8).toStdString();
}

// The partner edition in Chinese: the reserved rows and the hidden I/O rows, with the windows
// still following the drive.
struct DioErrorsPartnerChineseE2e : DioErrorsWindowsE2e {
    void prepare() override {
        QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        write_private_profile_string("sys", "lang", "0", dir.filePath("sys/sys.ini"));
        locale_2052 = true;
    }
};

TEST_F(DioErrorsPartnerChineseE2e, ReservedRowsStayDisabledAndTheRestFollowsTheDrive) {
    // Expects the edition mode and language that prepare's files and locale flag set up before the
    // start-up.
    ASSERT_EQ(w->Tavro_Brenla_Other_mode, 1);
    ASSERT_EQ(cur_lang, 0);
    w->menu("Real_time_error")->trigger();
    auto* errors = window<ErrorsWindow>("Errors");
    // Second error word 0x0021 sets bits 0 and 5, which are rows 16 and 21. Row 21 lights red even
    // though its check stays disabled as reserved.
    control("errors 0 0x0021");
    ASSERT_TRUE(run_until(
        [&] { return errors->Label40->text() == "0021" && errors->Check1[20]->isEnabled(); }));
    EXPECT_EQ(errors->windowTitle(), QString::fromUtf8("故障显示"));
    EXPECT_EQ(errors->labels[21]->text(), QString::fromUtf8("保留"));
    EXPECT_FALSE(errors->Check1[21]->isEnabled());
    EXPECT_EQ(errors->labels[1]->text(), QString::fromUtf8("编码器未连接"));
    EXPECT_EQ(shown_lamp(errors->Image1[21]), Lamp::red);

    w->menu("IO_Port_settings")->trigger();
    auto* dio = window<DigitalIOWindow>("DigitalIO");
    EXPECT_FALSE(dio->rows[7].Image1->isVisible());   // DIN8
    EXPECT_FALSE(dio->rows[13].Image1->isVisible());  // OUT6
    EXPECT_EQ(dio->checkboxdout[13]->text(), QString::fromUtf8("保留"));
    ASSERT_TRUE(run_until([&] { return dio->rows[0].Image3->isEnabled(); }));
    drive.clear_log();
    QTest::mouseClick(dio->rows[0].Image3, Qt::LeftButton);  // DIN1 polarity
    // Flipping the polarity of row 0 writes bit 0, so 0x201001 reads 0x0001.
    EXPECT_TRUE(run_until([&] { return drive.value(0x201001) == 0x0001; }));
    EXPECT_TRUE(
        run_until([&] { return shown_dio_picture(dio->rows[0].Image4) == DioPicture::state_on; }));
}

}  // namespace
