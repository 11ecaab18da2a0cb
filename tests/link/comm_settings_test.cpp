// The communication settings window's model: port list, open and close, and its messages.
#include "link/comm_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"

using namespace tavro;
using tavro::testing::FakeSerialPort;

namespace {
// Stands in for the host window by counting calls. show_form1 counts every call in fronts, but
// only a show sets visible and counts in shown.
struct Host : LinkHost {
    bool visible = false;
    int shown = 0, fronts = 0, closed_ui = 0, fresh = 0;
    // Stands for a running capture. stop_capture_ui clears it, so a test can see that a close
    // stopped the capture.
    bool capture = false;
    bool form1_visible() const override { return visible; }
    void show_form1(bool show) override {
        ++fronts;
        if (show) {
            visible = true;
            ++shown;
        }
    }
    bool capture_running() const override { return capture; }
    void stop_capture_ui() override { capture = false; }
    void port_closed_ui() override { ++closed_ui; }
    void mark_all_must_fresh() override { ++fresh; }
};

// Builds CommSettings on a fake port inside a temporary program folder, with the port list taken
// from `available` instead of the system.
struct Form1Rig : ::testing::Test {
    QTemporaryDir dir;
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    LiveStatus live;
    LinkScheduler sched{link, st, live};
    CommSettings form{link, st, live, sched};
    Host host;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    QStringList available{"/dev/ttyS0", "/dev/ttyUSB0"};

    void SetUp() override {
        // sys_ini_path resolves inside the temporary folder, and its "sys" subfolder must exist
        // before anything can be saved there.
        set_program_folder(dir.path());
        QDir(dir.path()).mkdir("sys");
        // Language 1 gives the English messages in these cases; 0 gives the Chinese ones.
        cur_lang = 1;
        form.set_host(&host);
        // Refreshing reads `available`, so a test can plug in or pull out a port just by editing
        // the list.
        form.enumerate_ports = [this] { return available; };
    }
    // Clears the program folder so no later code points into the removed temporary directory.
    void TearDown() override { set_program_folder({}); }
    void save(const QString& section, const QString& key, const QString& value) {
        // Writes straight into sys.ini with the same profile function the form uses.
        write_private_profile_string(section, key, value, CommSettings::sys_ini_path());
    }
};
}  // namespace

// The saved port is matched after trimming spaces, so " /dev/ttyUSB0 " selects index 1. The tick
// falls back to 3 for "0", "300", "abc" and "-1". An unknown saved port selects index 0 with
// saved_port_found false, and an empty list gives -1.
TEST_F(Form1Rig, RefreshSelectsTheSavedPortAndReadsTheTick) {
    save("com", "comid", " /dev/ttyUSB0 ");
    save("tick", "systick", "2");
    form.load();
    EXPECT_EQ(form.port_index, 1);
    EXPECT_TRUE(form.saved_port_found);
    // After load the baud selection shows 38400.
    EXPECT_EQ(form.bauds[form.baud_index], "38400");
    EXPECT_EQ(st.sys_tick, 2);
    for (const char* bad : {"0", "300", "abc", "-1"}) {
        save("tick", "systick", bad);
        form.refresh_ports();
        EXPECT_EQ(st.sys_tick, 3) << bad;
    }
    save("com", "comid", "/dev/ttyACM7");
    form.refresh_ports();
    EXPECT_EQ(form.port_index, 0);
    EXPECT_FALSE(form.saved_port_found);
    available.clear();
    form.refresh_ports();
    EXPECT_EQ(form.port_index, -1);
}

// Opening applies baud index 7 as "115200,N,8,1", sets the node id from the default text to 127,
// resets the no-response count, takes the send half back for the background cycle, starts the
// timer and saves the port name.
TEST_F(Form1Rig, OpenConfiguresThePortAndSavesIt) {
    form.load();
    form.baud_index = 7;
    // Gives the send half to the pages first, so the test can see that opening takes it back.
    st.hand_to_pages(st.poll_page);
    st.no_response_cnts = 99;
    form.toggle_port();
    EXPECT_TRUE(port.is_open());
    EXPECT_EQ(port.port_name(), "/dev/ttyS0");
    EXPECT_EQ(port.settings(), "115200,N,8,1");
    EXPECT_EQ(form.port_button_caption, "CLOSE");
    EXPECT_TRUE(form.is_open());
    EXPECT_FALSE(form.selection_enabled);
    EXPECT_EQ(live.link_picture(), LinkPicture::CommOKpic);
    EXPECT_TRUE(sched.timer_enabled());
    EXPECT_EQ(st.send_half_owner(), SendHalf::background_cycle);
    EXPECT_EQ(st.no_response_cnts, 0);
    EXPECT_EQ(link.COMM_ID, 127);
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 256, CommSettings::sys_ini_path()),
              "/dev/ttyS0");
}

// Closing stops the sweep, download, capture and string upload, and greys the pictures. It leaves
// the bulk mode and pointer as they were, calls port_closed_ui once and mark_all_must_fresh once.
TEST_F(Form1Rig, CloseStopsEveryActivityAndSwitchesTheTimerOff) {
    form.load();
    form.toggle_port();
    st.tuner_active = SweepState::running;
    st.download_active = DownloadState::running;
    st.bulk_mode = bulk_config_read;
    st.bulk_pointer = 17;
    host.capture = true;
    link.str_read_step = UploadStep::expect_toggle1;
    link.is_access_str = 1;
    live.set_error_picture(ErrorPicture::errorred);
    form.toggle_port();
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(form.port_button_caption, "OPEN");
    EXPECT_FALSE(sched.timer_enabled());
    EXPECT_EQ(st.tuner_active, SweepState::idle);
    EXPECT_EQ(st.download_active, DownloadState::idle);
    EXPECT_EQ(st.bulk_mode, bulk_config_read);  // a bulk transfer goes on after the next open
    EXPECT_EQ(st.bulk_pointer, 17);
    EXPECT_FALSE(host.capture);
    EXPECT_EQ(link.str_read_step, UploadStep::idle);
    EXPECT_EQ(link.is_access_str, 0);
    EXPECT_EQ(host.closed_ui, 1);
    EXPECT_EQ(host.fresh, 1);
    EXPECT_EQ(live.link_picture(), LinkPicture::Commpic);
    EXPECT_EQ(live.error_picture(), ErrorPicture::errorgray);
}

// Every failed open leaves the port closed, the selection enabled and the timer off.
// Port-not-found and port-in-use show one message in the current language; a device error shows
// none.
TEST_F(Form1Rig, OpenFailuresShowTheirMessageAndLeaveThePortClosed) {
    struct Case {
        CommError error;
        std::uint8_t lang;
        const char* text;
        const char* title;
    } cases[] = {
        {comm_port_not_found, 1, "COM port is not exist!", "Notice"},
        {comm_port_in_use, 1, "COM port has been opened!", "Notice"},
        {comm_port_not_found, 0, "串口不存在!", "提示"},
        {comm_device_error, 1, nullptr, nullptr},
    };
    // load fills the port list, so these opens get as far as the port itself.
    form.load();
    for (const auto& c : cases) {
        sink.messages.clear();
        cur_lang = c.lang;
        port.open_error = c.error;
        form.toggle_port();
        EXPECT_FALSE(port.is_open());
        EXPECT_FALSE(form.is_open());
        EXPECT_TRUE(form.selection_enabled);
        EXPECT_FALSE(sched.timer_enabled());
        if (c.text) {
            ASSERT_EQ(sink.messages.size(), 1u);
            EXPECT_EQ(sink.messages[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(sink.messages[0].title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(sink.messages.empty());
        }
    }
}

TEST_F(Form1Rig, NoPortOrABadNodeIdIsRefusedBeforeOpening) {
    // With nothing loaded, the port list is still empty.
    form.toggle_port();  // empty list
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please check the Settings of the COM Port!");
    // The title is expected with a leading space.
    EXPECT_EQ(sink.messages[0].title, " Notice");
    form.load();
    form.node_text = "300";
    // Node text "300" is refused with a second message, and the port is never opened.
    form.toggle_port();
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_FALSE(port.is_open());
    struct Case {
        const char* text;
        int id;
    } ids[] = {{"127", 127}, {"0x7F", 0}, {"&H7F", 127}, {"12.5", 12}, {" 5", 5}};
    for (const auto& c : ids) {
        form.node_text = c.text;
        form.toggle_port();  // open
        EXPECT_EQ(link.COMM_ID, c.id) << c.text;
        form.toggle_port();  // close
    }
}

// With no saved port, Communication only shows the hidden window; once the window is visible it
// opens the port. When the saved port is found, it closes the port without showing the window.
TEST_F(Form1Rig, CommunicationOpensWithTheSavedPortOrOnlyShowsTheWindow) {
    form.load();  // no saved port
    form.Communication();
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(host.shown, 1);
    form.Communication();  // now visible: opens
    EXPECT_TRUE(port.is_open());
    host.visible = false;
    save("com", "comid", "/dev/ttyS0");
    form.refresh_ports();
    form.Communication();  // saved port found: closes without showing
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(host.shown, 1);
}

// With the link picture at Commerrorpic, Communication closes the port, keeps that picture, and
// calls show_form1(true) once.
TEST_F(Form1Rig, LinkLossClosesThePortAndKeepsTheErrorPicture) {
    form.load();
    host.visible = true;
    form.toggle_port();
    live.set_link_picture(LinkPicture::Commerrorpic);
    form.Communication();
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_EQ(host.shown, 1);
}

// A device error on a tick while the port is still listed sets the caption to OPEN, enables
// selection and disables refresh. The port object stays open, and OPEN closes it before opening
// again.
TEST_F(Form1Rig, ADeviceErrorOffersThePortForReopening) {
    form.load();
    form.toggle_port();
    port.device_error = comm_device_error;
    sched.tick();
    EXPECT_EQ(form.port_button_caption, "OPEN");
    EXPECT_TRUE(form.selection_enabled);
    EXPECT_FALSE(form.refresh_enabled);
    EXPECT_TRUE(port.is_open());
    port.device_error = comm_ok;
    form.toggle_port();  // closes the old port and opens again
    EXPECT_TRUE(port.is_open());
    EXPECT_EQ(form.port_button_caption, "CLOSE");
}

// When a device error comes and the port is gone from the list, the port is closed and the timer
// stopped. Refresh is enabled, the list is refreshed and the window shown. The Commerrorpic
// picture stays, the usual close path runs once, and no message is shown.
TEST_F(Form1Rig, AVanishedPortIsClosedAndTheWindowComesUpWithTheFreshList) {
    form.load();
    form.port_index = 1;
    form.toggle_port();
    ASSERT_EQ(port.port_name(), "/dev/ttyUSB0");
    available = {"/dev/ttyS0"};  // the USB adapter is pulled out
    port.device_error = comm_device_error;
    // Whoever else hears of the error (a download ending with its message) still sees it running.
    bool open_while_told = false;
    // Records whether the port was still open at the moment the signal reached this listener.
    QObject::connect(&sched, &LinkScheduler::device_error,
                     [&] { open_while_told = port.is_open(); });
    sched.tick();
    EXPECT_TRUE(open_while_told);
    EXPECT_FALSE(port.is_open());
    EXPECT_FALSE(sched.timer_enabled());
    EXPECT_FALSE(form.is_open());
    EXPECT_TRUE(form.selection_enabled);
    EXPECT_TRUE(form.refresh_enabled);
    EXPECT_EQ(form.ports, QStringList{"/dev/ttyS0"});
    EXPECT_TRUE(host.visible);
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_EQ(host.closed_ui, 1);  // the close stops every activity as a user's close does
    EXPECT_TRUE(sink.messages.empty());
    // Plugged in again: Refresh finds it (it is the saved port) and OPEN works.
    available = {"/dev/ttyS0", "/dev/ttyUSB0"};
    form.refresh_ports();
    EXPECT_EQ(form.port_index, 1);
    form.toggle_port();
    EXPECT_TRUE(port.is_open());
    EXPECT_EQ(live.link_picture(), LinkPicture::CommOKpic);
    EXPECT_TRUE(sched.timer_enabled());
}

// A read-only sys.ini makes the save after an open fail. The failure is reported once even across
// two opens of the same port in two languages. After a successful save, a new failure is reported
// again in the current language.
TEST_F(Form1Rig, APortThatCannotBeSavedIsToldOnce) {
    // sys.ini loads but cannot be replaced: it has no write bit, which the save refuses to root
    // too. Every message then is the port's own.
    const QString ini = CommSettings::sys_ini_path();
    // No write bit for anyone, including the owner.
    const auto read_only = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = read_only | QFile::WriteOwner;
    save("com", "comid", "/dev/ttyS9");
    ASSERT_TRUE(QFile::setPermissions(ini, read_only));
    form.load();
    ASSERT_TRUE(sink.messages.empty());
    for (std::uint8_t lang : {1, 0}) {
        cur_lang = lang;
        form.toggle_port();  // open
        EXPECT_TRUE(port.is_open());
        EXPECT_TRUE(sched.timer_enabled());
        form.toggle_port();  // close
    }
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, " Notice");
    EXPECT_TRUE(sink.messages[0].text.contains(ini + " (Read-only file)"))
        << sink.messages[0].text.toStdString();
    // Once a save works again, a later failure is told again.
    ASSERT_TRUE(QFile::setPermissions(ini, writable));
    form.toggle_port();
    form.toggle_port();
    // With the file writable again, the open saved ttyS0.
    ASSERT_EQ(get_private_profile_string("com", "comid", "", 4096, ini), "/dev/ttyS0");
    ASSERT_TRUE(QFile::setPermissions(ini, read_only));
    form.port_index = 1;  // another port: the same one again would leave the file alone
    cur_lang = 0;
    form.toggle_port();
    EXPECT_TRUE(port.is_open());
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].title, QString::fromUtf8(" 提示"));
    EXPECT_TRUE(sink.messages[1].text.contains(ini + QString::fromUtf8("（文件为只读）")))
        << sink.messages[1].text.toStdString();
    // The failed save left the file holding the port saved before.
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 4096, ini), "/dev/ttyS0");
}

// The notice about sys.ini speaks of an open link: the window (which redraws on changed) and the
// toolbar already show it open when the notice comes up.
TEST_F(Form1Rig, TheUnsavedPortNoticeComesAfterTheWindowShowsTheLinkOpen) {
    // A directory at sys.ini's path makes the save fail, so opening produces the notice.
    ASSERT_TRUE(QDir(dir.path()).mkpath("sys/sys.ini"));
    form.load();
    QString drawn_caption = form.port_button_caption;
    bool drawn_selection = form.selection_enabled;
    // Copies what the window would draw each time changed is emitted.
    QObject::connect(&form, &CommSettings::changed, [&] {
        drawn_caption = form.port_button_caption;
        drawn_selection = form.selection_enabled;
    });
    int told = 0;
    // while_shown runs while the message is up, so these checks see the state at that moment.
    sink.while_shown = [&](const RecordedMessage&) {
        ++told;
        EXPECT_EQ(drawn_caption, "CLOSE");
        EXPECT_FALSE(drawn_selection);
        EXPECT_EQ(live.link_picture(), LinkPicture::CommOKpic);
        EXPECT_TRUE(sched.timer_enabled());
    };
    form.toggle_port();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(port.is_open());
}

// The toolbar's link button opens the port saved in sys.ini and no other: when that port is not
// in the list as it is now, it shows the window with the list refreshed and opens nothing.
TEST_F(Form1Rig, TheLinkButtonOpensOnlyTheSavedPort) {
    struct Case {
        const char* name;
        QString saved;              // empty: none saved
        QStringList now_available;  // the list when the button is pressed
        bool opens;
    };
    // Only the first case has the saved port present in the list when the button is pressed.
    const std::vector<Case> cases{
        {"saved_present", "/dev/ttyUSB0", {"/dev/ttyS0", "/dev/ttyUSB0"}, true},
        {"saved_gone", "/dev/ttyUSB0", {"/dev/ttyS0"}, false},
        {"saved_renamed", "/dev/ttyUSB0", {"/dev/ttyS0", "/dev/ttyUSB1"}, false},
        {"none_saved", "", {"/dev/ttyS0", "/dev/ttyUSB0"}, false},
        {"no_port", "/dev/ttyUSB0", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no sys.ini unless it saves one.
        QFile::remove(CommSettings::sys_ini_path());
        if (!c.saved.isEmpty()) save("com", "comid", c.saved);
        available = {"/dev/ttyS0", "/dev/ttyUSB0"};
        // Clears the counters and visibility left over from the previous case.
        host = {};
        form.set_host(&host);
        form.load();  // at start-up
        // The link button must not use this selection; it goes by the saved port.
        form.port_index = 0;  // whatever the window shows at the moment
        available = c.now_available;
        sink.messages.clear();

        form.link_button();
        EXPECT_EQ(port.is_open(), c.opens);
        EXPECT_TRUE(sink.messages.empty());
        // The link button never rewrites the saved port.
        EXPECT_EQ(get_private_profile_string("com", "comid", "", 4096,
                                             CommSettings::sys_ini_path()),
                  c.saved);
        if (c.opens) {
            EXPECT_EQ(port.port_name(), c.saved);
            EXPECT_EQ(host.shown, 0);
            form.link_button();  // a second press closes
            EXPECT_FALSE(port.is_open());
            EXPECT_EQ(host.shown, 0);
        } else {
            EXPECT_EQ(host.shown, 1);
            // Pressing the link button refreshed the list to what is available now.
            EXPECT_EQ(form.ports, c.now_available);
            EXPECT_FALSE(form.is_open());
        }
    }
}

// A port name that the settings file's code page cannot hold is not saved as "?" and reported as
// saved: the save fails as any failed save does, and the port saved before stays.
TEST_F(Form1Rig, APortNameOutsideTheCodePageIsNotSaved) {
    const QString ini = CommSettings::sys_ini_path();
    save("com", "comid", "/dev/ttyS0");
    // A port name containing a character outside the settings file's code page.
    const QString name = QString::fromUtf8("/dev/serial/by-id/usb-\xC3\x84rger_if00");
    available = {"/dev/ttyS0", name};
    form.load();
    form.port_index = 1;
    form.toggle_port();
    EXPECT_TRUE(port.is_open());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(ini));
    // The port saved before remains the stored value.
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 256, ini), "/dev/ttyS0");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No trace of the new name reached the file.
    EXPECT_FALSE(f.readAll().contains("rger"));
}
