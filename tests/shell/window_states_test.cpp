// Windows that come and go over a maximised page: every window of the workspace table, opened by
// each of its own ways in (menu entry, toolbar button, project file, the object picker) and closed
// again by the user, leaves the page maximised and alone in the workspace; no window the user
// closed comes back by itself, whatever state it was closed in; and a frame the table gives no
// maximise button is never maximised.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pages/object_browser.h"
#include "pages/page_set.h"
#include "pages/popup_page.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "shell/workspace_table.h"
#include "object_not_on_page.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::object_not_on;
using tavro::testing::ShellFixture;

namespace {

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Every frame of the workspace that comes to be maximised, whenever and however: the names of
// those the table gives no maximise button.
class MaximisedFrames : public QObject {
  public:
    MaximisedFrames() { qApp->installEventFilter(this); }
    ~MaximisedFrames() override { qApp->removeEventFilter(this); }
    std::set<std::string> without_button;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange) return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(o);
        if (!sub || !sub->isMaximized() || !sub->widget()) return false;
        const WindowRow* row = workspace_row(sub->widget()->objectName());
        if (row && !can_be_maximised(row->frame)) without_button.insert(row->name);
        return false;
    }
};

// One way into a window: what the user does, and what it is called.
struct WayIn {
    std::string what;
    std::function<void()> open;
};

struct WindowStates : ShellFixture {
    QString project;  // the project file File/Open is given

    bool start_program() {
        if (!start()) return false;
        w->resize(1200, 900);
        w->choose_project_file = [this](bool) { return project; };
        QApplication::processEvents();
        return true;
    }
    const FormRef& form(const char* name) { return *w->all_forms.find(name); }
    QSize workspace() const { return w->mdi->viewport()->size(); }

    // The page that stays maximised while `r` comes and goes: Basic Operation, or another page
    // when `r` is Basic Operation itself.
    static const char* page_beside(const WindowRow& r) {
        return std::string(r.name) == "Basic" ? "VLoop" : "Basic";
    }
    // The page alone in the workspace, maximised, as the user leaves it.
    QWidget* maximised_alone(const char* page) {
        w->menu_click("new1");  // File/New hides every window
        const FormRef& f = form(page);
        w->show_window(f, Placement::restore);
        f.sub->showMaximized();
        QApplication::processEvents();
        return f.sub;
    }
    // The frames shown, by name.
    std::set<std::string> shown_frames() {
        std::set<std::string> shown;
        w->all_forms.for_each_made([&shown](const FormRef& f) {
            if (f.frame()->isVisible()) shown.insert(f.name.toStdString());
        });
        return shown;
    }

    // An object the page does not list yet, picked in the dictionary window the popup's Add
    // brought up.
    void pick_for(ParamPage& page) {
        auto* od = dynamic_cast<ObjectDictionaryWindow*>(form("ObjectDictionay").window);
        ASSERT_NE(od, nullptr);
        const int row = object_not_on(page, od->browser());
        ASSERT_GT(row, 0) << "no object left to add";
        EXPECT_EQ(od->browser().pick(row, static_cast<std::uint8_t>(cur_lang)),
                  ObjectBrowser::Pick::inserted);
    }
    // The popup's Add on the page's first row: the dictionary comes up to pick from.
    void ask_for_add(const char* page_name) {
        ParamPageWindow* page = w->page_window(page_name);
        ASSERT_NE(page, nullptr);
        page->grid_mouse_down(Qt::RightButton, 1, col_name, QPoint(100, 100));
        w->xpop()->hide();
        w->menu_click("adding");
    }
    // Add on the page's first row, an object picked, the dictionary closed.
    void add_row_on(const char* page_name) {
        ask_for_add(page_name);
        QApplication::processEvents();
        pick_for(*w->program().pages.pages.page(page_name));
        form("ObjectDictionay").frame()->close();
        QApplication::processEvents();
    }

    // Each way the user has into the window of `r`.
    std::vector<WayIn> ways_into(const WindowRow& r, const char* page) {
        std::vector<WayIn> ways;
        for (const EntryOfWindow& e : r.entries) {
            if (!e.entry) continue;
            const QString entry = QString::fromUtf8(e.entry);
            if (w->menu(entry))
                ways.push_back({"menu entry " + entry.toStdString(),
                                [this, entry] { w->menu(entry)->trigger(); }});
            else
                ways.push_back({"toolbar button " + entry.toStdString(),
                                [this, entry] { w->tool(entry)->trigger(); }});
        }
        // The windows without an entry come from a project file that names them.
        if (ways.empty()) {
            const QString name = QString::fromUtf8(r.name);
            ways.push_back({"a project file", [this, name] {
                                project = dir.filePath("workspace.qmrx");
                                QFile f(project);
                                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                f.write(("[" + name + "]\r\n").toUtf8());
                                f.close();
                                w->menu_click("open1");
                            }});
        }
        // The dictionary is the page's object picker too.
        if (std::string(r.name) == "ObjectDictionay")
            ways.push_back({"the popup's Add on the page", [this, page] { ask_for_add(page); }});
        return ways;
    }
};

TEST_F(WindowStates, AMaximisedPageStaysMaximisedAndAloneWhileAnyWindowComesAndGoes) {
    ASSERT_TRUE(start_program());
    MaximisedFrames maximised;
    for (const WindowRow& r : workspace_table()) {
        const char* page = page_beside(r);
        for (const WayIn& way : ways_into(r, page)) {
            const std::string about = std::string(r.name) + " by " + way.what;
            QWidget* page_frame = maximised_alone(page);
            way.open();
            QApplication::processEvents();
            const FormRef& f = form(r.name);
            ASSERT_TRUE(f.frame()->isVisible()) << about;
            // A window opened over the maximised page comes in its normal state, in front.
            EXPECT_FALSE(f.frame()->isMaximized()) << about;
            if (f.sub) {
                EXPECT_EQ(w->mdi->activeSubWindow(), f.sub) << about;
            }
            EXPECT_TRUE(page_frame->isMaximized()) << about << ": " << page << " while open";
            f.frame()->close();
            QApplication::processEvents();
            EXPECT_TRUE(page_frame->isMaximized()) << about << ": " << page;
            EXPECT_EQ(text(page_frame->geometry()), text(QRect(QPoint(), workspace()))) << about;
            EXPECT_EQ(shown_frames(), std::set<std::string>{page}) << about;
        }
    }
    EXPECT_TRUE(maximised.without_button.empty())
        << "maximised without a maximise button: " << *maximised.without_button.begin();
}

// The same for a row added through the popup: the user asks for Add on the maximised page, picks
// an object, and the page is maximised still.
TEST_F(WindowStates, ARowAddedOnAMaximisedPageLeavesItMaximised) {
    ASSERT_TRUE(start_program());
    MaximisedFrames maximised;
    QWidget* basic = maximised_alone("Basic");
    const int rows = w->program().pages.pages.page("Basic")->grid(0).Rows();
    add_row_on("Basic");
    EXPECT_EQ(w->program().pages.pages.page("Basic")->grid(0).Rows(), rows + 1);
    EXPECT_TRUE(basic->isMaximized());
    EXPECT_EQ(text(basic->geometry()), text(QRect(QPoint(), workspace())));
    EXPECT_EQ(shown_frames(), std::set<std::string>{"Basic"});
    EXPECT_TRUE(maximised.without_button.empty());
}

// A window the user closed while maximised stays closed through whatever comes after: another
// window maximised, a window activated beside it, the language switch both ways, the popup's Add.
TEST_F(WindowStates, AWindowClosedWhileMaximisedStaysClosed) {
    ASSERT_TRUE(start_program());
    MaximisedFrames maximised;
    for (const WindowRow& r : workspace_table()) {
        if (!can_be_maximised(r.frame)) continue;
        const char* page = page_beside(r);
        w->menu_click("new1");
        const FormRef& closed = form(r.name);
        w->show_window(closed, Placement::restore);
        closed.sub->showMaximized();
        QApplication::processEvents();
        closed.sub->close();
        QApplication::processEvents();
        const std::vector<std::pair<std::string, std::function<void()>>> afterwards = {
            {"another page maximised", [&] { maximised_alone(page); }},
            {"Communication Settings opened and closed",
             [&] {
                 w->menu("Communication_Settings")->trigger();
                 QApplication::processEvents();
                 form("Form1").frame()->close();
             }},
            {"the page activated again", [&] { w->mdi->setActiveSubWindow(form(page).sub); }},
            {"the language switch and back",
             [&] {
                 for (int i = 0; i < 2; ++i) {
                     cur_lang == 0 ? w->switch_to_english() : w->switch_to_chinese();
                     QApplication::processEvents();
                 }
             }},
            {"a row added on the page", [&] { add_row_on(page); }},
        };
        for (const auto& [what, action] : afterwards) {
            action();
            QApplication::processEvents();
            EXPECT_FALSE(closed.frame()->isVisible()) << r.name << " after " << what;
        }
    }
    EXPECT_TRUE(maximised.without_button.empty())
        << "maximised without a maximise button: " << *maximised.without_button.begin();
}


// Ctrl+W, which the frame's system menu lists for Close, closes every child window that has a
// close box, whether or not one of its controls can take the focus: Communication Settings also
// while the port is open, when only its CLOSE button is enabled.
TEST_F(WindowStates, CtrlWClosesTheActiveWindow) {
    ASSERT_TRUE(start_program());
    for (const bool port_open : {false, true}) {
        if (port_open) {
            w->comm.toggle_port();
            ASSERT_TRUE(w->serial_port->is_open());
        }
        for (const WindowRow& r : workspace_table()) {
            if (r.frame == FrameKind::top_level) continue;
            const std::string about = std::string(r.name) + (port_open ? " with the port open" : "");
            w->menu_click("new1");
            const FormRef& f = form(r.name);
            w->show_window(f, Placement::restore);
            QApplication::processEvents();
            // The key goes where the keyboard's focus is, else to the main window.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : w.get(), Qt::Key_W, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_FALSE(f.sub->isVisible())
                << about << ", the focus on "
                << (focus ? focus->metaObject()->className() + std::string(" ") +
                                focus->objectName().toStdString()
                          : std::string("nothing"));
        }
    }
}

}  // namespace
