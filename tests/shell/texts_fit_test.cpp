// Every window of the workspace shows its texts whole: in each language, in both editions, at its
// first show and after a switch from the other language. The texts are measured in the fonts the
// program asks for (installed by ./dev), against the room each control gives them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>

#include "dictionary/dictionary.h"
#include "pages/object_browser.h"
#include "pages/page_grid.h"
#include "pages/ui/param_page_window.h"
#include "platform/fit_to_texts.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "scope/ui/scope_window.h"
#include "setup/ui/digital_io_window.h"
#include "shell_fixture.h"
#include "text_fit.h"

using namespace tavro;

namespace {

// Texts that cannot fit for a reason the program's definition fixes: by window/control, what
// does not fit (a cell of the given columns, the item a list box shows), and the reason.
struct CannotFit {
    const char* where;
    const char* what;
    std::initializer_list<int> columns;
    const char* why;
};
const CannotFit cannot_fit[] = {
    {"ObjectDictionay/MSHFlexGrid2",
     "cell",
     {od_col_name_cn, od_col_name_en},
     "the list's name column is a fixed share (5.5/10) of the list's fixed width; a longer name "
     "shows whole in the help text beside the list"},
};

bool cannot_fit_there(const QString& window, const tavro::testing::Misfit& m) {
    for (const CannotFit& c : cannot_fit)
        if (window + "/" + m.control == QLatin1String(c.where) &&
            m.what.startsWith(QLatin1String(c.what)) &&
            (c.columns.size() == 0 ||
             std::find(c.columns.begin(), c.columns.end(), m.column) != c.columns.end()))
            return true;
    return false;
}

// Offenders still being mended, by window or window/control. Each entry goes as soon as its
// window fits; an entry that no longer offends fails the test so that the list only shrinks.
const QSet<QString> known_offenders = {};

// A serial port by the name the system gives a USB adapter for good.
const QString long_port_name =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

// Rows a page shows at most before it scrolls (its title row included).
constexpr int page_rows_shown = 29;

// The main window's size: on a common engineer's screen, and maximised on the smallest screen
// every window fits, 1024 x 768, less a window manager's title bar.
struct Screen {
    const char* name;
    QSize main;
};
const Screen common_screen{"1600 x 1000", {1600, 1000}};
const Screen smallest_screen{"1024 x 768", {1024, 768 - 30}};

struct Start {
    bool partner;
    std::uint8_t start_lang;
    Screen screen = common_screen;
    const char* edition() const { return partner ? "partner" : "standard"; }
};

// A name a list box has no room for on the smallest screen shows elided there in the middle, whole
// in the box's tooltip.
bool elided_by_the_screen(const Start& start, const tavro::testing::Misfit& m) {
    return start.screen.main == smallest_screen.main &&
           m.what.endsWith(", elided in the middle, whole in its tooltip");
}

// A child window lies whole in the workspace, its caption and close box in reach.
bool whole_in_workspace(MDIForm1& w, const FormRef& f) {
    return !f.sub || QRect(QPoint(), w.mdi->viewport()->size()).contains(f.sub->geometry());
}

// One start of the program in an edition and a language, on its own program folder.
class StartedProgram {
  public:
    explicit StartedProgram(const Start& start) {
        tavro::testing::copy_program_folder(dir_.path());
        set_program_folder(dir_.path());
        if (start.partner) QFile::copy(dir_.filePath("tavro.dat"), dir_.filePath("Servo.dat"));
        write_private_profile_string("sys", "lang", start.start_lang == 0 ? "0" : "1",
                                     dir_.filePath("sys/sys.ini"));
        auto port = std::make_unique<tavro::testing::FakeSerialPort>();
        w = std::make_unique<MDIForm1>(std::move(port));
        w->locale_is_2052 = [lang = start.start_lang] { return lang == 0; };
        w->chinese_font_installed = [] { return true; };
        // A USB adapter by its long stable name first, as the list offers it.
        w->comm.enumerate_ports = [] { return QStringList{long_port_name, "/dev/ttyS0"}; };
        started = w->start_up();
        if (!started) return;
        w->resize(start.screen.main);
        w->show();
        QApplication::processEvents();
    }
    ~StartedProgram() {
        w.reset();
        set_program_folder({});
    }
    std::unique_ptr<MDIForm1> w;
    bool started = false;

  private:
    QTemporaryDir dir_;
    RecordingMessageSink sink_;
    ScopedMessageSink scoped_{sink_};
};

// The grids of `f` that must show their rows without scrolling, and how many rows each may hide.
int rows_it_may_hide(MDIForm1& w, const FormRef& f, const QAbstractScrollArea* grid) {
    const auto* view = qobject_cast<const QTableView*>(grid);
    if (!view) return -1;
    const int rows = view->model() ? view->model()->rowCount() : 0;
    if (f.name == "PosFlow") return 0;
    ParamPageWindow* page = w.page_window(f.name);
    if (!page) return -1;
    if (page->SSTab1) return 0;  // the PDO pages: every row of every tab
    if (page->MSHFlexGrid1(0) != grid) return -1;
    // A page is as tall as its rows, up to a limit, unless the workspace is lower.
    QWidget* frame = f.frame();
    if (frame->height() >= w.mdi->viewport()->height() - 1) return -1;
    return std::max(0, rows - (page_rows_shown - 1));
}

// The offenders of every shown window, as "window/control" -> "what [language/edition/phase]".
void measure(MDIForm1& w, const Start& start, const char* phase,
             std::multimap<QString, QString>& found) {
    const char* lang = cur_lang == 0 ? "Chinese" : "English";
    for (const FormRef& f : w.all_forms) {
        w.show_window(f, f.row->placement);
        QApplication::processEvents();
        const auto must_show = [&](const QAbstractScrollArea* grid) {
            return rows_it_may_hide(w, f, grid) >= 0;
        };
        // The window as it opens, then each other tab of its tab controls as the user clicks it.
        std::vector<tavro::testing::Misfit> misfits = tavro::testing::misfits(f.window, must_show);
        for (QTabWidget* tabs : f.window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(f.window)) continue;
            const int opened = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == opened || !tabs->isTabVisible(i)) continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                for (auto& m : tavro::testing::misfits(f.window, must_show))
                    misfits.push_back(std::move(m));
            }
            tabs->setCurrentIndex(opened);
        }
        if (!whole_in_workspace(w, f))
            found.emplace(f.name, "not whole in the workspace [" + QString(lang) + "/" +
                                      start.edition() + "/" + phase + "/" + start.screen.name +
                                      "]");
        QSet<QString> seen;
        for (const tavro::testing::Misfit& m : misfits) {
            if (seen.contains(m.control + m.what) || cannot_fit_there(f.name, m) ||
                elided_by_the_screen(start, m))
                continue;
            seen << m.control + m.what;
            // A grid may hide the rows past its window's limit.
            if (m.what.startsWith("hides")) {
                const auto* grid =
                    f.window->findChild<QAbstractScrollArea*>(m.control.section('/', -1));
                if (grid && m.by <= rows_it_may_hide(w, f, grid)) continue;
            }
            found.emplace(f.name + "/" + m.control, m.what + " [" + lang + "/" + start.edition() +
                                                        "/" + phase + "/" + start.screen.name +
                                                        "]");
        }
        f.frame()->hide();
        QApplication::processEvents();
    }
}

bool listed(const QSet<QString>& list, const QString& window_control) {
    return list.contains(window_control) || list.contains(window_control.section('/', 0, 0));
}

TEST(TextsFit, EveryWindowShowsItsTextsWholeInBothLanguagesAndEditionsOnEachScreen) {
    std::multimap<QString, QString> found;
    std::vector<Start> starts;
    for (const Screen& screen : {common_screen, smallest_screen})
        for (const Start start :
             {Start{false, 0}, Start{false, 1}, Start{true, 0}, Start{true, 1}})
            starts.push_back(Start{start.partner, start.start_lang, screen});
    for (const Start& start : starts) {
        StartedProgram p(start);
        ASSERT_TRUE(p.started) << start.edition();
        ASSERT_EQ(cur_lang, start.start_lang);
        measure(*p.w, start, "first show", found);
        start.start_lang == 0 ? p.w->switch_to_english() : p.w->switch_to_chinese();
        measure(
            *p.w, start,
            start.start_lang == 0 ? "after a switch from Chinese" : "after a switch from English",
            found);
    }
    QSet<QString> still_offending;
    QString report;
    for (const auto& [where, what] : found) {
        if (listed(known_offenders, where)) {
            still_offending << where << where.section('/', 0, 0);
            continue;
        }
        report += "\n  " + where + ": " + what;
    }
    EXPECT_TRUE(report.isEmpty()) << "texts that do not fit:" << report.toStdString();
    for (const QString& entry : known_offenders)
        EXPECT_TRUE(still_offending.contains(entry))
            << entry.toStdString() << " fits now: take it off the known offenders";
}

// The boxes over the browser's value grid show the object chosen in the list: the widest name
// of the database must show whole there, in each language and after a switch.
TEST(TextsFit, TheDictionaryBrowserShowsTheWidestNameOfTheDatabaseWhole) {
    for (const std::uint8_t lang : {std::uint8_t{0}, std::uint8_t{1}}) {
        StartedProgram p(Start{false, lang});
        ASSERT_TRUE(p.started);
        const FormRef& f = *p.w->all_forms.find("ObjectDictionay");
        for (const char* phase : {"first show", "after a switch"}) {
            if (std::string(phase) != "first show")
                cur_lang == 0 ? p.w->switch_to_english() : p.w->switch_to_chinese();
            p.w->show_window(f, f.row->placement);
            QApplication::processEvents();
            auto* list = f.window->findChild<QTableView*>("MSHFlexGrid2");
            ASSERT_TRUE(list);
            const QAbstractItemModel* rows = list->model();
            const QFontMetrics fm = f.window->fontMetrics();
            int widest_row = -1, widest_px = -1;
            for (int r = 0; r < rows->rowCount(); ++r)
                for (int c = 0; c < rows->columnCount(); ++c) {
                    if (list->isColumnHidden(c)) continue;
                    const int px = fm.horizontalAdvance(rows->index(r, c).data().toString());
                    if (px > widest_px) widest_px = px, widest_row = r;
                }
            ASSERT_GE(widest_row, 0);
            list->setCurrentIndex(rows->index(widest_row, 0));
            QApplication::processEvents();
            for (const auto& m : tavro::testing::misfits(f.window)) {
                if (cannot_fit_there("ObjectDictionay", m)) continue;
                ADD_FAILURE() << (cur_lang == 0 ? "Chinese" : "English") << "/" << phase << ": "
                              << m.control.toStdString() << ": " << m.what.toStdString();
            }
            // The window grew within the workspace.
            EXPECT_LE(f.frame()->width(), p.w->mdi->viewport()->width());
            f.frame()->hide();
        }
    }
}

// A window laid out by its texts whose caption is wider than its controls is as wide as the
// title bar the workspace draws around it needs to show the caption whole, in each frame the
// workspace gives a window.
TEST(TextsFit, AWindowFittedToItsTextsShowsItsCaptionWholeInItsTitleBar) {
    StartedProgram p(Start{false, 1});
    ASSERT_TRUE(p.started);
    const char* const captions[] = {"初始化 保存 重启", "Init Save Reboot", "数字IO设置",
                                    "Communication Settings of the Second Drive"};
    const Qt::WindowFlags close_only =
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags frames[] = {
        close_only, close_only | Qt::WindowMinimizeButtonHint,
        close_only | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint};
    for (const char* caption : captions)
        for (const Qt::WindowFlags flags : frames) {
            auto* window = new QWidget;
            (new QVBoxLayout(window))->addWidget(new QLabel("x"));
            window->setWindowTitle(QString::fromUtf8(caption));
            QMdiSubWindow* frame = p.w->mdi->addSubWindow(window, flags);
            fit_to_texts(window, QSize(1, 1));
            frame->show();
            QApplication::processEvents();
            for (const auto& m : tavro::testing::misfits(window))
                ADD_FAILURE() << caption << " in a frame of flags " << std::hex << flags.toInt()
                              << ": " << m.control.toStdString() << ": " << m.what.toStdString();
            delete frame;
        }
}

// The scope's object lists name whatever object the picker maps: the widest name of the
// database shows whole in each list, in each language and edition and after a switch, the window
// whole inside the workspace. On the smallest screen a name the lists have no room for shows
// elided in the middle, whole in the tooltip and in the open list. The lists follow the main
// window from one screen's size to the other's.
TEST(TextsFit, TheScopeListsShowTheWidestNameOfTheDatabaseWhereTheWorkspaceHasRoom) {
    std::vector<Start> starts;
    for (const Screen& screen : {common_screen, smallest_screen})
        for (const Start start :
             {Start{false, 0}, Start{false, 1}, Start{true, 0}, Start{true, 1}})
            starts.push_back(Start{start.partner, start.start_lang, screen});
    for (Start start : starts) {
        StartedProgram p(start);
        ASSERT_TRUE(p.started);
        const FormRef& f = *p.w->all_forms.find("Scope");
        auto* scope = qobject_cast<ScopeWindow*>(f.window);
        ASSERT_TRUE(scope);
        ScopeSetup& setup = p.w->program().scope.model.setup;
        const Dictionary& dict = setup.dictionary();
        for (const char* phase : {"first show", "after a switch", "on the other screen"}) {
            if (std::string(phase) == "after a switch")
                cur_lang == 0 ? p.w->switch_to_english() : p.w->switch_to_chinese();
            if (std::string(phase) == "on the other screen") {
                start.screen = start.screen.main == common_screen.main ? smallest_screen
                                                                       : common_screen;
                p.w->resize(start.screen.main);
            }
            p.w->show_window(f, f.row->placement);
            QApplication::processEvents();
            // The widest name as a list names its object, in the list's own font.
            const QFontMetrics fm(scope->object_list[0]->font());
            std::int32_t widest_key = 0;
            QString widest;
            for (int i = 0; i < dict.od_count(); ++i) {
                const auto hex = [&](int col) {
                    return dict.browser_text(i, col).toInt(nullptr, 16);
                };
                const std::int32_t key = hex(od_col_index) << 8 | hex(od_col_sub);
                const OdEntry e = dict.get_od_entry(key);
                const QString name = (cur_lang == 0 ? e.cn_name : e.en_name).trimmed();
                if (fm.horizontalAdvance(name) > fm.horizontalAdvance(widest))
                    widest = name, widest_key = key;
            }
            ASSERT_NE(widest_key, 0);
            for (ScopeChannel& c : setup.channels) {
                c.add_object(widest_key, dict, cur_lang);
                c.list_index = static_cast<int>(c.object_items.indexOf(widest));
                ASSERT_GT(c.list_index, 0) << widest.toStdString();
            }
            scope->refresh();
            QApplication::processEvents();
            const std::string where = std::string(cur_lang == 0 ? "Chinese/" : "English/") +
                                      start.edition() + "/" + phase + "/" + start.screen.name;
            for (const auto& m : tavro::testing::misfits(scope))
                if (!elided_by_the_screen(start, m))
                    ADD_FAILURE() << where << ": " << m.control.toStdString() << ": "
                                  << m.what.toStdString();
            EXPECT_TRUE(whole_in_workspace(*p.w, f))
                << where << ": the window " << f.frame()->width() << " x " << f.frame()->height()
                << " at " << f.frame()->x() << ", " << f.frame()->y() << " in a workspace of "
                << p.w->mdi->viewport()->width() << " x " << p.w->mdi->viewport()->height();
            for (QComboBox* list : scope->object_list) {
                list->showPopup();
                QApplication::processEvents();
                EXPECT_GE(list->view()->viewport()->width(), fm.horizontalAdvance(widest))
                    << where << ": the open list " << list->objectName().toStdString();
                list->hidePopup();
            }
            f.frame()->hide();
        }
    }
}

// Windows laid out by their texts (communication settings, firmware download, init/save/reboot)
// take the size the texts of the language shown need in its font: after a switch the size they
// open with when started in that language, and the same again after a switch back.
TEST(TextsFit, WindowsLaidOutByTheirTextsTakeTheSizeOfTheLanguageShown) {
    const char* const names[] = {"Form1", "Download", "InitSave"};
    std::map<std::pair<QString, int>, std::string> opened;  // by window and start language
    const auto show = [](MDIForm1& w, const char* name) {
        const FormRef& f = *w.all_forms.find(name);
        w.show_window(f, f.row->placement);
        QApplication::processEvents();
        return std::to_string(f.frame()->width()) + " x " + std::to_string(f.frame()->height());
    };
    for (const std::uint8_t lang : {std::uint8_t{0}, std::uint8_t{1}}) {
        StartedProgram p(Start{false, lang});
        ASSERT_TRUE(p.started);
        for (const char* name : names) opened[{name, lang}] = show(*p.w, name);
    }
    for (const std::uint8_t lang : {std::uint8_t{0}, std::uint8_t{1}}) {
        StartedProgram p(Start{false, lang});
        ASSERT_TRUE(p.started);
        for (const char* name : names) show(*p.w, name);
        for (int there_and_back = 0; there_and_back < 2; ++there_and_back) {
            cur_lang == 0 ? p.w->switch_to_english() : p.w->switch_to_chinese();
            for (const char* name : names)
                EXPECT_EQ(show(*p.w, name), (opened[{name, cur_lang}]))
                    << name << " in " << (cur_lang == 0 ? "Chinese" : "English") << ", started in "
                    << (lang == 0 ? "Chinese" : "English");
        }
    }
}

// The scope's cursor read-outs, X1, X2, dX and their unit, then Y1, Y2, dY and theirs, each
// under its heading. A time is sample x period x 62.5 us; a capture holds 8192 bytes, a sample
// one byte at least, and the period box takes up to 65535 ticks, so the last sample of the
// longest capture lies 8191 x 65535 x 62.5 us = 33549824062.5 us after the first: eleven digits
// and a half. Times of up to eight digits keep the window's text size; longer ones may shrink.
struct ReadOuts {
    double period;                 // ticks of 62.5 us
    int x1, x2;                    // the samples under X1 and X2
    std::array<const char*, 4> y;  // Y1, Y2, dY, unit
    bool roomy;                    // the read-outs keep the window's own text size
};

QString time_text(double us) {
    QString t = QString::number(us, 'f', 1);
    return t.endsWith(".0") ? t.chopped(2) : t;
}

TEST(TextsFit, TheScopeReadOutsShowTheLongestTimesWholeUnderTheirHeadings) {
    const ReadOuts cases[] = {
        {16, 2490, 7490, {"1500", "-1500", "3000.000", "rpm"}, true},            // 7-digit times
        {65535, 23, 24, {"12345.678", "-12345.678", "24691.356", "rpm"}, true},  // 8 digits
        {65535, 8191, 8190, {"-2147483648", "2147483647", "-4294967295.000", "inc"}, false},
        {65535, 8191, 0, {"0.000", "0.000", "0.000", "inc"}, false},
        {65535, 1, 8190, {"0.000", "0.000", "0.000", "inc"}, false},
        {65535, 8191, 2443, {"0.000", "0.000", "0.000", "inc"}, false},
        {65535, 8189, 2444, {"0.000", "0.000", "0.000", "inc"}, false},
    };
    for (const std::uint8_t lang : {std::uint8_t{0}, std::uint8_t{1}}) {
        StartedProgram p(Start{false, lang});
        ASSERT_TRUE(p.started);
        const FormRef& f = *p.w->all_forms.find("Scope");
        p.w->show_window(f, f.row->placement);
        auto* scope = qobject_cast<ScopeWindow*>(f.window);
        ASSERT_TRUE(scope);
        ScopeCursors& cursors = p.w->program().scope.model.cursors;
        for (const ReadOuts& c : cases) {
            const double tick_us = 62.5;
            cursors.x1_text = time_text(c.x1 * c.period * tick_us);
            cursors.x2_text = time_text(c.x2 * c.period * tick_us);
            cursors.dx_text = time_text((c.x2 - c.x1) * c.period * tick_us);
            cursors.y1_text = c.y[0];
            cursors.y2_text = c.y[1];
            cursors.dy_text = c.y[2];
            cursors.y_unit_text = c.y[3];
            cursors.changed();
            QApplication::processEvents();
            const std::string where = (lang == 0 ? "Chinese: " : "English: ") +
                                      cursors.x1_text.toStdString() + " " +
                                      cursors.x2_text.toStdString();
            for (const auto& m : tavro::testing::misfits(scope))
                if (m.control.startsWith("Frame1"))
                    ADD_FAILURE() << where << ": " << m.control.toStdString() << ": "
                                  << m.what.toStdString();
            const ScopeWindow& s = *scope;
            const std::pair<std::array<QLabel*, 4>, std::array<QLabel*, 4>> rows[] = {
                {{s.Label24, s.Label26, s.Label28, s.Label30},
                 {s.Label25, s.Label27, s.Label29, s.Label31}},
                {{s.Label39, s.Label38, s.Label37, s.Label36},
                 {s.Label35, s.Label34, s.Label33, s.Label32}}};
            for (const auto& [headings, values] : rows) {
                const auto ink = [](const QLabel* l) {
                    const int w = l->fontMetrics().horizontalAdvance(l->text());
                    return QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                               QSize(w, l->height()), l->geometry());
                };
                for (std::size_t i = 0; i < 4; ++i) {
                    const QLabel* v = values[i];
                    const std::string what = where + ": \"" + v->text().toStdString() + "\"";
                    const QRect at = ink(v);
                    // Under its own heading and no other.
                    for (std::size_t h = 0; h < 4; ++h) {
                        const QRect head = ink(headings[h]);
                        const bool under = head.left() <= at.right() && at.left() <= head.right();
                        EXPECT_EQ(under, h == i)
                            << what << " and heading " << headings[h]->text().toStdString();
                    }
                    // A space at least from the next, or the two read as one number.
                    if (i + 1 < 4) {
                        const int gap = ink(values[i + 1]).left() - at.right() - 1;
                        EXPECT_GE(gap, v->fontMetrics().horizontalAdvance(QLatin1Char(' ')))
                            << what << " and \"" << values[i + 1]->text().toStdString() << "\"";
                    }
                    if (c.roomy) {
                        EXPECT_GE(v->font().pointSizeF(), scope->font().pointSizeF()) << what;
                    }
                }
            }
        }
    }
}

// The function picker opens beside the row's ">>" and stays whole inside the window, down to
// the last rows (DIN7, DIN8, OUT7), in both editions and languages.
TEST(TextsFit, TheDigitalIoPickerLiesWholeInsideItsWindowForEveryRow) {
    for (const Start start : {Start{false, 0}, Start{false, 1}, Start{true, 0}, Start{true, 1}}) {
        StartedProgram p(start);
        ASSERT_TRUE(p.started);
        const FormRef& f = *p.w->all_forms.find("DigitalIO");
        auto* dio = qobject_cast<DigitalIOWindow*>(f.window);
        ASSERT_TRUE(dio);
        p.w->show_window(f, f.row->placement);
        QApplication::processEvents();
        for (int r = 0; r < dio_out8_row; ++r) {  // OUT8 has no picker
            QPushButton* more = dio->rows[static_cast<std::size_t>(r)].Command1;
            if (!more || !more->isVisibleTo(dio)) continue;
            more->click();
            QApplication::processEvents();
            QWidget* panel = dio->Picture1->isVisible() ? dio->Picture1 : dio->Picture2;
            ASSERT_TRUE(panel->isVisible()) << "row " << r;
            EXPECT_TRUE(dio->rect().contains(panel->geometry()))
                << start.edition() << "/" << int{start.start_lang} << " row " << r;
            for (const auto& m : tavro::testing::misfits(dio)) {
                // A long input list's last row waits below the panel for its scroll bar.
                if (dio->VScroll1->isVisible() && m.control == "Picture1/checkboxdin" &&
                    m.what.startsWith("sticks out"))
                    continue;
                ADD_FAILURE() << start.edition() << "/" << int{start.start_lang} << " row " << r
                              << ": " << m.control.toStdString() << ": " << m.what.toStdString();
            }
            more->click();  // a second click closes it
            QApplication::processEvents();
        }
    }
}

}  // namespace
