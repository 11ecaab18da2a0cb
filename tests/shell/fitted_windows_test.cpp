// The windows that size themselves to their texts (Communication Settings, Init Save Reboot, Load
// Firmware) in their real frames in the workspace: a fit while maximised or minimised leaves the
// frame as it is and gives the window its fitted size when it is restored, and a size the user
// gave a window is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <string>

#include "platform/language.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

static void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
static void PrintTo(const QPoint& p, std::ostream* os) {
    *os << p.x() << "," << p.y();
}

namespace {

struct Action {
    const char* what;
    std::function<void(MDIForm1&)> run;
};

// What fits a window again: the language switch, and for Communication Settings the port list.
const Action to_other_language{"the language switch", [](MDIForm1& w) {
                                   cur_lang == 0 ? w.switch_to_english() : w.switch_to_chinese();
                               }};
const Action port_refresh{"a port refresh", [](MDIForm1& w) {
                              // A USB adapter's stable name: longer than any port before it.
                              w.comm.enumerate_ports = [] {
                                  return QStringList{"/dev/ttyS0",
                                                     "/dev/serial/by-id/usb-FTDI_FT232R_USB_"
                                                     "UART_A50285BI-if00-port0"};
                              };
                              w.comm.refresh_ports();
                          }};

struct Case {
    const char* window;
    const char* entry;
    const Action& action;
};
const Case cases[] = {{"InitSave", "Initandsave", to_other_language},
                      {"Download", "Download_Tool", to_other_language},
                      {"Form1", "Communication_Settings", to_other_language},
                      {"Form1", "Communication_Settings", port_refresh}};

std::string about(const Case& c, bool chinese) {
    return std::string(c.window) + " after " + c.action.what + (chinese ? " from Chinese" : "");
}

struct FittedWindow : ShellFixture {
    QMdiSubWindow* shown(const Case& c, bool chinese) {
        w.reset();
        locale_2052 = chinese;
        write_ini(chinese ? "[sys]\r\nlang=0\r\n" : "[sys]\r\nlang=1\r\n");
        if (!start()) return nullptr;
        w->menu_click(c.entry);
        QApplication::processEvents();
        return w->all_forms.find(c.window)->sub;
    }
    // The frame's size once restored, after the action ran on it in `state`.
    QSize restored_after(const Case& c, bool chinese, Qt::WindowState state) {
        QMdiSubWindow* frame = shown(c, chinese);
        if (!frame) return {};
        frame->setWindowState(state);
        QApplication::processEvents();
        const QRect before = frame->geometry();
        const QSize workspace_before = w->mdi->viewport()->size();
        c.action.run(*w);
        QApplication::processEvents();
        EXPECT_EQ(frame->isMaximized(), state == Qt::WindowMaximized) << about(c, chinese);
        EXPECT_EQ(frame->isMinimized(), state == Qt::WindowMinimized) << about(c, chinese);
        // The workspace itself may change with the menus' font: a maximised frame fills it still,
        // a minimised one keeps its size and its place from the workspace's bottom left.
        const QSize workspace = w->mdi->viewport()->size();
        if (state == Qt::WindowMaximized)
            EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), workspace))
                << about(c, chinese) << " in state " << state;
        if (state == Qt::WindowMinimized) {
            EXPECT_EQ(frame->size(), before.size()) << about(c, chinese) << " in state " << state;
            EXPECT_EQ(frame->x(), before.x()) << about(c, chinese) << " in state " << state;
            EXPECT_EQ(workspace.height() - frame->y(), workspace_before.height() - before.y())
                << about(c, chinese) << " in state " << state;
        }
        frame->showNormal();
        QApplication::processEvents();
        return frame->size();
    }
};

TEST_F(FittedWindow, AMaximisedOrMinimisedWindowKeepsItsStateAndTakesItsFitWhenRestored) {
    for (const Case& c : cases)
        for (const bool chinese : {true, false}) {
            // As the same window takes it when the fit finds it in its normal state.
            const QSize fitted = restored_after(c, chinese, Qt::WindowNoState);
            for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized})
                EXPECT_EQ(restored_after(c, chinese, state), fitted)
                    << about(c, chinese) << " in state " << state;
        }
}

TEST_F(FittedWindow, ASizeTheUserGaveAWindowIsKeptWhereItsTextsFit) {
    for (const Case& c : cases)
        for (const bool chinese : {true, false}) {
            QMdiSubWindow* frame = shown(c, chinese);
            ASSERT_NE(frame, nullptr);
            const QSize users = frame->size() + QSize(500, 200);
            frame->resize(users);
            // Back and forth: a fit after the first keeps it too.
            for (int i = 0; i < 2; ++i) {
                c.action.run(*w);
                QApplication::processEvents();
                EXPECT_EQ(frame->size(), users) << about(c, chinese) << " " << i + 1 << " time(s)";
            }
        }
}

// Narrowed by the user, the window still grows to show a port name that came after.
TEST_F(FittedWindow, AWindowTheUserMadeSmallGrowsToItsNewTexts) {
    const Case& c = cases[3];
    QSize grown;
    for (const bool narrowed : {false, true}) {
        QMdiSubWindow* frame = shown(c, false);
        ASSERT_NE(frame, nullptr);
        const int tall = frame->height() + 100;
        if (narrowed) frame->resize(frame->width() - 40, tall);
        c.action.run(*w);
        QApplication::processEvents();
        if (!narrowed) {
            grown = frame->size();
            continue;
        }
        EXPECT_EQ(frame->width(), grown.width());
        EXPECT_EQ(frame->height(), tall);
    }
}

}  // namespace
