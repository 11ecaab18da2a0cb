// The main window offscreen: toolbar pictures follow the link, the link button and the
// communication settings entry reach Form1.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "fake_serial_port.h"
#include "link/ui/form1_window.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "shell/hiding_sub_window.h"
#include "shell/mdi_form1.h"
#include "shell/toolbar_icons.h"

using namespace tavro;
using tavro::testing::FakeSerialPort;

namespace {
struct Shell : ::testing::Test {
    QTemporaryDir dir;
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    FakeSerialPort* port = nullptr;
    std::unique_ptr<MDIForm1> w;

    void SetUp() override {
        set_program_folder(dir.path());
        QDir(dir.path()).mkdir("sys");
        auto p = std::make_unique<FakeSerialPort>();
        port = p.get();
        w = std::make_unique<MDIForm1>(std::move(p));
        w->comm.enumerate_ports = [] { return QStringList{"/dev/ttyS0"}; };
        ASSERT_TRUE(w->MDIForm_Load());
        w->show();
    }
    void TearDown() override {
        w.reset();
        set_program_folder({});
    }
};
}  // namespace

TEST_F(Shell, StartsClosedWithTheTimerOffAndTheGreyPictures) {
    EXPECT_FALSE(w->scheduler.timer_enabled());
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(w->form1_visible());
    EXPECT_EQ(w->live.link_picture(), LinkPicture::Commpic);
    EXPECT_EQ(w->commx->icon().pixmap(32).toImage(), toolbar_icon("Commpic").pixmap(32).toImage());
    EXPECT_EQ(w->state.Comm_Over_Time_Cnts, 350);
}

TEST_F(Shell, TheLinkButtonShowsForm1ThenOpensThroughIt) {
    w->commx->trigger();  // no saved port: only shows the window
    EXPECT_TRUE(w->form1_visible());
    EXPECT_FALSE(port->is_open());
    w->commx->trigger();
    EXPECT_TRUE(port->is_open());
    EXPECT_EQ(w->Form1->Command1->text(), "CLOSE");
    EXPECT_FALSE(w->Form1->Combo1->isEnabled());
    EXPECT_EQ(w->commx->icon().pixmap(32).toImage(),
              toolbar_icon("CommOKpic").pixmap(32).toImage());
    EXPECT_TRUE(w->scheduler.timer_enabled());
    w->Form1->Command1->click();
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(w->Form1->Command1->text(), "OPEN");
}

TEST_F(Shell, ClosingForm1OnlyHidesIt) {
    w->Communication_Settings_Click();
    ASSERT_TRUE(w->form1_visible());
    w->form1_sub->close();
    EXPECT_FALSE(w->form1_visible());
    EXPECT_NE(w->Form1, nullptr);
    w->Communication_Settings_Click();
    EXPECT_TRUE(w->form1_visible());
    EXPECT_EQ(w->form1_sub->pos(), QPoint(0, 0));
}

TEST_F(Shell, ErrorPictureFollowsTheLiveStatus) {
    w->live.set_error_picture(ErrorPicture::errorred);
    EXPECT_EQ(w->Errorx->icon().pixmap(32).toImage(),
              toolbar_icon("errorred").pixmap(32).toImage());
}
