// Save, initialise and reboot against the simulated drive through a real pty: the frame each
// button writes, the outcome the user is told, the lock of the buttons, and the reset after a
// reboot.
#include "setup/init_save.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <optional>

#include "platform/ini_file.h"
#include "setup/drive_keys.h"
#include "setup_e2e_fixture.h"

namespace tavro::testing {
namespace {

class InitSaveE2e : public SetupE2e {
  protected:
    InitSave model{link, st, sched, [this] { return !form.is_open(); }};

    void SetUp() override {
        SetupE2e::SetUp();
        // The identity list first, as after every connection.
        ASSERT_TRUE(run_until([&] { return st.poll_state != poll_identity; }));
        drive.clear_log();
        sink.messages.clear();
    }
    // The eight SDO bytes of every request the drive received since the log was cleared.
    std::vector<QByteArray> requests() {
        std::vector<QByteArray> r;
        for (const auto& e : drive.frame_log())
            if (e.kind == sim::LogKind::rx && e.bytes.size() == 10)
                r.push_back(QByteArray::fromStdString(e.bytes).mid(1, 8));
        return r;
    }
    std::vector<QByteArray> writes() {
        std::vector<QByteArray> w;
        for (const QByteArray& r : requests())
            if (r[0] != 0x40) w.push_back(r);
        return w;
    }
    // An outcome (an OK box, not a question) was shown.
    bool reported() {
        return run_until(
            [&] {
                return !sink.messages.empty() && sink.messages.back().buttons == MsgButtons::Ok;
            },
            3000);
    }
};

struct CommandCase {
    const char* name;
    void (InitSave::*click)();
    const char* frame;  // SDO bytes written, by hand from the object table
    const char* message;
    int stores, initialisations, reboots;
};

class Commands : public InitSaveE2e, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, WriteTheirObjectAndReportTheDrivesAnswer) {
    const CommandCase& c = GetParam();
    sink.answer = MsgResult::Ok;  // confirms Initialise and Reboot
    (model.*c.click)();
    EXPECT_FALSE(model.buttons_enabled);
    ASSERT_TRUE(reported());
    EXPECT_EQ(sink.messages.back().text, c.message);
    EXPECT_EQ(sink.messages.back().title, "Notice");
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].toHex(' ').toUpper(), c.frame);
    EXPECT_EQ(on_drive([&] { return maintenance->stores; }), c.stores);
    EXPECT_EQ(on_drive([&] { return maintenance->initialisations; }), c.initialisations);
    EXPECT_EQ(on_drive([&] { return maintenance->reboots; }), c.reboots);
    EXPECT_EQ(host.fresh, c.reboots);
    // Usable again once the lock's 3200 ms have passed.
    ASSERT_TRUE(run_until([&] { return model.buttons_enabled; }, 3000));
}

INSTANTIATE_TEST_SUITE_P(
    Setup, Commands,
    ::testing::Values(CommandCase{"save_control", &InitSave::save_control,
                                  "2F F0 2F 01 01 00 00 00", "Control parameters saved!", 1, 0, 0},
                      CommandCase{"save_motor", &InitSave::save_motor, "2F F0 2F 03 01 00 00 00",
                                  "Motor parameters saved!", 1, 0, 0},
                      CommandCase{"init_control", &InitSave::init_control,
                                  "2F F0 2F 01 0A 00 00 00", "Control parameters initialised!", 0,
                                  1, 0},
                      CommandCase{"reboot", &InitSave::reboot, "2B FF 2F 00 A5 5A 00 00",
                                  "The drive is restarting!", 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitSaveE2e, ARefusalOrSilenceIsReportedAsAFailure) {
    sim::SimFaults f;
    f.abort_objects[0x2FF001] = 0x08000020;
    drive.set_faults(f);
    model.save_control();
    ASSERT_TRUE(reported());
    EXPECT_EQ(sink.messages.back().text, "The drive refused the command!");
    ASSERT_TRUE(run_until([&] { return model.buttons_enabled; }, 3000));

    sink.messages.clear();
    f = {};
    f.silent = true;
    drive.set_faults(f);
    model.save_motor();
    ASSERT_TRUE(reported());
    EXPECT_EQ(sink.messages.back().text,
              "No answer from the drive, the command may not have been carried out!");
    EXPECT_TRUE(model.buttons_enabled);
}

TEST_F(InitSaveE2e, NothingIsSentWithoutThePortOrTheUsersConfirmation) {
    sink.answer = MsgResult::Cancel;
    model.init_control();
    model.reboot();
    EXPECT_EQ(sink.messages.size(), 2u);  // the two questions, nothing more
    EXPECT_TRUE(model.buttons_enabled);

    form.toggle_port();  // close
    sink.messages.clear();
    model.save_control();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please Set the Communication first!");
    EXPECT_TRUE(model.buttons_enabled);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(host.fresh, 1);  // the port close's, not a reboot's
}

TEST_F(InitSaveE2e, RebootLosesWhatWasNotSavedAndReadsTheDriveAgain) {
    constexpr std::int32_t panel_lock = 0x330004;
    ASSERT_TRUE(link.sendata2(object_address(panel_lock, 1), 1, 0));
    model.save_control();  // saved with the panel locked
    ASSERT_TRUE(reported());
    ASSERT_TRUE(run_until([&] { return model.buttons_enabled; }, 3000));
    ASSERT_TRUE(link.sendata2(object_address(panel_lock, 1), 0, 0));  // not saved
    run_until([] { return false; }, 20);
    EXPECT_EQ(drive.value(panel_lock), 0);

    sink.messages.clear();
    model.reboot();
    EXPECT_EQ(st.poll_state, poll_identity);
    EXPECT_EQ(st.entry(), 0);
    EXPECT_FALSE(st.fw_crc_known);
    ASSERT_TRUE(reported());
    EXPECT_EQ(drive.value(panel_lock), 1);
    // The identity list is read again once the drive is back.
    ASSERT_TRUE(run_until([&] { return st.poll_state != poll_identity; }));
}

TEST(DriveKeys, ComeFromTheSettingsWithTheirDefaults) {
    // A missing value gives the default; a value that is no key gives none.
    struct Case {
        const char* text;
        std::optional<std::uint16_t> expected;
    };
    for (const Case& c : {Case{"", 0x5AA5}, Case{"0x1234", 0x1234}, Case{"0X00ff", 0xFF},
                          Case{"4660", 4660}, Case{" 65535 ", 65535}, Case{"65536", std::nullopt},
                          Case{"-1", std::nullopt}, Case{"0x", std::nullopt},
                          Case{"12ab", std::nullopt}, Case{"0x10000", std::nullopt}})
        EXPECT_EQ(parse_key_setting(c.text, 0x5AA5), c.expected) << c.text;

    QTemporaryDir dir;
    set_program_folder(dir.path());
    QDir(dir.path()).mkdir("sys");
    EXPECT_EQ(init_save_write(InitSaveCommand::reboot).value, default_reboot_key);
    EXPECT_EQ(boot_key(), default_boot_key);
    const QString ini = dir.path() + "/sys/sys.ini";
    ASSERT_TRUE(write_private_profile_string("drive", "rebootkey", "0x1234", ini));
    ASSERT_TRUE(write_private_profile_string("drive", "bootkey", "4321", ini));
    EXPECT_EQ(init_save_write(InitSaveCommand::reboot).value, 0x1234u);
    EXPECT_EQ(boot_key(), 4321);
    set_program_folder({});
}

// A reboot key in the settings that is no 16-bit number is told, naming the setting, and the
// reboot is refused: no other key reaches 0x2FFF:00 and nothing is read again.
TEST_F(InitSaveE2e, ABadRebootKeySettingRefusesTheReboot) {
    QTemporaryDir folder;
    set_program_folder(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkdir("sys"));
    const QString ini = folder.path() + "/sys/sys.ini";
    sink.answer = MsgResult::Ok;
    for (const char* bad : {"65536", "0x1G", "-1", "reboot"}) {
        ASSERT_TRUE(write_private_profile_string("drive", "rebootkey", bad, ini));
        sink.messages.clear();
        model.reboot();
        ASSERT_EQ(sink.messages.size(), 1u) << bad;
        EXPECT_TRUE(sink.messages[0].text.contains("rebootkey")) << bad;
        EXPECT_TRUE(sink.messages[0].text.contains(QString::fromLatin1(bad))) << bad;
        EXPECT_TRUE(sink.messages[0].text.contains(ini)) << bad;
        EXPECT_TRUE(model.buttons_enabled) << bad;
    }
    run_until([] { return false; }, 50);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(host.fresh, 0);
    EXPECT_EQ(on_drive([&] { return maintenance->reboots; }), 0);
    set_program_folder({});
}

}  // namespace
}  // namespace tavro::testing
