// The workspace table against the window lists written out here on their own, the routes of the
// menu entries, where a shown window is placed, a window its factory cannot make (missing where
// it is asked for, made when it can be, no other window's meindex shifted) and the start-up plan,
// all without a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/ini_file.h"
#include "shell/all_forms.h"
#include "shell/menu_table.h"
#include "shell/startup_plan.h"
#include "shell/window_placement.h"
#include "shell/workspace_table.h"

using namespace tavro;

static void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

const char* const all_forms_names[] = {"AN_SPEED",
                                       "AN_Torque",
                                       "Auto_Reverse",
                                       "AutoTuning",
                                       "Basic",
                                       "CLoop",
                                       "DigitalIO",
                                       "Download",
                                       "Errors",
                                       "Driver_CFG",
                                       "Driver_Property",
                                       "F000",
                                       "F002",
                                       "F003",
                                       "F004",
                                       "F005",
                                       "Form1",
                                       "Homing",
                                       "InitSave",
                                       "Motor",
                                       "ObjectDictionay",
                                       "PD_MODE",
                                       "PLoop",
                                       "Pos_Table",
                                       "Speed_Table",
                                       "VLoop",
                                       "Scope",
                                       "imexport",
                                       "PosFlow",
                                       "Homing2",
                                       "About",
                                       "ErrorHistory",
                                       "TPDOSet",
                                       "RPDOSet",
                                       "ZELNset",
                                       "RS485",
                                       "ADVtunner",
                                       "EASY1",
                                       "Motorcodes",
                                       "modbus"};

const char* const grid_forms_names[] = {"AN_SPEED", "AN_Torque", "Auto_Reverse", "AutoTuning",
                                        "Basic",    "CLoop",     "Driver_CFG",   "Driver_Property",
                                        "F000",     "F002",      "F003",         "F004",
                                        "F005",     "Homing",    "Motor",        "PD_MODE",
                                        "PLoop",    "Pos_Table", "Speed_Table",  "VLoop",
                                        "Homing2",  "PosFlow",   "ErrorHistory", "ObjectDictionay",
                                        "TPDOSet",  "RPDOSet",   "ZELNset",      "RS485",
                                        "Download"};

}  // namespace

TEST(Workspace, TheTableHoldsTheFortyWindowsAndTheTwentyNineSlots) {
    // The forty windows keep their meindex and the twenty-nine polled ones their slots; a window
    // added later comes after them (its row, and its slot, appended).
    const auto& table = workspace_table();
    ASSERT_GE(table.size(), std::size(all_forms_names));
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < std::size(all_forms_names)) {
            EXPECT_STREQ(table[i].name, all_forms_names[i]);
        }
        EXPECT_EQ(table[i].meindex, static_cast<int>(i));
        EXPECT_NE(table[i].factory, nullptr) << table[i].name;
    }
    // The window of each slot, as the start-up fills grid_forms from the rows.
    std::map<int, const WindowRow*> in_slot;
    int filled = 0;
    for (const WindowRow& r : table) {
        if (r.poll_slot < 0) continue;
        ++filled;
        EXPECT_TRUE(in_slot.emplace(r.poll_slot, &r).second) << r.name << " shares a slot";
    }
    ASSERT_GE(filled, 29);
    for (int slot = 0; slot < filled; ++slot) {
        const auto r = in_slot.find(slot);
        ASSERT_NE(r, in_slot.end()) << slot;
        if (slot < 29) {
            EXPECT_STREQ(r->second->name, grid_forms_names[slot]);
        }
    }
    for (std::size_t i = 0; i < std::size(all_forms_names); ++i)
        if (table[i].poll_slot >= 29) ADD_FAILURE() << table[i].name << " took a later slot";
    EXPECT_EQ(in_slot.count(filled), 0u);
    // Windows that are no pollable page.
    for (const char* n : {"DigitalIO", "Errors", "Form1", "InitSave", "Scope", "imexport", "About",
                          "ADVtunner", "EASY1", "Motorcodes", "modbus"})
        EXPECT_EQ(workspace_row(n)->poll_slot, -1) << n;
}

TEST(Workspace, FontsFramesAndTheWindowsHiddenOnReturn) {
    const std::set<std::string> compact = {"PosFlow", "ObjectDictionay", "ADVtunner",
                                           "Errors",  "DigitalIO",       "Homing2",
                                           "RS485",   "Scope",           "About"};
    for (const WindowRow& r : workspace_table()) {
        EXPECT_EQ(r.font == FontClass::compact, compact.count(r.name) == 1) << r.name;
        const bool top_level =
            std::string(r.name) == "modbus" || std::string(r.name) == "Motorcodes";
        EXPECT_EQ(r.frame == FrameKind::top_level, top_level) << r.name;
        EXPECT_EQ(r.hidden_on_return, std::string(r.name) == "Scope") << r.name;
    }
    for (const char* n :
         {"TPDOSet", "RPDOSet", "RS485", "Scope", "ErrorHistory", "Download", "InitSave"})
        EXPECT_EQ(workspace_row(n)->frame, FrameKind::child_fixed) << n;
    for (const char* n : {"DigitalIO", "Errors", "Homing2", "PosFlow"})
        EXPECT_EQ(workspace_row(n)->frame, FrameKind::child_min) << n;
}

TEST(Workspace, EachEntryRoutesToItsWindowPlacementAndPolling) {
    struct Case {
        const char* entry;
        const char* window;
        Placement placement;
        PollEffect effect;
        int slot;
        PreStep pre;
    } cases[] = {
        {"Homingx", "Homing", Placement::restore, PollEffect::select_slot, 13, PreStep::none},
        {"PosLoop", "PLoop", Placement::restore, PollEffect::select_slot, 16, PreStep::none},
        {"Motor_Config", "Motor", Placement::keep, PollEffect::select_slot, 14, PreStep::none},
        {"TPDOx", "TPDOSet", Placement::keep, PollEffect::select_slot, 24, PreStep::none},
        {"ErrHistory1", "ErrorHistory", Placement::restore, PollEffect::select_slot, 22,
         PreStep::none},
        {"IO_Port_settings", "DigitalIO", Placement::centred, PollEffect::stop_polling, -1,
         PreStep::none},
        {"scopex", "Scope", Placement::centred, PollEffect::stop_polling, -1, PreStep::none},
        {"Errorx", "Errors", Placement::centred, PollEffect::none, -1, PreStep::none},
        {"ODs2", "ObjectDictionay", Placement::origin, PollEffect::none, -1, PreStep::browse},
        {"Initandsave", "InitSave", Placement::top_right, PollEffect::none, -1, PreStep::none},
        {"Communication_Settings", "Form1", Placement::origin, PollEffect::none, -1, PreStep::none},
        {"importx", "imexport", Placement::keep, PollEffect::none, -1, PreStep::tab_write},
        {"exportx", "imexport", Placement::keep, PollEffect::none, -1, PreStep::tab_read},
        {"moremotors", "Motorcodes", Placement::keep, PollEffect::none, -1, PreStep::none},
    };
    for (const auto& c : cases) {
        const auto r = route(c.entry);
        ASSERT_TRUE(r) << c.entry;
        EXPECT_STREQ(r->window->name, c.window) << c.entry;
        EXPECT_EQ(r->placement, c.placement) << c.entry;
        EXPECT_EQ(r->effect, c.effect) << c.entry;
        EXPECT_EQ(r->slot, c.slot) << c.entry;
        EXPECT_EQ(r->pre, c.pre) << c.entry;
    }
    for (const char* other : {"new1", "quit1", "errorcode", "F000x", "chinese", "icoarrange", ""})
        EXPECT_FALSE(route(other)) << other;
}

// The placements of the table where they fall inside the workspace; where they would cut the
// window it goes left, then up, as far as needed and no further. A window the user placed keeps
// its place.
TEST(Workspace, AWindowIsPlacedWholeInsideTheWorkspaceWhereItFits) {
    const QSize area(1920, 1022);
    struct Case {
        Placement placement;
        QRect window;
        bool first_show;
        QPoint at;
    } cases[] = {
        // Where the workspace first put them, before they took their own size.
        {Placement::restore, {1184, 0, 864, 532}, true, {1056, 0}},
        {Placement::keep, {0, 600, 809, 480}, true, {0, 542}},
        {Placement::keep, {1800, 900, 300, 200}, true, {1620, 822}},
        {Placement::keep, {300, 200, 400, 300}, true, {300, 200}},
        // Taller than the workspace: only moved along the width.
        {Placement::restore, {1700, 100, 300, 1100}, true, {1620, 100}},
        // The user's own place.
        {Placement::keep, {1184, 0, 864, 532}, false, {1184, 0}},
        {Placement::restore, {1800, 900, 300, 200}, false, {1800, 900}},
        // The places the table's placements compute.
        {Placement::origin, {500, 500, 320, 150}, false, {0, 0}},
        {Placement::centred, {0, 0, 200, 100}, false, {860, 461}},
        {Placement::centred, {700, 700, 3000, 3000}, false, {0, 0}},
        {Placement::centred, {700, 700, 1000, 3000}, true, {460, 0}},
        {Placement::top_right, {0, 300, 187, 208}, false, {1713, 0}},
        // The gap at the right would cut it at the left.
        {Placement::top_right, {0, 0, 1910, 208}, false, {0, 0}},
        // Wider than the workspace: as the placement puts it.
        {Placement::top_right, {0, 0, 2000, 208}, true, {-100, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_place(c.placement, c.window, area, c.first_show), c.at)
            << static_cast<int>(c.placement) << " " << c.window.x() << "," << c.window.y() << " "
            << c.window.width() << "x" << c.window.height() << (c.first_show ? " first" : "");
    // Init Save Reboot at the top right, grown by its English captions.
    EXPECT_EQ(moved_inside({1757, 0, 165, 208}, area), QPoint(1755, 0));
    EXPECT_EQ(moved_inside({-30, -5, 100, 100}, area), QPoint(0, 0));
}

// A top-level window opens at the workspace's top left, on the screen where it fits across, and
// never higher than the workspace's top, where the menus end.
TEST(Workspace, ATopLevelWindowOpensOverTheWorkspaceOnTheScreen) {
    const QRect screen(0, 0, 1920, 1040);
    const struct {
        QSize frame;
        QPoint workspace_at;
        QPoint at;
    } cases[] = {
        {{540, 490}, {300, 120}, {300, 120}},
        // Cut at the right: moved left.
        {{900, 460}, {1400, 120}, {1020, 120}},
        // Cut at the bottom: it stays below the menus.
        {{540, 490}, {300, 800}, {300, 800}},
        // The main window above the screen's top: onto the screen.
        {{540, 490}, {-50, -30}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(top_level_place(c.frame, c.workspace_at, screen), c.at)
            << c.frame.width() << "x" << c.frame.height() << " at " << c.workspace_at.x() << ","
            << c.workspace_at.y();
}

TEST(Workspace, EveryMenuEntryAndButtonIsAWindowOrACommandAndEveryWindowEntryExists) {
    // The entries that run a command, and those with no action at all; every other entry
    // without sub-entries, and every other toolbar button, shows a window.
    const std::set<std::string> commands = {"adding",
                                            "deling",
                                            "helping",
                                            "copyline",
                                            "pasteline",
                                            "new1",
                                            "open1",
                                            "save1",
                                            "quit1",
                                            "chinese",
                                            "English",
                                            "errorcode",
                                            "Communication_Channel",
                                            "F000x",
                                            "showminx",
                                            "fastset",
                                            "newx",
                                            "openx",
                                            "savex",
                                            "commx",
                                            "icoarrange"};
    std::set<std::string> names;
    const auto menus = menu_entries();
    for (const MenuEntry& e : menus) {
        names.insert(e.name);
        const bool has_entries = std::any_of(menus.begin(), menus.end(), [&](const MenuEntry& c) {
            return c.parent && std::string(c.parent) == e.name;
        });
        if (!has_entries) {  // a sub-menu shows no window of its own
            EXPECT_NE(route(e.name).has_value(), commands.count(e.name) == 1) << e.name;
        }
    }
    for (const ToolButtonEntry& t : toolbar_entries()) {
        names.insert(t.key);
        EXPECT_NE(route(t.key).has_value(), commands.count(t.key) == 1) << t.key;
    }
    // A window's entries are entries of the menu tree or toolbar buttons, none of them hidden.
    for (const WindowRow& r : workspace_table())
        for (const EntryOfWindow& e : r.entries) {
            if (!e.entry) continue;
            EXPECT_EQ(names.count(e.entry), 1u) << r.name << " " << e.entry;
            for (const MenuEntry& m : menus) {
                if (std::string(m.name) == e.entry) {
                    EXPECT_FALSE(m.hidden) << e.entry;
                }
            }
        }
}

TEST(Workspace, ThePartnerEditionLeavesOutTheWindowsOfItsHiddenEntries) {
    // reverse, tunner, Zeln with TPDOx, RPDOx and Zeln_Other, RS485X and Ptable.
    const std::set<std::string> left_out = {"Auto_Reverse", "ADVtunner", "TPDOSet",  "RPDOSet",
                                            "ZELNset",      "RS485",     "Pos_Table"};
    for (const WindowRow& r : workspace_table())
        EXPECT_EQ(r.partner_hidden, left_out.count(r.name) == 1) << r.name;
}

namespace {
struct CountingWindow : WorkspaceWindow {
    QWidget w;
    int index = -1;
    QWidget* widget() override { return &w; }
    std::uint8_t meindex() const override { return static_cast<std::uint8_t>(index); }
    void set_meindex(std::uint8_t i) override { index = i; }
    bool must_fresh() const override { return false; }
    void set_must_fresh(bool) override {}
    void change_my_language() override {}
    QString lang_tag() const override { return {}; }
    void set_lang_tag(const QString&) override {}
};
}  // namespace

TEST(Workspace, AWindowThatCannotBeMadeIsMissingWhenAskedForAndShiftsNoMeindex) {
    std::vector<std::unique_ptr<CountingWindow>> windows;
    for (std::size_t i = 0; i < workspace_table().size(); ++i)
        windows.push_back(std::make_unique<CountingWindow>());
    // The oscilloscope's factory cannot make it, until it can.
    bool scope_made = false;
    QStringList missing;
    AllForms forms;
    forms.plan(
        workspace_table(),
        [&](const WindowRow& r) -> FormRef {
            if (std::string(r.name) == "Scope" && !scope_made) {
                missing << r.name;
                return {};
            }
            CountingWindow* w = windows[static_cast<std::size_t>(r.meindex)].get();
            return {{}, nullptr, w, &w->w, nullptr};
        },
        nullptr);
    EXPECT_EQ(forms.find("Scope"), nullptr);
    EXPECT_EQ(missing, QStringList{"Scope"});
    EXPECT_FALSE(forms[26].made());  // its entry holds no window
    EXPECT_EQ(windows[26]->index, -1);
    EXPECT_EQ(windows[27]->index, -1);  // imexport was told no meindex of another window

    scope_made = true;
    ASSERT_EQ(forms.size(), static_cast<int>(workspace_table().size()));
    ASSERT_NE(forms.find("imexport"), nullptr);
    EXPECT_EQ(windows[27]->index, 27);
    EXPECT_EQ(forms.find("PLoop")->contract->meindex(), 22);
    ASSERT_NE(forms.find("Scope"), nullptr);
    EXPECT_EQ(windows[26]->index, 26);
}

TEST(StartupPlan, LanguageTickEditionAndFiles) {
    struct Case {
        bool locale_2052;
        bool font;
        const char* lang;
        std::uint8_t expect_lang;
        bool chinese_entry;
    } cases[] = {
        {true, true, "1", 1, true},
        {true, true, "0", 0, true},
        {true, true, "", 0, true},
        {true, true, "2", 0, true},
        // With a font that shows Chinese the saved choice holds whatever the locale; with none
        // saved the locale decides.
        {false, true, "0", 0, true},
        {false, true, "2", 0, true},
        {false, true, "1", 1, true},
        {false, true, "", 1, true},
        // Without one the interface starts readable, in English, on any locale.
        {true, false, "0", 1, false},
        {false, false, "0", 1, false},
    };
    for (const auto& c : cases) {
        StartupFacts f;
        f.lang_text = c.lang;
        f.locale_2052 = c.locale_2052;
        f.chinese_font = c.font;
        const StartupPlan p = plan_startup(f);
        EXPECT_EQ(p.lang, c.expect_lang) << c.lang << c.locale_2052 << c.font;
        EXPECT_EQ(p.chinese_entry_enabled, c.chinese_entry);
        EXPECT_EQ(p.english_only, !c.chinese_entry);
    }
    StartupFacts f;
    f.program_folder = "/opt/tavro";
    for (const auto& [text, tick] : std::vector<std::pair<const char*, int>>{
             {"", 3}, {"10", 10}, {"255", 255}, {"300", 3}, {"abc", 3}}) {
        f.systick_text = text;
        EXPECT_EQ(plan_startup(f).sys_tick, tick) << text;
    }
    EXPECT_FALSE(plan_startup(f).partner);
    EXPECT_EQ(plan_startup(f).database, "/opt/tavro/tavro.dat");
    f.servo_dat = true;
    const StartupPlan p = plan_startup(f);
    EXPECT_TRUE(p.partner);
    EXPECT_EQ(p.database, "/opt/tavro/Servo.dat");
    ASSERT_EQ(p.key_files.size(), 39);
    EXPECT_EQ(p.key_files.front(), "/opt/tavro/sys/BasicOperate.ini");
    EXPECT_EQ(p.key_files[21], "/opt/tavro/sys/TPDO1.ini");
    EXPECT_EQ(p.key_files.back(), "/opt/tavro/sys/download.ini");
}

TEST(StartupPlan, FactsComeFromTheSettingsFileAndTheProgramFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sys");
    write_private_profile_string("sys", "lang", "1", dir.filePath("sys/sys.ini"));
    write_private_profile_string("tick", "systick", "7", dir.filePath("sys/sys.ini"));
    QFile servo(dir.filePath("Servo.dat"));
    ASSERT_TRUE(servo.open(QIODevice::WriteOnly));
    servo.close();
    const StartupPlan p = plan_startup(gather_startup_facts(dir.path(), true, true));
    EXPECT_EQ(p.lang, 1);
    EXPECT_EQ(p.sys_tick, 7);
    EXPECT_TRUE(p.partner);
}
