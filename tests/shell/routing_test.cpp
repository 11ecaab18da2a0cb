// Every menu entry and toolbar button: the window it shows and the polling state it leaves.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "platform/program_folder.h"
#include "setup/ui/imexport_window.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {
// Every test starts with the shell already running. The ASSERT inside SetUp stops the test at once
// if start() fails, so no test body runs against a missing window.
struct Routing : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(start());
    }
    // This is true only when all_forms knows the name and that form's frame is visible. An unknown
    // name gives false instead of dereferencing null.
    bool shown(const QString& name) {
        const FormRef* f = w->all_forms.find(name);
        return f && f->frame()->isVisible();
    }
};
}  // namespace

// Slots are not contiguous: 8, 20, 21 and 23 have no entry in this table, so a new row needs its
// real slot rather than the next number.
TEST_F(Routing, PageEntriesShowTheirPageAndPollIt) {
    struct Case {
        const char* entry;
        const char* window;
        int slot;
    } cases[] = {
        {"ANSPD", "AN_SPEED", 0},
        {"ANTorque", "AN_Torque", 1},
        {"reverse", "Auto_Reverse", 2},
        {"autotune", "AutoTuning", 3},
        {"Basic_Operation", "Basic", 4},
        {"CurLoop", "CLoop", 5},
        {"Driver_Configrations", "Driver_CFG", 6},
        {"driver_propertyx", "Driver_Property", 7},
        {"F002x", "F002", 9},
        {"F003x", "F003", 10},
        {"F004x", "F004", 11},
        {"F005x", "F005", 12},
        {"Homingx", "Homing", 13},
        {"Motor_Config", "Motor", 14},
        {"PDMode", "PD_MODE", 15},
        {"PosLoop", "PLoop", 16},
        {"Ptable", "Pos_Table", 17},
        {"Vtable", "Speed_Table", 18},
        {"SPDLoop", "VLoop", 19},
        {"ErrHistory1", "ErrorHistory", 22},
        {"TPDOx", "TPDOSet", 24},
        {"RPDOx", "RPDOSet", 25},
        {"Zeln_Other", "ZELNset", 26},
        {"RS485X", "RS485", 27},
    };
    // Before each trigger the state is moved away from what the entry should produce: background
    // owns the send half and the entry is 7. All three checks after the trigger can then pass only
    // if the page entry itself set them.
    for (const auto& c : cases) {
        w->state.hand_to_background();
        w->state.set_entry(7);
        w->menu(c.entry)->trigger();
        EXPECT_TRUE(shown(c.window)) << c.entry;
        // The entry's slot becomes the polled page; for example, "PosLoop" must leave poll_page at
        // 16.
        EXPECT_EQ(w->state.poll_page, c.slot) << c.entry;
        EXPECT_EQ(w->state.send_half_owner(), SendHalf::page_polling) << c.entry;
        EXPECT_EQ(w->state.entry(), 0) << c.entry;
    }
}

TEST_F(Routing, OtherEntriesShowTheirWindowWithoutChangingThePolledPage) {
    struct Case {
        const char* entry;
        const char* window;
    } cases[] = {
        {"Communication_Settings", "Form1"},
        {"Homing2x", "Homing2"},
        {"PosFlowx", "PosFlow"},
        {"Real_time_error", "Errors"},
        {"ODs", "ObjectDictionay"},
        {"ODs2", "ObjectDictionay"},
        {"Initandsave", "InitSave"},
        {"tunner", "ADVtunner"},
        {"Download_Tool", "Download"},
        {"import_export", "imexport"},
        {"aboutx", "About"},
        {"ModBusList", "modbus"},
        {"moremotors", "Motorcodes"},
    };
    // Basic_Operation sets poll_page to 4 and gives the send half to page polling. Each entry
    // below must leave both as they are.
    w->menu("Basic_Operation")->trigger();
    for (const auto& c : cases) {
        w->menu(c.entry)->trigger();
        EXPECT_TRUE(shown(c.window)) << c.entry;
        EXPECT_EQ(w->state.poll_page, 4) << c.entry;
        EXPECT_EQ(w->state.send_half_owner(), SendHalf::page_polling) << c.entry;
    }
    // Communication_Settings places Form1 at the area's top-left corner rather than centring it as
    // Real_time_error does.
    EXPECT_EQ(w->all_forms.find("Form1")->frame()->pos(), QPoint(0, 0));
}

// Each pass first restores page polling on slot 4, so each entry is tested alone. I/O and Scope
// take the send half for the background cycle and reset the entry, but the polled page stays 4.
TEST_F(Routing, IoAndScopeStopPagePolling) {
    for (const char* entry : {"IO_Port_settings", "Scopex"}) {
        w->menu("Basic_Operation")->trigger();
        w->menu(entry)->trigger();
        EXPECT_EQ(w->state.send_half_owner(), SendHalf::background_cycle) << entry;
        EXPECT_EQ(w->state.entry(), 0) << entry;
        EXPECT_EQ(w->state.poll_page, 4) << entry;
    }
    EXPECT_TRUE(shown("Scope"));
    EXPECT_TRUE(shown("DigitalIO"));
    // A minimised I/O window is only restored: page polling goes on.
    w->all_forms.find("DigitalIO")->frame()->showMinimized();
    w->menu("Basic_Operation")->trigger();
    w->menu("IO_Port_settings")->trigger();
    // Restoring a minimised DigitalIO does not repeat the hand-over that opening it did.
    EXPECT_EQ(w->state.send_half_owner(), SendHalf::page_polling);
    EXPECT_FALSE(w->all_forms.find("DigitalIO")->frame()->isMinimized());
}

// While a bulk read runs, a page entry still shows its window but does not move the polled page.
// The same entry with bulk_none then moves it to 16.
TEST_F(Routing, ABulkTransferKeepsThePolledPage) {
    w->menu("Basic_Operation")->trigger();
    w->state.bulk_mode = bulk_config_read;
    w->menu("PosLoop")->trigger();
    EXPECT_TRUE(shown("PLoop"));
    EXPECT_EQ(w->state.poll_page, 4);
    w->state.bulk_mode = bulk_none;
    w->menu("PosLoop")->trigger();
    EXPECT_EQ(w->state.poll_page, 16);
}

// The two entries differ: a minimised Basic is restored by its entry, while a minimised Motor
// stays minimised. Even so, Motor_Config still makes slot 14 the polled page.
TEST_F(Routing, RestoreAndKeepPlacements) {
    w->menu("Basic_Operation")->trigger();
    w->all_forms.find("Basic")->frame()->showMinimized();
    w->menu("Basic_Operation")->trigger();
    EXPECT_FALSE(w->all_forms.find("Basic")->frame()->isMinimized());
    w->menu("Motor_Config")->trigger();
    w->all_forms.find("Motor")->frame()->showMinimized();
    w->menu("Motor_Config")->trigger();
    EXPECT_TRUE(w->all_forms.find("Motor")->frame()->isMinimized());
    EXPECT_EQ(w->state.poll_page, 14);
}

// A frame larger than the area is clamped to the origin instead of getting a negative offset. A
// smaller one is centred with integer division; for example, an 800x600 viewport puts a 200x100
// frame at (300, 250).
TEST_F(Routing, CentredWindowsStayInsideTheArea) {
    QWidget* errors = w->all_forms.find("Errors")->frame();
    errors->resize(3000, 3000);
    w->menu("Real_time_error")->trigger();
    EXPECT_EQ(errors->pos(), QPoint(0, 0));
    errors->resize(200, 100);
    w->menu("Real_time_error")->trigger();
    const QSize area = w->mdi->viewport()->size();
    EXPECT_EQ(errors->pos(), QPoint((area.width() - 200) / 2, (area.height() - 100) / 2));
}

TEST_F(Routing, ToolbarButtons) {
    w->tool("exportx")->trigger();
    EXPECT_TRUE(shown("imexport"));
    // dynamic_cast returns null if the form's window is not an ImexportWindow, and the ASSERT
    // stops before the tab checks dereference it.
    auto* imexport = dynamic_cast<ImexportWindow*>(w->all_forms.find("imexport")->window);
    ASSERT_NE(imexport, nullptr);
    // Export opens the transfer window on tab 1 and import switches it to tab 0, with no second
    // window.
    EXPECT_EQ(imexport->SSTab1->currentIndex(), 1);
    w->tool("importx")->trigger();
    EXPECT_EQ(imexport->SSTab1->currentIndex(), 0);
    w->tool("Errorx")->trigger();
    EXPECT_TRUE(shown("Errors"));
    w->tool("IOx")->trigger();
    EXPECT_TRUE(shown("DigitalIO"));
    w->tool("scopex")->trigger();
    EXPECT_TRUE(shown("Scope"));
    auto* od = dynamic_cast<ObjectDictionaryWindow*>(w->all_forms.find("ObjectDictionay")->window);
    ASSERT_NE(od, nullptr);
    // The reason is set through browser() and read back through show_reason(). The ODs entry must
    // reset it to 0.
    od->browser().show_reason = 1;
    w->menu("ODs")->trigger();
    EXPECT_EQ(od->show_reason(), 0);
    w->tool("newx")->trigger();  // File/New hides every window
    for (int i = 0; i < w->all_forms.size(); ++i)
        EXPECT_FALSE(w->all_forms[i].frame()->isVisible()) << w->all_forms[i].name.toStdString();
}

// Each frame is first shown and then put into the state named by the case. After its entry or
// button it must be visible and in the normal state.
TEST_F(Routing, CentredEntriesRestoreAMinimisedOrMaximisedWindowFirst) {
    struct Case {
        const char* entry;  // empty: the toolbar's error button
        const char* window;
        bool maximise;
    } cases[] = {
        {"Real_time_error", "Errors", false},
        {"PosFlowx", "PosFlow", true},
        {"Homing2x", "Homing2", false},
        {"", "Errors", true},
    };
    for (const auto& c : cases) {
        QWidget* frame = w->all_forms.find(c.window)->frame();
        frame->show();
        c.maximise ? frame->showMaximized() : frame->showMinimized();
        // `*c.entry` is false only for the empty string, which selects the toolbar path.
        if (*c.entry)
            w->menu(c.entry)->trigger();
        else
            w->tool("Errorx")->trigger();
        EXPECT_TRUE(frame->isVisible()) << c.window;
        EXPECT_FALSE(frame->isMinimized() || frame->isMaximized()) << c.window;
    }
}

TEST_F(Routing, ArrangeIconsLinesUpTheMinimisedWindowsAndShowsNoClosedOne) {
    QMdiSubWindow* basic = w->all_forms.find("Basic")->sub;
    QMdiSubWindow* cloop = w->all_forms.find("CLoop")->sub;
    QMdiSubWindow* vloop = w->all_forms.find("VLoop")->sub;
    w->menu("Basic_Operation")->trigger();
    w->menu("CurLoop")->trigger();
    w->menu("SPDLoop")->trigger();
    basic->showMinimized();
    cloop->showMinimized();
    vloop->showMinimized();
    vloop->close();  // the user closes it: only hidden, and it stays so
    basic->move(300, 40);
    cloop->move(310, 60);
    // Arranging lines up only the minimised, visible windows. vloop was closed, so it must stay
    // hidden and take no place in the row.
    w->tool("icoarrange")->trigger();
    EXPECT_FALSE(vloop->isVisible());
    EXPECT_TRUE(basic->isMinimized() && cloop->isMinimized());
    const int bottom = w->mdi->viewport()->height();
    // QRect::bottom() is inclusive: a rect at y=500 with height 30 has bottom 529. Adding 1 gives
    // the edge that should meet the viewport height.
    for (QMdiSubWindow* s : {basic, cloop}) EXPECT_EQ(s->geometry().bottom() + 1, bottom);
    EXPECT_FALSE(basic->geometry().intersects(cloop->geometry()));
    // Starting from x=300 and x=310, arranging moves the row so its leftmost icon is at x=0.
    EXPECT_EQ(std::min(basic->x(), cloop->x()), 0);
}

// Help / ErrorCode hands sys/Errors.xls to the system's program for it; a missing sheet, or one
// that no program could open, is told, naming the file.
TEST_F(Routing, ErrorCodeOpensTheSheetOrSaysWhyNot) {
    // The sheet is removed first so the first click finds no file.
    const QString sheet = sys_folder() + "/Errors.xls";
    QFile::remove(sheet);
    QStringList opened;
    bool opens = false;
    // The program that opens the document is replaced: each call is recorded and returns `opens`.
    // The test therefore controls success and nothing is launched.
    w->open_document = [&](const QString& path) {
        opened << path;
        return opens;
    };
    // Missing sheet: exactly one message naming the path, and the opener is never called.
    w->menu_click("errorcode");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(sheet));
    EXPECT_TRUE(opened.isEmpty());

    QFile f(sheet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet");
    f.close();
    // The sheet exists but cannot be opened. This gives a second message that still names the
    // path, worded differently from the missing-file one, after exactly one call to the opener.
    w->menu_click("errorcode");
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[1].text.contains(sheet));
    EXPECT_NE(sink.messages[1].text, sink.messages[0].text);
    EXPECT_EQ(opened, QStringList{sheet});

    opens = true;
    // A successful open adds no message.
    w->menu_click("errorcode");
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(opened, (QStringList{sheet, sheet}));
    // The sheet is removed again so a later test does not find it already there.
    QFile::remove(sheet);
}
