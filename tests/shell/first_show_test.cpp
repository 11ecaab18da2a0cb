// Windows made when they are first shown: the same first size, edition and language whichever way
// they come into view (a menu entry, File/Open, the object picker, the link, the grid popup's
// Help), and whole inside the workspace wherever they fit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <map>
#include <string>

#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "pages/ui/param_page_window.h"
#include "scope/ui/scope_window.h"
#include "shell/workspace_table.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

static void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}

namespace {

// What a user sees of a window when it first comes into view.
struct Look {
    QSize size;
    QString caption;
};

struct FirstShow : ShellFixture {
    // As large as the main window of the field reports: the pages open 0.45 of it wide.
    void start_large() {
        w.reset();
        ASSERT_TRUE(start());
        w->resize(1920, 1080);
        QApplication::processEvents();
    }
    void start_in(bool chinese) {
        locale_2052 = chinese;
        write_ini(chinese ? "[sys]\r\nlang=0\r\n" : "[sys]\r\nlang=1\r\n");
        start_large();
    }
    const FormRef& form(const char* name) { return *w->all_forms.find(name); }
    Look look(const char* name) {
        const FormRef& f = form(name);
        return {f.frame()->size(), f.window->windowTitle()};
    }
    QRect workspace() const { return QRect(QPoint(0, 0), w->mdi->viewport()->size()); }
    // A child window lies whole in the workspace, its caption and close box in reach.
    bool whole(const char* name) {
        const FormRef& f = form(name);
        return !f.sub || workspace().contains(f.sub->geometry());
    }
    // Each window as its (first) menu entry first shows it, in a main window just started.
    std::map<std::string, Look> menu_looks(bool chinese, bool partner) {
        start_in(chinese);
        std::map<std::string, Look> looks;
        for (const WindowRow& r : workspace_table()) {
            if (!r.entries[0].entry || (partner && r.partner_hidden)) continue;
            w->menu_click(r.entries[0].entry);
            QApplication::processEvents();
            looks[r.name] = look(r.name);
            EXPECT_TRUE(whole(r.name)) << r.name << " by its menu";
        }
        return looks;
    }
    void expect_as_by_menu(const char* name, const Look& menu, const std::string& how) {
        const Look now = look(name);
        EXPECT_TRUE(form(name).frame()->isVisible()) << name << how;
        EXPECT_EQ(now.size, menu.size) << name << how;
        EXPECT_EQ(now.caption, menu.caption) << name << how;
        EXPECT_TRUE(whole(name)) << name << how;
    }
    void open_project(const QByteArray& text) {
        const QString path = dir.filePath("windows.qmrx");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        w->choose_project_file = [path](bool) { return path; };
        w->menu_click("open1");
    }
};

TEST_F(FirstShow, AProjectOpenedRightAfterStartUpShowsEachWindowAsItsMenuWould) {
    const struct {
        bool chinese;
        bool partner;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        const std::string how = std::string(c.chinese ? ", Chinese" : ", English") +
                                (c.partner ? ", partner edition" : ", standard edition");
        if (c.partner) QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        const std::map<std::string, Look> by_menu = menu_looks(c.chinese, c.partner);
        start_in(c.chinese);
        QByteArray every_window;
        for (const WindowRow& r : workspace_table())
            every_window += QByteArray("[") + r.name + "]\r\n";
        ASSERT_NO_FATAL_FAILURE(open_project(every_window));
        QApplication::processEvents();
        for (const WindowRow& r : workspace_table()) {
            if (!form(r.name).frame()->isVisible()) continue;  // the ModBus list: never reached
            EXPECT_TRUE(whole(r.name)) << r.name << how;
            if (const auto m = by_menu.find(r.name); m != by_menu.end())
                expect_as_by_menu(r.name, m->second, " by File/Open" + how);
        }
        EXPECT_TRUE(form("Basic").frame()->isVisible());
        w.reset();
        QFile::remove(dir.filePath("Servo.dat"));
    }
}

// The object picker from a page's popup (Add, Help) and from the oscilloscope's channel button,
// the link showing its settings window, and the popup's Help on a motor code, each into a workspace
// already holding windows.
TEST_F(FirstShow, EveryOtherWayOfShowingAWindowFirstGivesItsMenuLookInsideTheWorkspace) {
    const auto press_basic_row = [this](int row) {
        w->menu_click("Basic_Operation");
        w->page_window("Basic")->grid_mouse_down(Qt::RightButton, row, col_name, QPoint(100, 100));
        w->xpop()->hide();
    };
    const struct {
        const char* way;
        const char* window;
        std::function<void()> show;
    } ways[] = {
        {"the popup's Add", "ObjectDictionay",
         [&] {
             press_basic_row(0);
             w->menu_click("adding");
         }},
        {"the popup's Help", "ObjectDictionay",
         [&] {
             press_basic_row(1);
             w->menu_click("helping");
         }},
        {"the oscilloscope's channel button", "ObjectDictionay",
         [&] {
             w->menu_click("Scopex");
             dynamic_cast<ScopeWindow*>(form("Scope").window)->picker_button[0]->click();
         }},
        {"the link button without a port", "Form1",
         [&] {
             w->comm.enumerate_ports = [] { return QStringList{}; };
             w->comm.refresh_ports();
             w->commx->trigger();
         }},
        {"the link on a vanished port", "Form1",
         [&] {
             w->comm.toggle_port();
             ASSERT_TRUE(port->is_open());
             w->comm.enumerate_ports = [] { return QStringList{}; };  // the adapter pulled out
             port->device_error = comm_device_error;
             w->scheduler.tick();
             ASSERT_FALSE(port->is_open());
         }},
        {"the popup's Help on a motor code", "Motorcodes",
         [&] {
             w->program().pages.pages.page("Basic")->grid(0).set_TextMatrix(1, col_index,
                                                                            "641001");
             press_basic_row(1);
             w->menu_click("helping");
         }},
    };
    for (const bool chinese : {true, false}) {
        const std::map<std::string, Look> by_menu = menu_looks(chinese, false);
        for (const auto& way : ways) {
            start_in(chinese);
            // Windows already open leave the new one less room.
            for (const char* entry : {"PosLoop", "Homingx", "SPDLoop", "Real_time_error",
                                      "F003x", "Initandsave"})
                w->menu_click(entry);
            way.show();
            QApplication::processEvents();
            expect_as_by_menu(way.window, by_menu.at(way.window),
                              std::string(" by ") + way.way + (chinese ? ", Chinese" : ", English"));
        }
    }
}

// The other language's texts make some windows larger where they stand (Init Save Reboot at the top
// right grows with its English captions): each stays whole in the workspace.
TEST_F(FirstShow, AWindowTheLanguageSwitchMakesLargerStaysWhole) {
    for (const bool chinese : {true, false}) {
        start_in(chinese);
        std::vector<const char*> whole_before;
        for (const WindowRow& r : workspace_table()) {
            if (!r.entries[0].entry) continue;
            w->menu_click(r.entries[0].entry);
            QApplication::processEvents();
            if (whole(r.name)) whole_before.push_back(r.name);
        }
        chinese ? w->switch_to_english() : w->switch_to_chinese();
        QApplication::processEvents();
        for (const char* name : whole_before)
            EXPECT_TRUE(whole(name)) << name << (chinese ? " in English" : " in Chinese");
    }
}

}  // namespace
