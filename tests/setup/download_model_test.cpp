// The Download window's model and the exchange tick by tick, on a port in memory: loading and
// arming with their refusals, the step limits, and success only once the drive answers again.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "setup/download_exchange.h"
#include "setup/firmware_download.h"

namespace tavro::testing {
namespace {

QByteArray image_text(int blocks, char digit) {
    return QByteArray(4120 * blocks, digit);
}
QByteArray firmware(const char* type, int blocks, char digit = 'A') {
    return QByteArray("This is ") + type + " firmware_0123ABCD.V1\r\n" + image_text(blocks, digit);
}

struct Link {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    LiveStatus live;
    LinkScheduler sched{link, st, live};
    DownloadExchange exchange{link, st, sched};
    ManualClock clock;
    ScopedClock scoped_clock{clock};
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    Link() {
        cur_lang = 1;
        port.open();
    }
};

class DownloadModel : public ::testing::Test, public Link {
  protected:
    QTemporaryDir dir;
    bool port_closed = false;
    bool capture = false;
    FirmwareDownload model{exchange, st, live, [this] { return port_closed; },
                           [this] { return capture; }};

    void SetUp() override { set_program_folder(dir.path()); }
    void TearDown() override { set_program_folder({}); }
    QString file(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    // Rewrites a file and moves its time on, as a later save would.
    void rewrite(const QString& path, const QByteArray& content) {
        file(QFileInfo(path).fileName(), content);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                  QFileDevice::FileModificationTime));
    }
};

TEST_F(DownloadModel, ABadFileOrACancelledDialogChangesNothing) {
    const QString good = file("good.tavro", firmware("AB12", 1));
    model.file_chosen(good);
    ASSERT_TRUE(sink.messages.empty());
    EXPECT_EQ(model.image_label, "This is AB12 firmware_V1\r\nCRC:0123ABCD");
    EXPECT_EQ(model.file_path_text, good);
    EXPECT_TRUE(model.download_enabled);

    model.file_chosen({});  // cancelled
    EXPECT_TRUE(sink.messages.empty());

    for (const QString& bad :
         {file("bad.tavro", firmware("AB12", 1).chopped(1)), dir.filePath("missing.tavro")}) {
        sink.messages.clear();
        model.file_chosen(bad);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, "Wrong File Format!");
        EXPECT_EQ(sink.messages[0].title, "Notice");
        EXPECT_EQ(model.file_path_text, good);
        EXPECT_EQ(model.image_label, "This is AB12 firmware_V1\r\nCRC:0123ABCD");
        EXPECT_EQ(model.loaded()->fw_blocks.size(), 1u);
        EXPECT_TRUE(model.download_enabled);
    }
}

TEST_F(DownloadModel, ArmingIsRefusedWhileItCannotRun) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const char* busy =
        "Firmware download can't start while another data exchange is working (scope, batch read "
        "or write, sweep)!";
    const std::vector<Case> cases{
        {"no_file", [] {}, "Please load a firmware file first!"},
        {"port_closed", [this] { port_closed = true; }, "Please Set the Communication first!"},
        {"bulk_transfer", [this] { st.bulk_mode = bulk_config_write; }, busy},
        {"sweep", [this] { st.tuner_active = SweepState::running; }, busy},
        {"capture", [this] { capture = true; }, busy},
    };
    const QString path = file("good.tavro", firmware("AB12", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_closed = capture = false;
        st.bulk_mode = bulk_none;
        st.tuner_active = SweepState::idle;
        if (std::string(c.name) != "no_file") model.file_chosen(path);
        c.arrange();
        sink.messages.clear();
        model.start_download();
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, c.message);
        EXPECT_EQ(st.download_active, DownloadState::idle);
    }
}

// A boot key in the settings that is no 16-bit number is told, naming the setting, and the
// download is not armed: the drive never gets another key.
TEST_F(DownloadModel, ABadBootKeySettingRefusesToArm) {
    model.file_chosen(file("fw.tavro", firmware("AB12", 1)));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sys"));
    const QString ini = dir.path() + "/sys/sys.ini";
    for (const char* bad : {"70000", "0xB00G", "boot"}) {
        ASSERT_TRUE(write_private_profile_string("drive", "bootkey", bad, ini));
        sink.messages.clear();
        model.start_download();
        ASSERT_EQ(sink.messages.size(), 1u) << bad;
        EXPECT_TRUE(sink.messages[0].text.contains("bootkey")) << bad;
        EXPECT_TRUE(sink.messages[0].text.contains(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(st.download_active, DownloadState::idle) << bad;
        EXPECT_TRUE(model.download_enabled) << bad;
    }
}

TEST_F(DownloadModel, TheUserConfirmsTypeChecksumAndFileBeforeArming) {
    model.file_chosen(file("fw.tavro", firmware("AB12", 1)));
    sink.answer = MsgResult::Cancel;
    model.start_download();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "Download this firmware to the Driver?\r\nType: AB12\r\nCRC: 0123ABCD\r\nFile: "
              "fw.tavro");
    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_TRUE(model.download_enabled);
    // The drive reports the file's checksum already.
    live.fw_crc_label = "123ABCD";
    model.start_download();
    EXPECT_TRUE(sink.messages.back().text.endsWith("\r\nThe Driver already runs this firmware."));
    EXPECT_EQ(st.download_active, DownloadState::idle);

    sink.answer = MsgResult::Ok;
    st.fw_crc_known = true;
    model.start_download();
    EXPECT_EQ(st.download_active, DownloadState::running);
    EXPECT_EQ(st.download_step, 0);
    EXPECT_FALSE(st.fw_crc_known);  // the drive's checksum is read again afterwards
    EXPECT_FALSE(model.open_enabled || model.download_enabled);
}

// The confirmation box is modal, but the scheduler goes on ticking behind it: what changed while
// it was open decides, not what held when it opened.
TEST_F(DownloadModel, WhatChangesWhileTheConfirmationIsOpenIsCheckedBeforeArming) {
    struct Case {
        const char* name;
        std::function<void()> while_open;
        const char* message;
    };
    const char* busy =
        "Firmware download can't start while another data exchange is working (scope, batch read "
        "or write, sweep)!";
    const std::vector<Case> cases{
        {"port_closed",
         [this] {
             port_closed = true;
             model.port_closed();
         },
         "Please Set the Communication first!"},
        {"bulk_transfer", [this] { st.bulk_mode = bulk_config_write; }, busy},
        {"sweep", [this] { st.tuner_active = SweepState::running; }, busy},
        {"capture", [this] { capture = true; }, busy},
    };
    model.file_chosen(file("fw.tavro", firmware("AB12", 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_closed = capture = false;
        st.bulk_mode = bulk_none;
        st.tuner_active = SweepState::idle;
        sink.messages.clear();
        sink.while_shown = [&](const RecordedMessage& m) {
            if (m.buttons == MsgButtons::OkCancel) c.while_open();
        };
        model.start_download();
        sink.while_shown = nullptr;
        ASSERT_EQ(sink.messages.size(), 2u);
        EXPECT_EQ(sink.messages[1].text, c.message);
        EXPECT_EQ(st.download_active, DownloadState::idle);
        EXPECT_FALSE(exchange.running());
        EXPECT_TRUE(model.open_enabled && model.download_enabled);
    }
}

TEST_F(DownloadModel, AFileRewrittenOnDiskIsLoadedAgainAndABadOneArmsNothing) {
    const QString path = file("fw.tavro", firmware("AB12", 1));
    model.file_chosen(path);
    rewrite(path, firmware("CD34", 2));
    model.start_download();
    EXPECT_EQ(st.download_active, DownloadState::running);
    EXPECT_EQ(model.loaded()->FW_Type, "CD34");
    EXPECT_EQ(model.loaded()->fw_blocks.size(), 2u);

    model.port_closed();
    st.download_active = DownloadState::idle;
    sink.messages.clear();
    rewrite(path, "This is CD34 firmware_0123ABCD.V1\r\n0123");
    model.start_download();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Wrong File Format!");
    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_FALSE(model.download_enabled);
}

// The exchange tick by tick: the fake port holds what the drive "sent".
class Exchange : public ::testing::Test, public Link {
  protected:
    int progress_shown = 0;  // what the Download window's progress bar was last told

    void SetUp() override {
        QObject::connect(&exchange, &DownloadExchange::progress_changed,
                         [this](int value) { progress_shown = value; });
        arm({"0a\r", "1b\r"});
    }
    void arm(std::vector<QByteArray> blocks) {
        port.rx.clear();
        port.tx.clear();
        sink.messages.clear();
        DownloadJob job;
        job.FW_Type = "AB12";
        job.fw_blocks = std::move(blocks);
        job.boot_key = 0x1234;
        exchange.arm(job);
        for (int i = 0; i < 3; ++i) sched.tick();  // preparation
    }
    // One tick; true when it sent something.
    bool tick() {
        const auto before = port.tx.size();
        sched.tick();
        return port.tx.size() != before;
    }
    // Answers every step with its word until `step` has sent its command.
    void run_to(int step) {
        for (int i = 0; i < 100; ++i) {
            if (!tick()) continue;
            if (st.download_step == step) return;
            static const std::map<int, QByteArray> words{{3, "AB12 bootloader\r"},
                                                         {5, "right\r"},
                                                         {6, "erased success\r"},
                                                         {7, "switch to block receive mode\r"},
                                                         {8, "programmed\r"}};
            port.rx += words.at(st.download_step);
        }
        FAIL() << "step " << step << " not reached";
    }
    // Receive ticks until a message or `max`.
    int ticks_to_message(int max) {
        for (int i = 1; i <= max; ++i) {
            tick();
            if (!sink.messages.empty()) return i;
        }
        return -1;
    }
};

TEST_F(Exchange, UnansweredHandshakeTriesTheBootKeyAfter300Ticks) {
    ASSERT_TRUE(tick());
    EXPECT_EQ(port.tx, "hi\r");
    for (int i = 0; i < 300; ++i) ASSERT_FALSE(tick());
    EXPECT_EQ(st.download_step, 3);
    ASSERT_FALSE(tick());  // the 301st
    EXPECT_EQ(st.download_step, 4);
    port.tx.clear();
    ASSERT_TRUE(tick());
    // Node 127, 2-byte write of the boot key setting 0x1234 to 0x2FFF:00; checksum by hand.
    EXPECT_EQ(port.tx.toHex(' '), "7f 2b ff 2f 00 34 12 00 00 e2");
    EXPECT_EQ(ticks_to_message(400), 301);
    EXPECT_EQ(sink.messages[0].text, "Shake hands with no response!");
}

TEST_F(Exchange, EachStepFailsOnTheTickAfterItsLimit) {
    struct Case {
        int step;
        int failing_tick;
        const char* message;
    };
    for (const Case& c :
         {Case{5, 281, "Firmware and bootloader not match!"}, Case{6, 281, "Erase failed!"},
          Case{7, 259, "Can't switch to block receive mode!"},
          Case{8, 259, "Programing overtime!"}}) {
        SCOPED_TRACE(c.step);
        SetUp();
        sink.messages.clear();
        run_to(c.step);
        EXPECT_EQ(ticks_to_message(400), c.failing_tick);
        EXPECT_EQ(sink.messages[0].text, c.message);
        EXPECT_EQ(st.download_active, DownloadState::idle);
    }
}

// A whole block is 4121 characters of ten bits each (8N1) on the wire, and a receive tick of the
// block step lasts 15 ms. A drive that programs the block within a second of receiving it must
// be waited for at every baud rate; a silent one fails no sooner than 258 ticks, and no later
// than the block's time on the wire plus those 258 ticks' 3.87 s.
TEST_F(Exchange, ABlockIsWaitedForAsLongAsItTakesOnTheWireAtTheOpenBaudRate) {
    const QByteArray block = QByteArray(4120, 'a') + '\r';
    for (const int baud : {4800, 9600, 19200, 38400, 115200}) {
        SCOPED_TRACE(baud);
        port.set_settings(QString::number(baud) + ",N,8,1");
        const double wire_s = 4121 * 10.0 / baud;
        const int answer_tick = static_cast<int>(std::ceil((wire_s + 1.0) / 0.015));

        arm({block, block});
        run_to(8);
        for (int i = 1; i < answer_tick; ++i) tick();
        port.rx += "programmed\r";
        tick();
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_EQ(progress_shown, 50);  // the first of two blocks done: block 1 is next
        EXPECT_EQ(st.download_step, 7);

        arm({block, block});
        run_to(8);
        const int failing_tick = ticks_to_message(2000);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, "Programing overtime!");
        EXPECT_GE(failing_tick, 259);
        EXPECT_LE(failing_tick, static_cast<int>(std::ceil((wire_s + 3.87) / 0.015)) + 1);
        if (baud >= 38400) {
            EXPECT_EQ(failing_tick, 259);
        }
    }
}

TEST_F(Exchange, BlocksAlternateWithWAndSuccessWaitsForAnAnswerAfterGo) {
    run_to(9);
    // "w", block 0, "w", block 1, then "go", with nothing added to the blocks.
    EXPECT_TRUE(port.tx.endsWith("w\r0a\rw\r1b\rgo\r"));
    port.tx.clear();
    for (int i = 0; i < 229; ++i) ASSERT_FALSE(tick());
    EXPECT_TRUE(sink.messages.empty());
    // Then a read of the first identity object until the new firmware answers.
    ASSERT_TRUE(tick());
    EXPECT_EQ(port.tx.mid(1, 4).toHex(' '), "40 01 26 00");
    // " bootloader" without the type in front is not the boot loader coming back.
    port.rx += "XX bootloader\r";
    EXPECT_FALSE(tick());
    EXPECT_TRUE(sink.messages.empty());
    port.rx += QByteArray::fromHex("7f4b012600050000000a");
    tick();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Download Finished!");
    EXPECT_EQ(st.download_active, DownloadState::idle);
}

}  // namespace
}  // namespace tavro::testing
