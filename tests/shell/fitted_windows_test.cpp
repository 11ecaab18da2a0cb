// Every window of the workspace table in its real frame, through each action that sizes windows
// again (the language switch both ways, a port refresh, the workspace narrowed and widened, a row
// added to or deleted from a page, fault records wider than the fault history's grid): a
// maximised frame still fills the workspace, a minimised one stays minimised in its place with
// nothing of the window showing, and either takes the size it would have had once restored. A
// size the user gave a frame is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pages/object_browser.h"
#include "pages/page_set.h"
#include "pages/popup_page.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "setup/fault_history.h"
#include "setup/ui/error_history_window.h"
#include "shell/program.h"
#include "shell/workspace_table.h"
#include "object_not_on_page.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::object_not_on;
using tavro::testing::ShellFixture;

namespace {

std::string text(QSize s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}
std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + text(r.size());
}

// The page of a window that offers Add and Delete on its rows.
ParamPage* page_with_rows(MDIForm1& w, const WindowRow& r) {
    ParamPage* page = w.program().pages.pages.page(r.name);
    return page && w.page_window(r.name) && !page->fixed_rows && !page->tabbed() ? page : nullptr;
}

// An action that sizes windows again. `ready` runs with the window in its normal state, as the
// user begins the action; `run` with the window in the state under test.
struct Refit {
    const char* what;
    std::function<bool(MDIForm1&, const WindowRow&)> applies;
    std::function<void(MDIForm1&, const WindowRow&)> ready;
    std::function<void(MDIForm1&, const WindowRow&)> run;
};

const auto every_window = [](MDIForm1&, const WindowRow&) { return true; };
const auto nothing_first = [](MDIForm1&, const WindowRow&) {};

const std::vector<Refit>& refits() {
    static const std::vector<Refit> all = {
        {"the language switch and back", every_window, nothing_first,
         [](MDIForm1& w, const WindowRow&) {
             for (int i = 0; i < 2; ++i) {
                 cur_lang == 0 ? w.switch_to_english() : w.switch_to_chinese();
                 QApplication::processEvents();
             }
         }},
        {"a port refresh", every_window, nothing_first,
         [](MDIForm1& w, const WindowRow&) {
             // A USB adapter's stable name: longer than any port before it.
             w.comm.enumerate_ports = [] {
                 return QStringList{"/dev/ttyS0",
                                    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-"
                                    "port0"};
             };
             w.comm.refresh_ports();
         }},
        // The workspace narrower than the scope's widened lists, then as wide as before.
        {"the main window narrowed and widened", every_window, nothing_first,
         [](MDIForm1& w, const WindowRow&) {
             const QSize was = w.size();
             for (const QSize size : {QSize(900, was.height()), was}) {
                 w.resize(size);
                 QApplication::processEvents();
             }
         }},
        // The user asks for Add on a row, then picks an object in the dictionary window that
        // comes up, with the page as it is by then.
        {"a row added", [](MDIForm1& w, const WindowRow& r) { return page_with_rows(w, r); },
         [](MDIForm1& w, const WindowRow& r) {
             w.page_window(r.name)->grid_mouse_down(Qt::RightButton, 1, col_name, QPoint(100, 100));
             w.xpop()->hide();
             w.menu_click("adding");
         },
         [](MDIForm1& w, const WindowRow& r) {
             auto* od = dynamic_cast<ObjectDictionaryWindow*>(
                 w.all_forms.find("ObjectDictionay")->window);
             ASSERT_NE(od, nullptr);
             const int row = object_not_on(*page_with_rows(w, r), od->browser());
             ASSERT_GT(row, 0);
             EXPECT_EQ(od->browser().pick(row, static_cast<std::uint8_t>(cur_lang)),
                       ObjectBrowser::Pick::inserted)
                 << r.name;
         }},
        // Records wider than the fault history's grid: the grid and the window grow.
        {"the fault history's records widened",
         [](MDIForm1&, const WindowRow& r) { return std::string(r.name) == "ErrorHistory"; },
         nothing_first,
         [](MDIForm1& w, const WindowRow& r) {
             auto* history = dynamic_cast<ErrorHistoryWindow*>(w.all_forms.find(r.name)->window);
             ASSERT_NE(history, nullptr);
             const int was = history->width();
             PageGrid& records = w.program().pages.pages.page(r.name)->grid(0);
             for (int row = 1; row <= history_records * history_fields; ++row)
                 records.set_TextMatrix(row, col_value, "1234567890123456");
             history->Timer1_Timer();
             EXPECT_GT(history->width(), was) << "the grid did not widen";
         }},
        {"a row deleted", [](MDIForm1& w, const WindowRow& r) { return page_with_rows(w, r); },
         nothing_first,
         [](MDIForm1& w, const WindowRow& r) {
             const int rows = page_with_rows(w, r)->grid(0).Rows();
             w.page_window(r.name)->grid_mouse_down(Qt::RightButton, 1, col_name, QPoint(100, 100));
             w.xpop()->hide();
             w.menu_click("deling");
             EXPECT_EQ(page_with_rows(w, r)->grid(0).Rows(), rows - 1) << r.name;
         }},
    };
    return all;
}

struct FittedWindow : ShellFixture {
    bool start_in(bool chinese) {
        w.reset();
        locale_2052 = chinese;
        write_ini(chinese ? "[sys]\r\nlang=0\r\n" : "[sys]\r\nlang=1\r\n");
        return start();
    }
    QWidget* shown(const WindowRow& r) {
        const FormRef* f = w->all_forms.find(r.name);
        if (!f) return nullptr;
        w->show_window(*f, Placement::keep);
        QApplication::processEvents();
        return f->frame();
    }
    QSize workspace() const { return w->mdi->viewport()->size(); }

    // Each window in turn, shown and put in `state`, through every action that applies to it,
    // then restored: the sizes the windows have then, by name.
    std::map<std::string, QSize> restored_sizes(bool chinese, Qt::WindowState state) {
        std::map<std::string, QSize> sizes;
        if (!start_in(chinese)) {
            ADD_FAILURE() << "no start-up";
            return sizes;
        }
        const std::string in = std::string(chinese ? " from Chinese" : " from English") +
                               " in state " + std::to_string(state);
        for (const WindowRow& r : workspace_table()) {
            QWidget* frame = shown(r);
            if (!frame) {
                ADD_FAILURE() << r.name << " cannot be shown";
                continue;
            }
            const FormRef& f = *w->all_forms.find(r.name);
            // Only a frame's own button maximises or minimises it, where the table gives one,
            // but the sizing step keeps whatever state a frame is in: every child frame is put
            // in both. A window of its own has a fixed size, which no window system maximises.
            if (!f.sub) {
                EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << r.name;
                if (state != Qt::WindowNoState) continue;
            }
            for (const Refit& refit : refits()) {
                if (!refit.applies(*w, r)) continue;
                const std::string about = std::string(r.name) + " after " + refit.what + in;
                refit.ready(*w, r);
                if (state != Qt::WindowNoState) frame->setWindowState(state);
                QApplication::processEvents();
                const QRect before = frame->geometry();
                const QSize workspace_before = workspace();
                refit.run(*w, r);
                QApplication::processEvents();
                EXPECT_EQ(frame->isMaximized(), state == Qt::WindowMaximized) << about;
                EXPECT_EQ(frame->isMinimized(), state == Qt::WindowMinimized) << about;
                // The workspace itself may change with the menus' font: a maximised frame fills
                // it still, a minimised one keeps its size and its place from the workspace's
                // bottom left, and nothing of the window below its title bar shows.
                if (state == Qt::WindowMaximized) {
                    EXPECT_EQ(text(frame->geometry()), text(QRect(QPoint(0, 0), workspace())))
                        << about;
                }
                if (state == Qt::WindowMinimized) {
                    EXPECT_EQ(text(frame->size()), text(before.size())) << about;
                    if (f.sub) {
                        EXPECT_EQ(frame->x(), before.x()) << about;
                        EXPECT_EQ(workspace().height() - frame->y(),
                                  workspace_before.height() - before.y())
                            << about;
                        EXPECT_FALSE(f.window->isVisible()) << about;
                    }
                }
                if (state != Qt::WindowNoState) frame->showNormal();
                QApplication::processEvents();
            }
            sizes[r.name] = frame->size();
        }
        return sizes;
    }
};

TEST_F(FittedWindow, AMaximisedOrMinimisedWindowKeepsItsStateAndTakesItsSizeWhenRestored) {
    for (const bool chinese : {true, false}) {
        // As each window takes it when the actions find it in its normal state.
        const std::map<std::string, QSize> normal = restored_sizes(chinese, Qt::WindowNoState);
        ASSERT_EQ(normal.size(), workspace_table().size());
        for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
            const std::map<std::string, QSize> restored = restored_sizes(chinese, state);
            for (const auto& [name, size] : restored)
                EXPECT_EQ(text(size), text(normal.at(name)))
                    << name << (chinese ? " from Chinese" : " from English") << " in state "
                    << state;
        }
    }
}

TEST_F(FittedWindow, ASizeTheUserGaveAWindowIsKeptThroughEveryAction) {
    for (const bool chinese : {true, false}) {
        ASSERT_TRUE(start_in(chinese));
        for (const WindowRow& r : workspace_table()) {
            QWidget* frame = shown(r);
            ASSERT_NE(frame, nullptr) << r.name;
            // A window of its own has a fixed size: the user gives it none.
            if (frame->minimumSize() == frame->maximumSize()) continue;
            const QSize users = frame->size() + QSize(150, 120);
            frame->resize(users);
            for (const Refit& refit : refits()) {
                if (!refit.applies(*w, r)) continue;
                refit.ready(*w, r);
                refit.run(*w, r);
                QApplication::processEvents();
                // Larger only where the window itself came to need more (a window of a fixed
                // size that grew).
                const FormRef& f = *w->all_forms.find(r.name);
                const QSize least = f.window->minimumSize().grownBy(frame->contentsMargins());
                EXPECT_EQ(text(frame->size()), text(users.expandedTo(least)))
                    << r.name << " after " << refit.what << (chinese ? " from Chinese" : "");
            }
        }
    }
}

// Narrowed by the user, Communication Settings still grows to show a port name that came after.
TEST_F(FittedWindow, AWindowTheUserMadeSmallGrowsToItsNewTexts) {
    const Refit& port_refresh = refits()[1];
    const WindowRow& form1 = *workspace_row("Form1");
    QSize grown;
    for (const bool narrowed : {false, true}) {
        ASSERT_TRUE(start_in(false));
        QWidget* frame = shown(form1);
        ASSERT_NE(frame, nullptr);
        const int tall = frame->height() + 100;
        if (narrowed) frame->resize(frame->width() - 40, tall);
        port_refresh.run(*w, form1);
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
