// The firmware download end to end: the Download window's model loads the sample image, the
// scheduler carries the boot-loader dialogue to the simulated drive through a real pty, and each
// way the boot loader or the line can fail ends with its message.
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "setup/download_exchange.h"
#include "setup/drive_keys.h"
#include "setup/firmware_download.h"
#include "setup/ui/download_window.h"
#include "setup_e2e_fixture.h"

namespace tavro::testing {
namespace {

const QString sample = QStringLiteral(TAVRO_SAMPLES_DIR "/TS200_two_blocks.tavro");

// The boot key write to 0x2FFF:00 for node 127, checksum worked out by hand.
const QByteArray boot_key_frame = QByteArray::fromHex("7F2BFF2F0007B0000071");

// The image line of the sample file, read here without the parser.
QByteArray sample_image() {
    QFile f(sample);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    return lines.value(1).trimmed();
}

class Download : public SetupE2e {
  protected:
    DownloadExchange exchange{link, st, sched};
    FirmwareDownload model{exchange, st, live, [this] { return !form.is_open(); },
                           [] { return false; }};
    std::vector<int> progress_seen;

    void SetUp() override {
        SetupE2e::SetUp();
        host.on_port_closed = [this] { model.port_closed(); };
        connect_progress();
        model.file_chosen(sample);
        ASSERT_TRUE(model.loaded().has_value());
        sink.messages.clear();
    }
    void connect_progress() {
        QObject::connect(&exchange, &DownloadExchange::progress_changed,
                         [this](int v) { progress_seen.push_back(v); });
    }
    void switch_boot_loader(const sim::BootLoaderSwitches& s) {
        on_drive([&] { boot->switches = s; });
    }
    bool download_ends() {
        return run_until([&] { return !exchange.running(); });
    }
    std::string received_image() {
        return on_drive([&] { return boot->image(); });
    }
};

struct GoodRun {
    const char* name;
    bool start_in_boot_loader;
    bool split_replies;
};

class DownloadRuns : public Download, public ::testing::WithParamInterface<GoodRun> {};

TEST_P(DownloadRuns, TheDriveHoldsExactlyTheImageAndAnswersAgain) {
    sim::BootLoaderSwitches s;
    s.split_replies = GetParam().split_replies;
    switch_boot_loader(s);
    if (GetParam().start_in_boot_loader) {
        // Powered up in its boot loader: "hi" alone gets the banner.
        ASSERT_TRUE(link.sendata2(object_address(reboot_object, 2), default_boot_key, 0));
        ASSERT_TRUE(run_until([&] { return on_drive([&] { return boot->in_boot_loader(); }); }));
    }
    drive.clear_log();
    model.start_download();
    ASSERT_TRUE(exchange.running());
    EXPECT_FALSE(model.open_enabled || model.download_enabled);
    ASSERT_TRUE(download_ends());

    ASSERT_EQ(sink.messages.size(), 2u);  // the confirmation, then the outcome
    EXPECT_EQ(sink.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(sink.messages[1].text, "Download Finished!");
    EXPECT_EQ(sink.messages[1].title, "Notice");
    EXPECT_EQ(received_image(), sample_image().toLower().toStdString());
    EXPECT_EQ(on_drive([&] { return boot->starts(); }), 1);
    EXPECT_EQ(progress_seen, (std::vector<int>{50, 100, 0}));
    EXPECT_EQ(written().contains(boot_key_frame), !GetParam().start_in_boot_loader);

    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_EQ(st.Comm_Over_Time_Cnts, 350);
    EXPECT_EQ(sched.timer_period(), st.sys_tick);
    EXPECT_GE(host.fresh, 1);  // every window reads the drive again
    EXPECT_TRUE(model.open_enabled && model.download_enabled);
    EXPECT_EQ(model.progress, 0);
    // The link goes on polling the new firmware.
    EXPECT_TRUE(run_until([&] { return st.poll_state != poll_identity; }));
}

INSTANTIATE_TEST_SUITE_P(Setup, DownloadRuns,
                         ::testing::Values(GoodRun{"from_application", false, false},
                                           GoodRun{"from_boot_loader", true, false},
                                           GoodRun{"split_replies", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedRun {
    const char* name;
    sim::BootLoaderSwitches switches;
    bool drive_silent;  // frames go unanswered (the new firmware never answers)
    const char* message;
    int period_after;  // the scheduler's period after the failure
};

sim::BootLoaderSwitches silent_at(sim::BootStage s) {
    sim::BootLoaderSwitches b;
    b.silent_at = s;
    return b;
}
sim::BootLoaderSwitches wrong_at(sim::BootStage s) {
    sim::BootLoaderSwitches b;
    b.wrong_at = s;
    return b;
}
sim::BootLoaderSwitches banner_after_go() {
    sim::BootLoaderSwitches b;
    b.banner_after_go = true;
    return b;
}

class DownloadFailures : public Download, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(DownloadFailures, EndWithTheirMessageAndTheLinkLimitRestored) {
    const FailedRun& c = GetParam();
    switch_boot_loader(c.switches);
    if (c.drive_silent) {
        sim::SimFaults f;
        f.silent = true;
        drive.set_faults(f);
    }
    model.start_download();
    ASSERT_TRUE(download_ends());

    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, c.message);
    EXPECT_EQ(sink.messages[1].title, "Download Notice");
    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_EQ(st.download_step, 0);
    EXPECT_EQ(st.Comm_Over_Time_Cnts, 350);
    EXPECT_EQ(sched.timer_period(), c.period_after);
    EXPECT_EQ(host.fresh, 0);
    // The buttons stay disabled until the port is closed.
    EXPECT_FALSE(model.open_enabled || model.download_enabled);
    form.toggle_port();
    EXPECT_TRUE(model.open_enabled && model.download_enabled);
    EXPECT_EQ(sink.messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Setup, DownloadFailures,
    ::testing::Values(
        FailedRun{"no_banner", silent_at(sim::BootStage::handshake), false,
                  "Shake hands with no response!", 6},
        FailedRun{"type_refused", wrong_at(sim::BootStage::type), false,
                  "Firmware and bootloader not match!", 6},
        FailedRun{"erase_failed", wrong_at(sim::BootStage::erase), false, "Erase failed!", 6},
        FailedRun{"no_block_mode", wrong_at(sim::BootStage::block_mode), false,
                  "Can't switch to block receive mode!", 6},
        FailedRun{"block_unanswered", silent_at(sim::BootStage::block), false,
                  "Programing overtime!", 15},
        FailedRun{"banner_after_go", banner_after_go(), false,
                  "Error,can't quit bootloader mode after reboot!", 6},
        FailedRun{"silent_after_go", {}, true, "No answer from the drive after the download!", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// A download the link breaks off leaves the drive waiting in its boot loader: the user is told
// that it did not finish and what to do, as the window's note says, the progress bar goes back
// to 0, and Download can be pressed again.
const QString next_steps_en =
    "\r\nPlease first power-on again, then connect and press [Download] at once.";
const QString next_steps_zh =
    QString::fromUtf8("\r\n请先对驱动器重新上电，打开通讯后立即点击[下载]按钮。");

TEST_F(Download, ALostLinkSaysTheDownloadDidNotFinishAndWhatToDo) {
    model.start_download();
    // The sample's first of two blocks is programmed: the progress bar shows half.
    ASSERT_TRUE(run_until([&] { return model.progress >= 50; }));
    ASSERT_EQ(model.progress, 50);
    drive.vanish();
    ASSERT_TRUE(download_ends());
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text,
              "The communication broke: the download did not finish!" + next_steps_en);
    EXPECT_EQ(sink.messages[1].title, "Download Notice");
    EXPECT_FALSE(sched.timer_enabled());
    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_EQ(st.Comm_Over_Time_Cnts, 350);
    EXPECT_EQ(model.progress, 0);
    EXPECT_EQ(progress_seen.back(), 0);
    EXPECT_TRUE(model.open_enabled && model.download_enabled);
}

TEST_F(Download, ClosingThePortSaysTheDownloadDidNotFinishAndItNeverResumes) {
    cur_lang = 0;
    model.start_download();
    ASSERT_TRUE(run_until([&] { return model.progress >= 50; }));
    ASSERT_EQ(model.progress, 50);
    bool port_open_at_message = true;
    sink.while_shown = [&](const RecordedMessage&) { port_open_at_message = port->is_open(); };
    form.toggle_port();  // close
    sink.while_shown = nullptr;
    ASSERT_EQ(sink.messages.size(), 2u);  // the confirmation, then the break
    EXPECT_EQ(sink.messages[1].text, QString::fromUtf8("通讯已关闭，下载未完成!") + next_steps_zh);
    EXPECT_EQ(sink.messages[1].title, QString::fromUtf8("下载提示"));
    EXPECT_FALSE(port_open_at_message);  // told once nothing more goes to the drive
    EXPECT_EQ(model.progress, 0);
    EXPECT_FALSE(exchange.running());
    EXPECT_TRUE(model.open_enabled && model.download_enabled);
    EXPECT_EQ(sched.timer_period(), st.sys_tick);

    ASSERT_TRUE(drive.wait_until_quiet());  // what was on the line before the close
    drive.clear_log();
    form.toggle_port();  // open again
    ASSERT_TRUE(form.is_open());
    run_until([] { return false; }, 200);
    EXPECT_FALSE(exchange.running());
    const QByteArray sent = written();
    EXPECT_FALSE(sent.contains("hi\r") || sent.contains("w\r") || sent.contains("e\r"));
    EXPECT_EQ(sink.messages.size(), 2u);
}

// The link goes while the confirmation box is open (the drive falls silent and the link loss
// closes the port, or the user closes it): OK then arms nothing, and the next open only polls.
TEST_F(Download, APortClosedWhileTheConfirmationIsOpenArmsNothing) {
    struct Case {
        const char* name;
        std::function<void()> while_open;
    };
    const std::vector<Case> cases{
        {"link_lost",
         [this] {
             sim::SimFaults f;
             f.silent = true;
             drive.set_faults(f);
             st.Comm_Over_Time_Cnts = 10;  // lost sooner; the way there is the same
             ASSERT_TRUE(run_until([&] { return !form.is_open(); }));
             drive.set_faults({});
         }},
        {"closed_by_the_user", [this] { form.toggle_port(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(form.is_open());
        sink.messages.clear();
        sink.while_shown = [&](const RecordedMessage& m) {
            if (m.buttons == MsgButtons::OkCancel) c.while_open();
        };
        model.start_download();
        sink.while_shown = nullptr;
        ASSERT_FALSE(form.is_open());
        ASSERT_EQ(sink.messages.size(), 2u);
        EXPECT_EQ(sink.messages[1].text, "Please Set the Communication first!");
        EXPECT_FALSE(exchange.running());
        EXPECT_TRUE(model.open_enabled && model.download_enabled);

        drive.clear_log();
        form.toggle_port();  // open again
        ASSERT_TRUE(form.is_open());
        run_until([] { return false; }, 200);
        EXPECT_FALSE(exchange.running());
        const QByteArray sent = written();
        EXPECT_FALSE(sent.contains("hi\r") || sent.contains(boot_key_frame));
        EXPECT_GT(requests_for(0x260100), 0);  // the identity list, as after every open
    }
}

}  // namespace
}  // namespace tavro::testing

namespace tavro::testing {
namespace {

// The same download from the window's buttons: the view follows the model and the exchange.
TEST_F(Download, FromTheWindowsButtonsTheSampleReachesTheDrive) {
    DownloadWindow window{model, live, nullptr};
    window.open_file_dialog = [](const QString& filter, const QString&) {
        EXPECT_EQ(filter, "tavro Files (*.tavro)|*.tavro");
        return sample;
    };
    window.Command1->click();
    EXPECT_EQ(window.Label1->text(), model.image_label);
    ASSERT_TRUE(window.Command4->isEnabled());
    window.Command4->click();
    EXPECT_FALSE(window.Command1->isEnabled() || window.Command4->isEnabled());
    ASSERT_TRUE(run_until([&] { return window.ProgressBar1->value() == 50; }));
    ASSERT_TRUE(download_ends());
    EXPECT_EQ(sink.messages.back().text, "Download Finished!");
    EXPECT_EQ(received_image(), sample_image().toLower().toStdString());
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    EXPECT_TRUE(window.Command1->isEnabled() && window.Command4->isEnabled());
    // The drive's checksum shows once the identity list has read it again.
    EXPECT_TRUE(run_until([&] { return st.fw_crc_known; }));
    EXPECT_EQ(window.Label17->text(), live.fw_crc_label);
}

}  // namespace
}  // namespace tavro::testing
