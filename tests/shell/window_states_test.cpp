// Windows that come and go, over the whole workspace table: every window, opened by each of its
// own ways in (menu entry, toolbar button, project file, the object picker) over a maximised page
// and closed again by the user, leaves the page maximised and alone in the workspace; no window the
// user closed comes back by itself, whether it was closed maximised or minimised, and one opened
// again comes as its entry says, a window of its own minimised by the desktop included, an icon
// kept by its entry in front of a maximised page; a frame has the buttons its row gives it and is
// never maximised without one; a window closed or minimised takes no more keys, the one used before
// it taking the keyboard once, while one restored, maximised or opened again takes it back where
// the user left it or where the workspace puts it; and a closed cell editor leaves its grid's
// current cell and the keyboard in the grid.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "object_not_on_page.h"
#include "pages/object_browser.h"
#include "pages/page_set.h"
#include "pages/popup_page.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"
#include "shell/workspace_table.h"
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
        // A frame of no row of the table is a fault of its own: nothing says what it may do.
        if (!row)
            without_button.insert("a frame of no row: " +
                                  sub->widget()->objectName().toStdString());
        else if (!(sub->windowFlags() & Qt::WindowMaximizeButtonHint))
            without_button.insert(row->name);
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
    // The port opened and the polling stopped, so that only what the user's keys send goes to the
    // port; false where the port did not open.
    bool open_port_unpolled() {
        w->comm.toggle_port();
        w->scheduler.set_timer_enabled(false);
        return w->serial_port->is_open();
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
    void switch_language_and_back() {
        for (int i = 0; i < 2; ++i) {
            cur_lang == 0 ? w->switch_to_english() : w->switch_to_chinese();
            QApplication::processEvents();
        }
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
    // The page alone in the workspace, maximised, then a window opened over it by `way`: the page's
    // frame.
    QWidget* opened_over_maximised(const char* page, const WayIn& way) {
        QWidget* page_frame = maximised_alone(page);
        way.open();
        QApplication::processEvents();
        return page_frame;
    }
};

TEST_F(WindowStates, AMaximisedPageStaysMaximisedAndAloneWhileAnyWindowComesAndGoes) {
    ASSERT_TRUE(start_program());
    MaximisedFrames maximised;
    for (const WindowRow& r : workspace_table()) {
        const char* page = page_beside(r);
        for (const WayIn& way : ways_into(r, page)) {
            const std::string about = std::string(r.name) + " by " + way.what;
            QWidget* page_frame = opened_over_maximised(page, way);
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

// A window the user closed while maximised or minimised stays closed through whatever comes after:
// another window maximised, a window activated beside it, the language switch both ways, the
// popup's Add.
TEST_F(WindowStates, AWindowClosedMaximisedOrMinimisedStaysClosed) {
    ASSERT_TRUE(start_program());
    MaximisedFrames maximised;
    for (const WindowRow& r : workspace_table()) {
        const char* page = page_beside(r);
        for (const bool maximise : {true, false}) {
            if (maximise ? !can_be_maximised(r.frame) : !can_be_minimised(r.frame)) continue;
            const std::string about =
                std::string(r.name) + (maximise ? " closed maximised" : " closed minimised");
            w->menu_click("new1");
            const FormRef& closed = form(r.name);
            w->show_window(closed, Placement::restore);
            maximise ? closed.sub->showMaximized() : closed.sub->showMinimized();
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
                {"the language switch and back", [&] { switch_language_and_back(); }},
                {"a row added on the page", [&] { add_row_on(page); }},
                {"the windows lined up", [&] { w->arrange_icons(); }},
            };
            for (const auto& [what, action] : afterwards) {
                action();
                QApplication::processEvents();
                EXPECT_FALSE(closed.frame()->isVisible()) << about << ", after " << what;
            }
        }
    }
    EXPECT_TRUE(maximised.without_button.empty())
        << "maximised without a maximise button: " << *maximised.without_button.begin();
}

// A window closed maximised and opened again by its entry comes as the entry says, and the same
// whatever came while it was closed (the language switched both ways, the main window made smaller
// and larger again): a page's entry shows it in its normal state, an entry that keeps the window's
// state (Motor Settings) shows it maximised, filling the workspace.
TEST_F(WindowStates, AWindowClosedMaximisedComesBackAsItsEntrySays) {
    ASSERT_TRUE(start_program());
    const QSize main_size = w->size();
    const std::vector<std::pair<std::string, std::function<void()>>> meanwhile = {
        {"nothing", [] {}},
        {"the language switched both ways", [&] { switch_language_and_back(); }},
        {"the main window made smaller and larger again",
         [&] {
             w->resize(main_size - QSize(100, 100));
             QApplication::processEvents();
             w->resize(main_size);
         }},
    };
    for (const WindowRow& r : workspace_table()) {
        if (!can_be_maximised(r.frame) || !r.entries[0].entry) continue;
        const QString entry = QString::fromUtf8(r.entries[0].entry);
        const FormRef& f = form(r.name);
        const bool keeps_state = r.placement == Placement::keep;
        std::string plain;
        for (const auto& [what, action] : meanwhile) {
            w->menu_click("new1");
            w->show_window(f, Placement::restore);
            f.sub->showMaximized();
            QApplication::processEvents();
            f.sub->close();
            QApplication::processEvents();
            action();
            QApplication::processEvents();
            w->menu(entry)->trigger();
            QApplication::processEvents();
            const std::string comes = std::string(f.sub->isMaximized() ? "maximised " : "normal ") +
                                      text(f.sub->geometry());
            if (keeps_state) {
                EXPECT_EQ(comes, "maximised " + text(QRect(QPoint(), workspace())))
                    << r.name << ", " << what << " meanwhile";
            } else {
                EXPECT_EQ(comes.rfind("normal", 0), 0u) << r.name << ", " << what << ": " << comes;
            }
            if (plain.empty()) plain = comes;
            EXPECT_EQ(comes, plain) << r.name << ", " << what << " meanwhile";
        }
    }
}

// An entry that keeps its window's state follows what the user last did with it (Motor Settings):
// closed maximised it comes maximised; restored by the user it stays normal when its entry is
// chosen again; closed in its normal state it comes normal.
TEST_F(WindowStates, AnEntryThatKeepsTheStateFollowsTheUser) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        if (r.placement != Placement::keep || !can_be_maximised(r.frame) || !r.entries[0].entry)
            continue;
        QAction* entry = w->menu(QString::fromUtf8(r.entries[0].entry));
        ASSERT_NE(entry, nullptr) << r.name;
        const FormRef& f = form(r.name);
        w->menu_click("new1");
        entry->trigger();
        f.sub->showMaximized();
        QApplication::processEvents();
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> steps = {
            {"closed maximised and opened again",
             [&] {
                 f.sub->close();
                 QApplication::processEvents();
                 entry->trigger();
             },
             true},
            {"restored, then its entry chosen",
             [&] {
                 f.sub->showNormal();
                 QApplication::processEvents();
                 entry->trigger();
             },
             false},
            {"closed normal and opened again",
             [&] {
                 f.sub->close();
                 QApplication::processEvents();
                 entry->trigger();
             },
             false},
        };
        for (const auto& [what, step, maximised] : steps) {
            step();
            QApplication::processEvents();
            ASSERT_TRUE(f.sub->isVisible()) << r.name << " " << what;
            EXPECT_EQ(f.sub->isMaximized(), maximised) << r.name << " " << what;
            if (maximised) {
                EXPECT_EQ(text(f.sub->geometry()), text(QRect(QPoint(), workspace())))
                    << r.name << " " << what;
            }
        }
    }
}

// A window of its own that the desktop minimised (a window manager may give it a minimise button
// the program does not ask for) comes back from its entry: normal, and active.
TEST_F(WindowStates, AWindowOfItsOwnMinimisedComesBackFromItsEntry) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        if (r.frame != FrameKind::top_level) continue;
        const FormRef& f = form(r.name);
        for (const WayIn& way : ways_into(r, page_beside(r))) {
            const std::string about = std::string(r.name) + " by " + way.what;
            way.open();
            // The user minimises it once the window manager has made it the active window; a
            // window manager minimises and restores in its own time.
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.window)) << about;
            f.window->showMinimized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->isMinimized(); })) << about;
            way.open();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.window->isMinimized(); })) << about;
            EXPECT_TRUE(f.window->isVisible()) << about;
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.window)) << about;
            f.window->close();
            QApplication::processEvents();
        }
    }
}

// Every frame has the buttons its row's frame kind gives it: a child window both, one that can only
// be minimised the minimise button, a fixed one neither; and no window of a fixed size stands in a
// frame that could maximise it.
TEST_F(WindowStates, EveryFrameHasTheButtonsOfItsRow) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        const FormRef& f = form(r.name);
        w->show_window(f, Placement::restore);
        QApplication::processEvents();
        const Qt::WindowFlags flags = f.frame()->windowFlags();
        const bool min_button = flags & Qt::WindowMinimizeButtonHint;
        const bool max_button = flags & Qt::WindowMaximizeButtonHint;
        switch (r.frame) {
            case FrameKind::child:
                EXPECT_TRUE(min_button && max_button) << r.name;
                break;
            case FrameKind::child_min:
                EXPECT_TRUE(min_button && !max_button) << r.name;
                break;
            case FrameKind::child_fixed:
                EXPECT_TRUE(!min_button && !max_button) << r.name;
                break;
            case FrameKind::top_level:
                EXPECT_EQ(f.sub, nullptr) << r.name;
                EXPECT_EQ(f.window->minimumSize(), f.window->maximumSize()) << r.name;
                break;
        }
        const bool fixed_size = f.window->minimumSize() == f.window->maximumSize();
        EXPECT_FALSE(fixed_size && max_button) << r.name << " has a fixed size";
        f.frame()->close();
    }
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
            const std::string about =
                std::string(r.name) + (port_open ? " with the port open" : "");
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

// What a window shows in its controls: each control's value, by its class and name.
std::vector<std::string> shown_values(QWidget* window) {
    std::vector<std::string> values;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        std::string v;
        if (auto* e = qobject_cast<QLineEdit*>(c))
            v = e->text().toStdString();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(c))
            v = s->text().toStdString();
        else if (auto* t = qobject_cast<QTextEdit*>(c))
            v = t->toPlainText().toStdString();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(c))
            v = t->toPlainText().toStdString();
        else if (auto* b = qobject_cast<QComboBox*>(c))
            v = std::to_string(b->currentIndex()) + " " + b->currentText().toStdString();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            v = b->isChecked() ? "checked" : "unchecked";
        else if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->model()) {
            const QAbstractItemModel& m = *view->model();
            for (int row = 0; row < m.rowCount(); ++row)
                for (int col = 0; col < m.columnCount(); ++col)
                    v += m.index(row, col).data().toString().toStdString() + "|";
        } else
            continue;
        values.push_back(c->metaObject()->className() + (" " + c->objectName().toStdString()) +
                         ": " + v);
    }
    return values;
}

// The control of `window` the user puts the keyboard in: a field to type in where there is one,
// else the first control that takes the keyboard; null for a window without one.
QWidget* keyboard_control(QWidget* window) {
    QWidget* first = nullptr;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!(c->focusPolicy() & Qt::ClickFocus) || !c->isEnabled() || !c->isVisible()) continue;
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSpinBox*>(c)) return c;
        if (!first) first = c;
    }
    return first;
}

// The first control whose value differs between two readings of shown_values, shortened; empty
// where none does.
std::string first_change(const std::vector<std::string>& before,
                         const std::vector<std::string>& after) {
    if (before.size() != after.size()) return "the controls themselves changed";
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) return after[i].substr(0, 200);
    return {};
}

// A description of where the keyboard is, for a failure's message.
std::string focus_text() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "nothing";
    std::string at = focus->metaObject()->className() + (" " + focus->objectName().toStdString());
    for (QWidget* p = focus->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p); sub && sub->widget())
            return at + " in " + sub->widget()->objectName().toStdString();
    return at;
}

// A user types: each key goes where the keyboard is, the active window when no control has it.
void type_keys(const std::vector<int>& keys) {
    for (const int key : keys) {
        QWidget* to = QApplication::focusWidget();
        if (!to) to = QApplication::activeWindow();
        if (!to) continue;
        QTest::keyClick(to, static_cast<Qt::Key>(key));
        QApplication::processEvents();
    }
}

struct WindowKeys : WindowStates {
    // The user presses Ctrl+W: it goes where the keyboard is, to the main window where no control
    // has it.
    void press_ctrl_w() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_W, Qt::ControlModifier);
    }
    // About (which no key changes) opened, then the window of `f` over it, every other window
    // closed; or, where not `after_about`, the window of `f` alone. The user clicks into the
    // window's keyboard control, which is returned (null for a window without one).
    QWidget* open_with_keyboard_in(const FormRef& f, bool after_about = true) {
        w->menu_click("new1");
        if (after_about) w->show_window(form("About"), Placement::restore);
        w->show_window(f, Placement::restore);
        QApplication::processEvents();
        QWidget* control = keyboard_control(f.window);
        if (!control) return nullptr;
        f.window->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(f.window->window()))
            ADD_FAILURE() << f.name.toStdString() << " never became active";
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return control;
    }
    // The frames the user cannot see (hidden, or minimised to their caption) that hold the
    // keyboard's focus: none, ever.
    std::string unseen_frame_with_focus() {
        QWidget* focus = QApplication::focusWidget();
        std::string found;
        w->all_forms.for_each_made([&](const FormRef& f) {
            const bool unseen = !f.frame()->isVisible() || f.frame()->isMinimized();
            if (focus && unseen && (f.frame() == focus || f.frame()->isAncestorOf(focus)))
                found = f.name.toStdString();
        });
        return found;
    }
};

// Keys typed after a window is closed (Ctrl+W or its frame's close) or minimised reach none of its
// controls: the window used before it (About, which no key changes) has the keyboard, the focus is
// in no window the user cannot see, no frame goes to the drive and no control's value changes; with
// the port closed it stays closed (Space on a hidden OPEN would open it).
TEST_F(WindowKeys, AWindowClosedOrMinimisedTakesNoMoreKeys) {
    ASSERT_TRUE(start_program());
    struct Leaving {
        std::string what;
        std::function<bool(const WindowRow&)> applies;
        std::function<void(const FormRef&)> leave;
    };
    const std::vector<Leaving> leavings = {
        {"closed by Ctrl+W", [](const WindowRow& r) { return r.frame != FrameKind::top_level; },
         [](const FormRef&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
         }},
        {"closed by its frame", [](const WindowRow&) { return true; },
         [](const FormRef& f) { f.frame()->close(); }},
        {"minimised", [](const WindowRow& r) { return can_be_minimised(r.frame); },
         [](const FormRef& f) { f.sub->showMinimized(); }},
    };
    for (const bool port_open : {false, true}) {
        if (port_open) {
            ASSERT_TRUE(open_port_unpolled());
        }
        for (const WindowRow& r : workspace_table()) {
            for (const Leaving& leaving : leavings) {
                if (!leaving.applies(r)) continue;
                const std::string about = std::string(r.name) + " " + leaving.what +
                                          (port_open ? ", the port open" : ", the port closed");
                const FormRef& used_before = form("About");
                const FormRef& f = form(r.name);
                QWidget* control = open_with_keyboard_in(f);
                if (!control) continue;
                ASSERT_EQ(QApplication::focusWidget(), control) << about;
                const std::vector<std::string> before = shown_values(f.window);
                port->tx.clear();
                leaving.leave(f);
                QApplication::processEvents();
                // A window of its own leaves the workspace as it was.
                if (f.sub) {
                    EXPECT_EQ(w->mdi->activeSubWindow(), used_before.sub) << about;
                    QWidget* focus = QApplication::focusWidget();
                    EXPECT_TRUE(focus &&
                                (focus == used_before.sub || used_before.sub->isAncestorOf(focus)))
                        << about << ": the focus on " << focus_text();
                }
                type_keys({Qt::Key_5, Qt::Key_7, Qt::Key_Return, Qt::Key_Space});
                EXPECT_EQ(unseen_frame_with_focus(), "")
                    << about << ": the focus on " << focus_text();
                EXPECT_TRUE(port->tx.isEmpty()) << about << ": the keys went to the drive";
                EXPECT_EQ(w->serial_port->is_open(), port_open) << about;
                EXPECT_EQ(first_change(before, shown_values(f.window)), "") << about;
            }
        }
    }
}

// Where on a minimised frame's title bar `part` is, as the style lays it out.
QPoint title_bar_point(QMdiSubWindow* frame, QStyle::SubControl part) {
    QStyleOptionTitleBar opt;
    opt.initFrom(frame);
    opt.text = frame->windowTitle();
    opt.icon = frame->windowIcon();
    opt.titleBarFlags = frame->windowFlags();
    opt.titleBarState = frame->windowState();
    opt.subControls = QStyle::SC_All;
    opt.rect = QRect(0, 0, frame->width(),
                     frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &opt, part, frame).center();
}

// The pointer comes over `at` of `widget`, no button pressed, by way of the pixel beside it (a
// frame finds what is under the pointer only on a move after the one that ends a drag or a click).
// Sent to the widget itself: where the pointer already is, the offscreen platform moves nothing.
void pointer_over(QWidget* widget, QPoint at) {
    for (const QPoint p : {at - QPoint(1, 0), at}) {
        QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
}

// A cell of one of the window's grids that opens a text editor when the user clicks it, the
// editor open with "33" typed in it: the grid, with that cell its current one; null for a window
// that edits in no cell.
QTableView* open_cell_editor(QWidget* window) {
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (!grid->isVisible() || !grid->isEnabled() || !grid->model()) continue;
        const QAbstractItemModel& m = *grid->model();
        for (int row = 0; row < m.rowCount(); ++row)
            for (int col = 0; col < m.columnCount(); ++col) {
                const QRect cell = grid->visualRect(m.index(row, col));
                if (!grid->viewport()->rect().contains(cell.center())) continue;
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QApplication::processEvents();
                auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!edit || !edit->isVisible() || !window->isAncestorOf(edit) ||
                    qobject_cast<QComboBox*>(edit->parentWidget()))
                    continue;
                QTest::keyClicks(edit, "33");
                return grid;
            }
    }
    return nullptr;
}

// Where the workspace puts the keyboard of a window it opens: the window's first control shown
// that takes Tab, where that control is enabled; the frame itself where it is disabled, never a
// control further on.
QWidget* where_the_workspace_puts_the_keyboard(QMdiSubWindow* frame) {
    for (QWidget* c = frame->nextInFocusChain(); c && c != frame; c = c->nextInFocusChain()) {
        if (!frame->isAncestorOf(c) || !c->isVisible() || !(c->focusPolicy() & Qt::TabFocus))
            continue;
        if (!c->isEnabled()) return frame;
        // A control that passes the keyboard on (a tabbed window to its tab bar).
        while (c->focusProxy()) c = c->focusProxy();
        return c;
    }
    return frame;
}

// The cell of `grid` that is current, as "row,column".
std::string current_cell(const QTableView* grid) {
    return std::to_string(grid->currentIndex().row()) + "," +
           std::to_string(grid->currentIndex().column());
}

// A window restored from its icon, however the user restores it, takes the keyboard back into the
// control the user left. A value being typed in a cell when it was minimised is not written: a page
// drops it, and the keyboard is back in that cell's grid with the same cell current, where digits
// and Enter start a new edit; the position table keeps its editor open, as it does for any other
// window, and the keyboard is back in it. The same whether About was open before it or the window
// was alone.
TEST_F(WindowKeys, ARestoredWindowTakesTheKeyboardBack) {
    ASSERT_TRUE(start_program());
    ASSERT_TRUE(open_port_unpolled());
    using Restore = std::function<void(const FormRef&)>;
    std::vector<std::pair<std::string, Restore>> restores = {
        {"its icon's restore button",
         [](const FormRef& f) {
             // The frame presses the button the pointer came over.
             const QPoint button = title_bar_point(f.sub, QStyle::SC_TitleBarNormalButton);
             pointer_over(f.sub, button);
             QTest::mouseClick(f.sub, Qt::LeftButton, {}, button);
         }},
        {"a double-click on its icon",
         [](const FormRef& f) {
             const QPoint caption = title_bar_point(f.sub, QStyle::SC_TitleBarLabel);
             pointer_over(f.sub, caption);
             // A double-click comes as a click, then a second press that is the double-click.
             QTest::mouseClick(f.sub, Qt::LeftButton, {}, caption);
             QTest::mouseDClick(f.sub, Qt::LeftButton, {}, caption);
             QTest::mouseRelease(f.sub, Qt::LeftButton, {}, caption);
         }},
        // Restore is the first entry of the frame's system menu.
        {"its system menu",
         [](const FormRef& f) { f.sub->systemMenu()->actions().value(0)->trigger(); }},
        {"its entry", [this](const FormRef& f) { ways_into(*f.row, "Basic").front().open(); }},
    };
    for (const WindowRow& r : workspace_table()) {
        if (!can_be_minimised(r.frame)) continue;
        for (const auto& [editing, after_about] :
             {std::pair{false, true}, {true, true}, {false, false}, {true, false}}) {
            for (const auto& [way, restore] : restores) {
                // An entry that keeps the window's state leaves it minimised.
                if (way == "its entry" && (!r.entries[0].entry || r.placement == Placement::keep))
                    continue;
                const std::string about = std::string(r.name) + " restored by " + way +
                                          (editing ? ", a cell being edited" : "") +
                                          (after_about ? ", over About" : ", alone");
                const FormRef& f = form(r.name);
                QWidget* control = open_with_keyboard_in(f, after_about);
                if (!control) continue;
                QTableView* grid = nullptr;
                QWidget* editor = nullptr;
                std::string cell;
                if (editing) {
                    grid = open_cell_editor(f.window);
                    if (!grid) break;
                    editor = QApplication::focusWidget();
                    cell = current_cell(grid);
                }
                port->tx.clear();
                f.sub->showMinimized();
                QApplication::processEvents();
                ASSERT_TRUE(f.sub->isMinimized()) << about;
                restore(f);
                QApplication::processEvents();
                ASSERT_FALSE(f.sub->isMinimized()) << about;
                EXPECT_EQ(w->mdi->activeSubWindow(), f.sub) << about;
                if (editor) control = editor->isVisible() ? editor : grid;
                EXPECT_EQ(QApplication::focusWidget(), control)
                    << about << ": the focus on " << focus_text();
                if (grid) {
                    EXPECT_EQ(current_cell(grid), cell) << about << ": the current cell moved";
                }
                EXPECT_TRUE(port->tx.isEmpty()) << about << ": the typed value went to the drive";
            }
        }
    }
}

// A window maximised and restored again by the user stays the active one, in front, with the
// keyboard where the user left it: the workspace hides its frame for a moment on the way, which is
// no close.
TEST_F(WindowKeys, AWindowMaximisedAndRestoredKeepsTheKeyboard) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        if (!can_be_maximised(r.frame)) continue;
        const FormRef& f = form(r.name);
        QWidget* control = open_with_keyboard_in(f);
        if (!control) continue;
        for (const bool maximise : {true, false}) {
            const std::string about = std::string(r.name) + (maximise ? " maximised" : " restored");
            maximise ? f.sub->showMaximized() : f.sub->showNormal();
            QApplication::processEvents();
            ASSERT_EQ(f.sub->isMaximized(), maximise) << about;
            EXPECT_EQ(w->mdi->activeSubWindow(), f.sub) << about;
            EXPECT_EQ(w->mdi->subWindowList(QMdiArea::StackingOrder).constLast(), f.sub)
                << about << ": another window came in front";
            EXPECT_EQ(QApplication::focusWidget(), control)
                << about << ": the focus on " << focus_text();
        }
    }
}

// The picker the popup's Add brings up hides with the pick: what the user types next reaches
// neither its search box nor anything else of it.
TEST_F(WindowKeys, ThePickerTakesNoKeysAfterThePick) {
    ASSERT_TRUE(start_program());
    ask_for_add("Basic");
    // The popup menu has gone: the main window is active again.
    w->activateWindow();
    QApplication::processEvents();
    const FormRef& picker = form("ObjectDictionay");
    auto* od = dynamic_cast<ObjectDictionaryWindow*>(picker.window);
    ASSERT_NE(od, nullptr);
    ASSERT_TRUE(picker.frame()->isVisible());
    ParamPage& basic = *w->program().pages.pages.page("Basic");
    const int rows = basic.grid(0).Rows();
    const int row = object_not_on(basic, od->browser());
    ASSERT_GT(row, 0);
    // The user searched, then double-clicked the object in the list.
    od->Text2->setFocus(Qt::MouseFocusReason);
    od->MSHFlexGrid2->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), od->MSHFlexGrid2);
    od->MSHFlexGrid2->setCurrentIndex(od->MSHFlexGrid2->model()->index(row - 1, 0));
    od->MSHFlexGrid2_DblClick();
    QApplication::processEvents();
    ASSERT_FALSE(picker.frame()->isVisible());
    const std::vector<std::string> before = shown_values(od);
    type_keys({Qt::Key_A, Qt::Key_B, Qt::Key_5, Qt::Key_Return});
    EXPECT_EQ(unseen_frame_with_focus(), "") << "the focus on " << focus_text();
    EXPECT_EQ(first_change(before, shown_values(od)), "");
    EXPECT_EQ(basic.grid(0).Rows(), rows + 1);
}

// The window closed by Ctrl+W hands the keyboard to the one the user had active before it, which a
// second Ctrl+W then closes, and so on; once the last is closed the keyboard is in no hidden
// window and no window is active, so that the window opened again takes the keyboard and Ctrl+W.
TEST_F(WindowKeys, TheWindowUsedBeforeTakesOverWhenTheActiveOneCloses) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        if (r.frame == FrameKind::top_level) continue;
        // Two pages opened before it, the first of them used last.
        const char* used_last = page_beside(r);
        const char* used_first = std::string(r.name) == "CLoop" ? "PLoop" : "CLoop";
        w->menu_click("new1");
        w->show_window(form(used_first), Placement::restore);
        w->show_window(form(used_last), Placement::restore);
        w->mdi->setActiveSubWindow(form(used_first).sub);
        w->mdi->setActiveSubWindow(form(used_last).sub);
        w->show_window(form(r.name), Placement::restore);
        QApplication::processEvents();
        for (const char* next : {used_last, used_first, static_cast<const char*>(nullptr)}) {
            const std::string about = std::string("after ") + r.name + ", " +
                                      (next ? std::string(next) + " next" : "none left");
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << about;
            QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(unseen_frame_with_focus(), "") << about << ": the focus on " << focus_text();
            if (!next) {
                EXPECT_TRUE(shown_frames().empty()) << about;
                // No window stays active behind the user's back: opened again, the window is
                // activated anew and takes the keyboard, and Ctrl+W closes it again.
                EXPECT_EQ(w->mdi->activeSubWindow(), nullptr) << about;
                ways_into(r, used_last).front().open();
                QApplication::processEvents();
                ASSERT_TRUE(form(r.name).sub->isVisible()) << about;
                press_ctrl_w();
                QApplication::processEvents();
                EXPECT_FALSE(form(r.name).sub->isVisible())
                    << r.name << " opened again, Ctrl+W on " << focus_text();
                break;
            }
            QMdiSubWindow* sub = form(next).sub;
            EXPECT_EQ(w->mdi->activeSubWindow(), sub) << about;
            EXPECT_TRUE(sub->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == sub)
                << about << ": the focus on " << focus_text();
            if (w->mdi->activeSubWindow() != sub) break;
        }
    }
}

// A window opened, given the keyboard back when the window over it closes, or restored from its
// icon has the keyboard where the workspace puts it on opening, with the port open and closed: in
// its first control that takes Tab, or in its frame where that control is disabled, never in a
// control further on (Communication Settings with the port open: not on CLOSE).
TEST_F(WindowKeys, TheKeyboardGoesWhereTheWorkspacePutsIt) {
    ASSERT_TRUE(start_program());
    for (const bool port_open : {false, true}) {
        if (port_open) {
            ASSERT_TRUE(open_port_unpolled());
        }
        for (const WindowRow& r : workspace_table()) {
            if (r.frame == FrameKind::top_level) continue;
            const std::string about =
                std::string(r.name) + (port_open ? ", the port open" : ", the port closed");
            const FormRef& f = form(r.name);
            // The window the user opens over it and closes again.
            const WindowRow& over =
                *workspace_row(std::string(r.name) == "About" ? "Basic" : "About");
            w->menu_click("new1");
            ways_into(r, page_beside(r)).front().open();
            QApplication::processEvents();
            ASSERT_EQ(w->mdi->activeSubWindow(), f.sub) << about;
            QWidget* expected = where_the_workspace_puts_the_keyboard(f.sub);
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << about << ", opened: the focus on " << focus_text();

            ways_into(over, page_beside(r)).front().open();
            QApplication::processEvents();
            press_ctrl_w();
            QApplication::processEvents();
            ASSERT_FALSE(form(over.name).frame()->isVisible()) << about;
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << about << ", " << over.name << " closed over it: the focus on " << focus_text();

            if (!can_be_minimised(r.frame)) continue;
            f.sub->showMinimized();
            QApplication::processEvents();
            f.sub->systemMenu()->actions().value(0)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << about << ", restored: the focus on " << focus_text();
        }
    }
}

// Communication Settings with the port open, opened and given the keyboard back after a page over
// it closes: Space and Enter leave the port open, and Ctrl+W closes the window.
TEST_F(WindowKeys, SpaceAndEnterLeaveThePortOpenInCommunicationSettings) {
    ASSERT_TRUE(start_program());
    ASSERT_TRUE(open_port_unpolled());
    const FormRef& settings = form("Form1");
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"opened", [] {}},
        {"Basic Operation opened over it and closed by Ctrl+W",
         [this] {
             w->menu("Basic_Operation")->trigger();
             QApplication::processEvents();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
         }},
    };
    for (const auto& [what, step] : ways) {
        w->menu_click("new1");
        w->menu("Communication_Settings")->trigger();
        QApplication::processEvents();
        step();
        QApplication::processEvents();
        ASSERT_EQ(w->mdi->activeSubWindow(), settings.sub) << what;
        type_keys({Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter});
        EXPECT_TRUE(w->serial_port->is_open()) << what << ": the focus on " << focus_text();
        press_ctrl_w();
        QApplication::processEvents();
        EXPECT_FALSE(settings.frame()->isVisible()) << what;
        EXPECT_TRUE(w->serial_port->is_open()) << what;
    }
}

// A window whose entry keeps its state, minimised over a maximised page, stays in reach: its entry
// leaves it minimised (and polled, where it is a page) and brings its icon in front of the page,
// which stays maximised, while the keyboard stays where it was and no key reaches the icon.
TEST_F(WindowKeys, AKeptMinimisedWindowComesInFrontOfAMaximisedPage) {
    ASSERT_TRUE(start_program());
    for (const WindowRow& r : workspace_table()) {
        if (!can_be_minimised(r.frame) || r.placement != Placement::keep) continue;
        const FormRef& f = form(r.name);
        const char* page = page_beside(r);
        for (const WayIn& way : ways_into(r, page)) {
            const std::string about = std::string(r.name) + " by " + way.what;
            QWidget* page_frame = opened_over_maximised(page, way);
            ASSERT_TRUE(f.sub->isVisible()) << about;
            f.sub->showMinimized();
            QApplication::processEvents();
            QWidget* keyboard = QApplication::focusWidget();
            const std::vector<std::string> before = shown_values(f.window);
            way.open();
            QApplication::processEvents();
            EXPECT_TRUE(f.sub->isVisible() && f.sub->isMinimized()) << about;
            if (r.poll_slot >= 0) {
                EXPECT_EQ(w->state.poll_page, r.poll_slot) << about;
            }
            const QList<QMdiSubWindow*> stacking = w->mdi->subWindowList(QMdiArea::StackingOrder);
            EXPECT_GT(stacking.indexOf(f.sub), stacking.indexOf(page_frame))
                << about << ": the icon under the page";
            EXPECT_TRUE(page_frame->isMaximized()) << about;
            EXPECT_EQ(QApplication::focusWidget(), keyboard)
                << about << ": the focus on " << focus_text();
            type_keys({Qt::Key_5, Qt::Key_Space});
            EXPECT_EQ(unseen_frame_with_focus(), "") << about << ": the focus on " << focus_text();
            EXPECT_EQ(first_change(before, shown_values(f.window)), "") << about;
        }
    }
}

// The keyboard is handed on once for each change the user makes: a window that holds it,
// maximised and restored again, activates no other window even for a moment; minimised it
// activates the window used before it (About) once, and so does a click on its icon.
TEST_F(WindowKeys, EachChangeHandsTheKeyboardOnOnceAtMost) {
    ASSERT_TRUE(start_program());
    std::vector<std::string> activated;
    QObject::connect(w->mdi, &QMdiArea::subWindowActivated, w.get(), [&](QMdiSubWindow* s) {
        activated.push_back(s && s->widget() ? s->widget()->objectName().toStdString() : "none");
    });
    const auto text_of = [](const std::vector<std::string>& names) {
        std::string t;
        for (const std::string& n : names) t += n + " ";
        return t;
    };
    for (const WindowRow& r : workspace_table()) {
        const FormRef& f = form(r.name);
        if (!can_be_maximised(r.frame) && !can_be_minimised(r.frame)) continue;
        if (!open_with_keyboard_in(f)) continue;
        if (can_be_maximised(r.frame)) {
            activated.clear();
            f.sub->showMaximized();
            QApplication::processEvents();
            f.sub->showNormal();
            QApplication::processEvents();
            EXPECT_EQ(text_of(activated), "") << r.name << " maximised and restored";
        }
        if (can_be_minimised(r.frame)) {
            activated.clear();
            f.sub->showMinimized();
            QApplication::processEvents();
            EXPECT_EQ(text_of(activated), "About ") << r.name << " minimised";
            // A click on its icon activates it, and it hands the keyboard straight back.
            activated.clear();
            const QPoint caption = title_bar_point(f.sub, QStyle::SC_TitleBarLabel);
            pointer_over(f.sub, caption);
            QTest::mouseClick(f.sub, Qt::LeftButton, {}, caption);
            QApplication::processEvents();
            ASSERT_TRUE(f.sub->isMinimized()) << r.name;
            EXPECT_EQ(text_of(activated), std::string(r.name) + " About ")
                << r.name << "'s icon clicked";
            EXPECT_EQ(unseen_frame_with_focus(), "")
                << r.name << "'s icon clicked: the focus on " << focus_text();
        }
    }
}

// A cell editor closed by Escape, or by Enter once its value is written, leaves the grid's current
// cell where it was and the keyboard in the grid, so that Enter opens the same cell again.
TEST_F(WindowKeys, AClosedCellEditorLeavesTheCellAndTheKeyboardInTheGrid) {
    ASSERT_TRUE(start_program());
    ASSERT_TRUE(open_port_unpolled());
    for (const WindowRow& r : workspace_table()) {
        const FormRef& f = form(r.name);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            const std::string about =
                std::string(r.name) + (key == Qt::Key_Escape ? ", Escape" : ", Enter");
            if (!open_with_keyboard_in(f, false)) break;
            QTableView* grid = open_cell_editor(f.window);
            if (!grid) break;
            QWidget* editor = QApplication::focusWidget();
            const std::string cell = current_cell(grid);
            QTest::keyClick(editor, key);
            QApplication::processEvents();
            // A value the cell refuses keeps its editor open.
            if (editor->isVisible()) continue;
            EXPECT_EQ(current_cell(grid), cell) << about;
            EXPECT_EQ(QApplication::focusWidget(), grid)
                << about << ": the focus on " << focus_text();
        }
    }
}

}  // namespace
