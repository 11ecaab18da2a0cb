// The main window offscreen: toolbar pictures follow the link, the link button and the
// communication settings entry reach Form1.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPushButton>

#include "link/ui/form1_window.h"
#include "platform/ini_file.h"
#include "shell/hiding_sub_window.h"
#include "shell/toolbar_icons.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {
struct Shell : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(start());
    }
};
QImage picture(const QIcon& icon) {
    return icon.pixmap(32).toImage();
}
}  // namespace

TEST_F(Shell, StartsClosedWithTheTimerOffAndTheGreyPictures) {
    EXPECT_FALSE(w->scheduler.timer_enabled());
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(w->form1_visible());
    EXPECT_EQ(w->live.link_picture(), LinkPicture::Commpic);
    EXPECT_EQ(picture(w->commx->icon()), picture(toolbar_icon("Commpic")));
    EXPECT_EQ(w->state.Comm_Over_Time_Cnts, 350);
}

TEST_F(Shell, TheLinkButtonShowsForm1ThenOpensTheSavedPort) {
    w->commx->trigger();  // no saved port: only shows the window
    EXPECT_TRUE(w->form1_visible());
    EXPECT_FALSE(port->is_open());
    w->commx->trigger();  // still none saved: the port in view is not the user's choice yet
    EXPECT_FALSE(port->is_open());
    w->Form1->Command1->click();  // the user opens it, which saves it
    ASSERT_TRUE(port->is_open());
    w->commx->trigger();
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(w->Form1->Command1->text(), "OPEN");
    w->commx->trigger();
    EXPECT_TRUE(port->is_open());
    EXPECT_EQ(port->port_name(), "/dev/ttyS0");
    EXPECT_EQ(w->Form1->Command1->text(), "CLOSE");
    EXPECT_FALSE(w->Form1->Combo1->isEnabled());
    EXPECT_EQ(picture(w->commx->icon()), picture(toolbar_icon("CommOKpic")));
    EXPECT_TRUE(w->scheduler.timer_enabled());
    w->Form1->Command1->click();
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(w->Form1->Command1->text(), "OPEN");
}

TEST_F(Shell, TheLinkButtonWithoutAPortShowsForm1) {
    w->comm.enumerate_ports = [] { return QStringList{}; };
    w->comm.refresh_ports();
    w->commx->trigger();
    EXPECT_TRUE(w->form1_visible());
    EXPECT_FALSE(port->is_open());
}

// The saved port is gone (the adapter re-plugged under another name): the link button leaves the
// port the list now offers first alone, and opens the saved one once it is back.
TEST_F(ShellFixture, TheLinkButtonOpensNoPortButTheSavedOne) {
    write_ini("[com]\r\ncomid=/dev/ttyUSB0\r\n");
    ASSERT_TRUE(start());
    const QString ini = dir.filePath("sys/sys.ini");
    w->menu_click("Communication_Settings");
    ASSERT_TRUE(w->form1_visible());
    EXPECT_EQ(w->Form1->Combo1->currentText(), "/dev/ttyS0");
    w->commx->trigger();
    EXPECT_FALSE(port->is_open());
    EXPECT_TRUE(w->form1_visible());
    EXPECT_EQ(get_private_profile_string("com", "comid", "", 4096, ini), "/dev/ttyUSB0");

    w->comm.enumerate_ports = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    w->commx->trigger();
    EXPECT_TRUE(port->is_open());
    EXPECT_EQ(port->port_name(), "/dev/ttyUSB0");
    EXPECT_EQ(w->Form1->Combo1->currentText(), "/dev/ttyUSB0");
}

TEST_F(Shell, ClosingForm1OnlyHidesIt) {
    w->menu_click("Communication_Settings");
    ASSERT_TRUE(w->form1_visible());
    w->form1_sub->close();
    EXPECT_FALSE(w->form1_visible());
    w->menu_click("Communication_Settings");
    EXPECT_TRUE(w->form1_visible());
    EXPECT_EQ(w->form1_sub->pos(), QPoint(0, 0));
}

TEST_F(Shell, ErrorPictureFollowsTheLiveStatus) {
    w->live.set_error_picture(ErrorPicture::errorred);
    EXPECT_EQ(picture(w->Errorx->icon()), picture(toolbar_icon("errorred")));
}

TEST_F(Shell, TheOscilloscopeIsHiddenOnlyOnReturnFromTheTwoListWindows) {
    auto activate = [](QWidget* win) {
        win->activateWindow();
        for (int i = 0; i < 50 && !win->isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return win->isActiveWindow();
    };
    QWidget* scope = w->all_forms.find("Scope")->frame();
    ASSERT_TRUE(activate(w.get()));
    w->menu_click("Scopex");
    ASSERT_TRUE(scope->isVisible());
    // Another window of the program (a message box, a file dialog) comes and goes.
    QWidget other;
    other.show();
    ASSERT_TRUE(activate(&other));
    ASSERT_TRUE(activate(w.get()));
    EXPECT_TRUE(scope->isVisible());
    // Back from the ModBus list and from the motor list: the oscilloscope is hidden.
    for (const char* entry : {"ModBusList", "moremotors"}) {
        w->menu_click("Scopex");
        w->menu_click(entry);
        ASSERT_TRUE(activate(
            w->all_forms.find(entry == QString("ModBusList") ? "modbus" : "Motorcodes")->window));
        ASSERT_TRUE(activate(w.get()));
        EXPECT_FALSE(scope->isVisible()) << entry;
    }
}

// The notice that the port cannot be remembered says the link is open: by then Form1 and the
// toolbar show it open.
TEST_F(ShellFixture, TheUnsavedPortNoticeComesWithTheLinkShownOpen) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("sys/sys.ini"));  // a folder: it cannot be written
    ASSERT_TRUE(start());
    w->menu_click("Communication_Settings");
    int told = 0;
    sink.while_shown = [&](const RecordedMessage& m) {
        ++told;
        EXPECT_TRUE(m.text.contains("could not be saved"));
        EXPECT_EQ(w->Form1->Command1->text(), "CLOSE");
        EXPECT_FALSE(w->Form1->Combo1->isEnabled());
        EXPECT_EQ(picture(w->commx->icon()), picture(toolbar_icon("CommOKpic")));
    };
    w->Form1->Command1->click();
    sink.while_shown = nullptr;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(port->is_open());
}
