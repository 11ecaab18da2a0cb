// The link as a whole against the simulated drive through a real pty: the communication settings
// open the port, the scheduler's ticks run as the timer would run them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "dictionary/od_source.h"
#include "link/port_list.h"
#include "no_page_open.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "pty_link_support.h"
#include "sim/pty_drive.h"
#include "wired_link.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

OdSourceObject od(std::uint16_t index, std::uint8_t sub, const char* type, const char* value) {
    OdSourceObject o;
    o.index = index;
    o.subindex = sub;
    o.type_word = type;
    o.access = "RW";
    o.default_value = value;
    return o;
}

std::vector<OdSourceObject> drive_objects() {
    std::vector<OdSourceObject> v{
        od(0x2601, 0, "Unsigned16", "0x0005"), od(0x2602, 0, "Unsigned16", "0"),
        od(0x6510, 3, "Integer16", "3000"),    od(0x6410, 3, "Unsigned32", "10000"),
        od(0x3040, 7, "Integer32", "7"),       od(0x60F6, 0x13, "Unsigned16", "5"),
        od(0x60F6, 0x11, "Unsigned16", "6"),   od(0x1F56, 1, "Unsigned32", "0x80000000"),
        od(0x2605, 1, "Unsigned16", "0x0003"), od(0x2605, 4, "Unsigned16", "0"),
    };
    for (int sub : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                    0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x1D, 0x1E, 0x1F})
        v.push_back(
            od(0x2010, static_cast<std::uint8_t>(sub), "Unsigned16", sub == 0x0A ? "0x0081" : "0"));
    return v;
}

struct Host : LinkHost {
    CommSettings* form = nullptr;
    bool visible = true;
    void Communication() override { form->Communication(); }
    bool form1_visible() const override { return visible; }
    void show_form1(bool show) override { visible = visible || show; }
};

struct LinkE2e : WiredLink, ::testing::Test {
    QTemporaryDir dir;
    sim::PtyDrive drive;
    tavro::testing::NoPageOpen no_page{st};
    Host host;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};

    void SetUp() override {
        set_program_folder(dir.path());
        QDir(dir.path()).mkdir("sys");
        drive.seed(drive_objects());
        host.form = &form;
        form.set_host(&host);
        sched.set_host(&host);
        sched.set_page(&no_page);
        open_on_pty(drive, form);
    }
    void TearDown() override {
        qunsetenv("TAVRO_EXTRA_PORTS");
        if (port->is_open()) port->close();
        drive.stop();
        set_program_folder({});
    }
    // Runs ticks at the timer's pace until `done` or the limit.
    template <class Pred>
    bool run_until(Pred done, int max_ticks = 3000) {
        return run_ticks_until(sched, st, done, max_ticks);
    }
    std::vector<std::int32_t> requested_keys() {
        std::vector<std::int32_t> keys;
        for (const auto& e : drive.frame_log())
            if (e.kind == sim::LogKind::rx && e.bytes.size() == 10)
                keys.push_back(static_cast<std::uint8_t>(e.bytes[2]) * 256 +
                               static_cast<std::uint8_t>(e.bytes[3]) * 65536 +
                               static_cast<std::uint8_t>(e.bytes[4]));
        return keys;
    }
};

}  // namespace

TEST_F(LinkE2e, AfterOpeningTheIdentityListRunsThenTheMonitorList) {
    ASSERT_TRUE(run_until([&] { return st.send_half_owner() == SendHalf::page_polling; }));
    const auto keys = requested_keys();
    ASSERT_GE(keys.size(), 16u + 26u);
    EXPECT_EQ(keys[0], 0x260100);
    EXPECT_EQ(keys[8], 0x260100);
    EXPECT_EQ(keys[16], 0x260501);
    EXPECT_EQ(live.error_picture(), ErrorPicture::errorred);
    EXPECT_EQ(live.error_labels[0], "0005");
    EXPECT_EQ(live.fw_crc_label, "80000000");
    EXPECT_EQ(st.ref_values.get(RefToken::ref_64100320), 10000);
    EXPECT_TRUE(st.ref_values.is_known(RefToken::ref_30400710));
    EXPECT_TRUE(live.mask_boxes[0] && live.mask_boxes[1] && !live.mask_boxes[2]);
    EXPECT_TRUE(live.io_rows[0].real && live.io_rows[7].real && !live.io_rows[1].real);
}

TEST_F(LinkE2e, ASilentDriveLosesTheLinkAndTheWindowClosesThePort) {
    ASSERT_TRUE(run_until([&] { return st.poll_state == poll_monitor; }));
    sim::SimFaults f;
    f.silent = true;
    drive.set_faults(f);
    ASSERT_TRUE(run_until([&] { return !form.is_open(); }));
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(sched.timer_enabled());
    EXPECT_GE(st.no_response_cnts, 350);
    // The drive answers again: the next open reads the identity list afresh.
    drive.clear_faults();
    drive.clear_log();
    form.toggle_port();
    EXPECT_EQ(live.link_picture(), LinkPicture::CommOKpic);
    EXPECT_EQ(st.no_response_cnts, 0);
    EXPECT_FALSE(st.ref_values.is_known(RefToken::ref_30400710));
    ASSERT_TRUE(run_until([&] { return st.poll_state == poll_monitor; }));
    EXPECT_EQ(requested_keys().at(0), 0x260100);
    // Answered afresh. (A loaded machine may deliver an answer after its receive tick, which
    // then counts one silent tick: the count itself is not checked here.)
    EXPECT_TRUE(st.ref_values.is_known(RefToken::ref_30400710));
}

TEST_F(LinkE2e, AVanishedPortIsClosedAndOpensAgainOnceTheDeviceIsBack) {
    // The port is offered through a symlink, as ./dev run offers the simulated drive, so the
    // same name can come back on a new pty.
    const QString name = dir.filePath("drive");
    auto point_at_drive = [&] {
        QFile::remove(name);
        return QFile::link(QString::fromStdString(drive.slave_path()), name);
    };
    form.toggle_port();  // close the port SetUp opened
    ASSERT_TRUE(point_at_drive());
    qputenv("TAVRO_EXTRA_PORTS", name.toLocal8Bit());
    form.enumerate_ports = enum_com_ports;
    form.refresh_ports();
    form.port_index = form.ports.indexOf(name);
    ASSERT_GE(form.port_index, 0);
    host.visible = false;
    form.toggle_port();
    ASSERT_TRUE(form.is_open());
    ASSERT_TRUE(run_until([&] { return st.poll_state == poll_monitor; }));

    drive.vanish();
    ASSERT_TRUE(run_until([&] { return !sched.timer_enabled(); }, 500));
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(form.is_open());
    EXPECT_TRUE(host.visible);
    // What the fresh list holds is checked in the window's own tests: here another process may
    // take the freed pty number at once, and the symlink then leads to a terminal again.
    EXPECT_EQ(live.link_picture(), LinkPicture::Commerrorpic);
    EXPECT_TRUE(form.selection_enabled && form.refresh_enabled);

    std::string error;
    ASSERT_TRUE(drive.start(&error)) << error;
    ASSERT_TRUE(point_at_drive());
    form.refresh_ports();
    EXPECT_EQ(form.ports.value(form.port_index), name);  // the saved port is selected again
    form.toggle_port();
    EXPECT_EQ(live.link_picture(), LinkPicture::CommOKpic);
    EXPECT_TRUE(run_until([&] { return st.poll_state == poll_monitor; }));
}
