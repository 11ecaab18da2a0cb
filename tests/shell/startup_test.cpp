// The start-up: editions, the language it settles on, the windows it makes, the files it cannot
// do without, and the shutdown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include "bad_files.h"
#include "dictionary/dictionary.h"
#include "link/ui/form1_window.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "setup/pos_flow_model.h"
#include "setup/ui/digital_io_window.h"
#include "setup/ui/errors_window.h"
#include "scope/ui/scope_window.h"
#include "shell/edition_pictures.h"
#include "shell/workspace_table.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

using Startup = ShellFixture;

TEST_F(Startup, StandardEditionStartsWithNothingOpenAndEveryWindowListed) {
    ASSERT_TRUE(start());
    EXPECT_EQ(w->windowTitle(), "TavroServo+");
    EXPECT_EQ(w->Tavro_Brenla_Other_mode, 0);
    EXPECT_FALSE(w->scheduler.timer_enabled());
    EXPECT_FALSE(port->is_open());
    for (QMdiSubWindow* s : w->mdi->subWindowList())
        EXPECT_FALSE(s->isVisible()) << s->widget()->objectName().toStdString();
    // Every window of the table made, each told its position.
    ASSERT_EQ(w->all_forms.size(), static_cast<int>(workspace_table().size()));
    ASSERT_GE(w->all_forms.size(), 40);
    for (int i = 0; i < w->all_forms.size(); ++i)
        EXPECT_EQ(w->all_forms[i].contract->meindex(), i);
    // The poll slots hold the windows' polled models.
    GridForms& polled = w->program().pages.grid_forms;
    EXPECT_EQ(polled.at(4), w->program().pages.pages.page("Basic"));
    EXPECT_EQ(polled.at(16), w->program().pages.pages.page("PLoop"));
    EXPECT_EQ(polled.at(26), w->program().pages.pages.page("ZELNset"));
    EXPECT_EQ(polled.at(22), w->program().pages.pages.page("ErrorHistory"));
    EXPECT_EQ(polled.at(20), w->all_forms.find("Homing2")->contract->polled());  // its own model
    EXPECT_EQ(polled.at(20)->Name(), "Homing2");
    EXPECT_EQ(polled.at(27)->Name(), "RS485");
    ASSERT_TRUE(w->program().setup.pos_flow);
    EXPECT_EQ(polled.at(21), &w->program().setup.pos_flow->page);
    EXPECT_FALSE(w->program().setup.pos_flow->transfer.cdo().cdo_load_failed);
    EXPECT_EQ(w->page_window("PLoop")->page().meindex, 22);
    EXPECT_EQ(w->all_forms.find("Scope")->contract->meindex(), 26);
    EXPECT_EQ(w->all_forms.find("modbus")->contract->meindex(), 39);
    EXPECT_TRUE(w->menu("reverse")->isVisible());
    EXPECT_FALSE(w->menu("F000x")->isVisible());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Startup, PartnerEditionWhenServoDatIsPresent) {
    QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
    ASSERT_TRUE(start());
    EXPECT_EQ(w->windowTitle(), "QRVL Configurator");
    EXPECT_EQ(w->Tavro_Brenla_Other_mode, 1);
    for (const char* m :
         {"reverse", "tunner", "Zeln", "TPDOx", "RPDOx", "Zeln_Other", "RS485X", "Ptable"})
        EXPECT_FALSE(w->menu(m)->isVisible()) << m;
    // Their neighbours and the other sub-menus stay.
    for (const char* m : {"Operation_Modes", "Vtable", "Control_Loops", "ctlboard", "F002x",
                          "Change_Language", "Scopex"})
        EXPECT_TRUE(w->menu(m)->isVisible()) << m;
    EXPECT_EQ(w->menu("DirverSettings")->text(), "Co&ntroller");
    // The partner wording shows from the start.
    EXPECT_EQ(w->page_window("Driver_CFG")->windowTitle(), "Controller Configration");
}

TEST_F(Startup, WithoutADatabaseTheProgramCannotStart) {
    QFile::remove(dir.filePath("tavro.dat"));
    EXPECT_FALSE(start());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "File Missing,Program is about to quit");
    EXPECT_EQ(sink.messages[0].title, "Notice");
}

TEST_F(Startup, AMissingPageKeyFileEndsTheStartUp) {
    QFile::remove(dir.filePath("sys/VelocityLoop.ini"));
    EXPECT_FALSE(start());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Missing file " + dir.filePath("sys/VelocityLoop.ini"));
}

TEST_F(Startup, ABadIoFunctionListEndsTheStartUp) {
    QFile f(dir.filePath("sys/DigitIOSettings.ini"));
    f.open(QIODevice::WriteOnly);
    f.write("[Digit]\r\n");
    f.close();
    EXPECT_FALSE(start());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "DigitIOSettings.ini is not right");
}

// Whatever is wrong with the I/O function list, the program says so before it ends.
TEST_F(Startup, AnIoFunctionListThatIsNotRightIsSaidBeforeTheEnd) {
    QByteArray many_outputs = "[DigitIN]\r\na/1\r\n[DigitOUT]\r\n";
    for (int i = 0; i < 19; ++i) many_outputs += "o/1\r\n";
    const std::optional<QByteArray> cases[] = {
        std::nullopt,  // missing
        QByteArray(),
        QByteArray("[DigitIN]\r\nEnable 1\r\n"),
        many_outputs,
    };
    for (const auto& text : cases) {
        QFile::remove(dir.filePath("sys/DigitIOSettings.ini"));
        if (text) {
            QFile f(dir.filePath("sys/DigitIOSettings.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*text);
        }
        sink.messages.clear();
        EXPECT_FALSE(start());
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, "DigitIOSettings.ini is not right");
        EXPECT_EQ(sink.messages[0].title, "Notice");
    }
}

// The start-up hands the function list to the I/O window's picker (the monitor list's naming
// through it is seen end to end), and the edition step gives the I/O and error windows the partner
// layout and texts.
TEST_F(Startup, TheIoAndErrorWindowsTakeTheListAndTheEdition) {
    QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
    ASSERT_TRUE(start());
    auto* dio = dynamic_cast<DigitalIOWindow*>(w->all_forms.find("DigitalIO")->window);
    auto* errors = dynamic_cast<ErrorsWindow*>(w->all_forms.find("Errors")->window);
    ASSERT_TRUE(dio && errors);
    ASSERT_EQ(dio->checkboxdin.size(), 36u);
    EXPECT_EQ(dio->checkboxdin[10]->text(), "Reserved");
    EXPECT_FALSE(dio->checkboxdin[10]->isEnabled());
    EXPECT_FALSE(dio->rows[7].Text1->isVisibleTo(dio));  // DIN8
    EXPECT_EQ(errors->labels[1]->text(), "Encoder not connected");
    EXPECT_EQ(errors->labels[28]->text(), "Reserved");
}

// A window's frame with no icon of its own draws the toolkit's logo in its title bar. Every window
// shows its edition's icon: the standard edition's picture, or in the partner edition none (a
// picture with nothing in it), whether it was made at the start-up, first shown by its menu or
// first asked for later; dialogs and message boxes take it from the program.
TEST_F(Startup, EveryWindowShowsItsEditionsIconNeverTheToolkits) {
    const auto picture = [](const QIcon& icon) {
        return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto blank = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) != 0) return false;
        return true;
    };
    const QImage standard = picture(program_icon());
    ASSERT_FALSE(blank(standard));
    for (const bool partner : {false, true}) {
        if (partner) QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        ASSERT_TRUE(start());
        const auto expect_edition_icon = [&](const QIcon& icon, const std::string& what) {
            ASSERT_FALSE(icon.isNull()) << what << (partner ? ", partner" : ", standard");
            const QImage shown = picture(icon);
            if (partner)
                EXPECT_TRUE(blank(shown)) << what << ", partner";
            else
                EXPECT_TRUE(shown == standard) << what << ", standard";
        };
        expect_edition_icon(w->windowIcon(), "main window");
        expect_edition_icon(QApplication::windowIcon(), "the program's dialogs");
        w->menu_click("Real_time_error");
        for (int i = 0; i < w->all_forms.size(); ++i) {
            const FormRef& f = w->all_forms[i];
            expect_edition_icon(f.frame()->windowIcon(), f.name.toStdString());
        }
        w.reset();
    }
}

// A FIFO in place of a file the start-up reads neither blocks it nor counts as a file: the files
// the program cannot do without end it with a message that names the file, says why and that the
// program is about to quit, in the language the interface starts in; sys.ini gives its defaults
// and is named once, as soon as it is read, before the language is settled.
TEST_F(Startup, AFifoInPlaceOfAProgramFileIsNotWaitedFor) {
    const QString chinese_reason = QString::fromUtf8("不是普通文件");
    const QString english_reason = "is not a regular file";
    const QString chinese_quits = QString::fromUtf8("程序即将退出");
    const QString english_quits = "The program is about to quit";
    struct Case {
        const char* file;
        bool locale_2052;  // the interface starts in Chinese
        bool starts;
        QString reason;   // what the message says of the file beside its path
        QString quits;    // and that the program ends
        QString message;  // else the whole message
    } cases[] = {
        {"tavro.dat", true, false, chinese_reason, chinese_quits, {}},
        {"tavro.dat", false, false, english_reason, english_quits, {}},
        {"sys/VelocityLoop.ini", true, false, chinese_reason, chinese_quits, {}},
        {"sys/VelocityLoop.ini", false, false, english_reason, english_quits, {}},
        {"sys/DigitIOSettings.ini", true, false, {}, {}, "DigitIOSettings.ini is not right"},
        {"sys/sys.ini", true, true, english_reason, {}, {}},
    };
    for (const Case& c : cases) {
        locale_2052 = c.locale_2052;
        QTemporaryDir saved;
        const QString path = dir.filePath(c.file);
        QFile::rename(path, saved.filePath("kept"));
        ASSERT_TRUE(tavro::testing::make_bad_file(path, tavro::testing::BadFile::fifo, 0))
            << c.file;
        sink.messages.clear();
        cur_lang = 1;  // as a program starts
        EXPECT_EQ(start(), c.starts) << c.file;
        if (c.starts) {
            EXPECT_EQ(cur_lang, 0);
        }
        ASSERT_EQ(sink.messages.size(), 1u) << c.file;
        const QString& text = sink.messages[0].text;
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(text.contains(path) && text.contains(c.reason)) << text.toStdString();
            EXPECT_FALSE(text.contains("Missing", Qt::CaseInsensitive)) << text.toStdString();
            if (!c.quits.isEmpty()) {
                EXPECT_TRUE(text.contains(c.quits)) << text.toStdString();
            }
        } else {
            EXPECT_EQ(text, c.message);
        }
        w.reset();
        QFile::remove(path);
        QFile::rename(saved.filePath("kept"), path);
    }
}

TEST_F(Startup, TheDictionaryBrowserShowsTheSecondSearchHitInEitherEdition) {
    // The browser's load searches once and the language step again, each after the last hit,
    // with the empty search text that every row holds: the first search stops at the second
    // record, the second at the third.
    for (const bool partner : {false, true}) {
        if (partner) QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        ASSERT_TRUE(start());
        auto* od =
            dynamic_cast<ObjectDictionaryWindow*>(w->all_forms.find("ObjectDictionay")->window);
        ASSERT_NE(od, nullptr);
        ASSERT_GE(od_dictionary().od_count(), 3);
        EXPECT_EQ(od->MSHFlexGrid2->currentIndex().row(), 2) << partner;
        EXPECT_EQ(od->values[0]->text(), od_dictionary().browser_text(2, 0)) << partner;
        EXPECT_EQ(od->values[1]->text(), od_dictionary().browser_text(2, 1)) << partner;
        w.reset();
    }
}

TEST_F(Startup, TheLanguageFollowsTheSettingsAndTheSystem) {
    struct Case {
        bool locale_2052;
        bool font;
        const char* ini;
        std::uint8_t lang;
        bool chinese_entry;
    } cases[] = {
        {true, true, "[sys]\r\nlang=1\r\n", 1, true},
        {true, true, "[sys]\r\nlang=0\r\n", 0, true},
        {true, true, "", 0, true},
        {true, true, "[sys]\r\nlang=2\r\n", 0, true},
        {true, true, "[sys]\r\nlang=300\r\n", 0, true},
        {true, false, "[sys]\r\nlang=0\r\n", 1, false},
        {false, true, "[sys]\r\nlang=0\r\n", 0, true},
        {false, true, "[sys]\r\nlang=1\r\n", 1, true},
        {false, true, "", 1, true},
        {false, false, "[sys]\r\nlang=0\r\n", 1, false},
    };
    for (const auto& c : cases) {
        write_ini(c.ini);
        locale_2052 = c.locale_2052;
        cjk_font = c.font;
        ASSERT_TRUE(start());
        EXPECT_EQ(cur_lang, c.lang) << c.ini;
        EXPECT_EQ(w->menu("chinese")->isEnabled(), c.chinese_entry);
        EXPECT_EQ(w->menu(c.lang == 0 ? "chinese" : "English")->text().left(1), "*");
        EXPECT_EQ(w->Form1->Command1->text(), QString::fromUtf8(c.lang == 0 ? "打开" : "OPEN"));
        const auto* scope = dynamic_cast<ScopeWindow*>(w->all_forms.find("Scope")->window);
        ASSERT_NE(scope, nullptr);
        EXPECT_EQ(scope->Command6->text(), QString::fromUtf8(c.lang == 0 ? "开始" : "Start"));
        if (!c.chinese_entry) {
            // Without the font the Start button keeps its English caption in any language.
            w->switch_to_chinese();
            EXPECT_EQ(scope->Command6->text(), "Start");
        }
        w.reset();
    }
    // The start-up writes nothing: a forced English leaves the file as it was.
    EXPECT_EQ(get_private_profile_string("sys", "lang", "", 5, dir.filePath("sys/sys.ini")), "0");
}

TEST_F(Startup, SwitchingTheLanguageRemembersItOnlyWhenItChanges) {
    locale_2052 = true;
    write_ini("[sys]\r\nlang=1\r\n");
    ASSERT_TRUE(start());
    w->switch_to_english();
    EXPECT_EQ(get_private_profile_string("sys", "lang", "", 5, dir.filePath("sys/sys.ini")), "1");
    w->menu("chinese")->trigger();
    EXPECT_EQ(cur_lang, 0);
    EXPECT_EQ(get_private_profile_string("sys", "lang", "", 5, dir.filePath("sys/sys.ini")), "0");
    EXPECT_EQ(w->menu("file")->text(), QString::fromUtf8("文件&F"));
    EXPECT_EQ(w->page_window("Basic")->windowTitle(), QString::fromUtf8("基本操作"));
}

TEST_F(Startup, QuittingClosesEveryWindowAndThePortWithoutAsking) {
    ASSERT_TRUE(start());
    w->menu_click("Basic_Operation");
    w->menu_click("ModBusList");
    write_ini("[com]\r\ncomid=/dev/ttyS0\r\n");
    w->commx->trigger();
    ASSERT_TRUE(port->is_open());
    w->menu_click("quit1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(w->scheduler.timer_enabled());
    EXPECT_FALSE(w->all_forms.find("modbus")->window->isVisible());
    EXPECT_TRUE(sink.messages.empty());
}
