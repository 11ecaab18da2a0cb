/*
 * Holds the workspace table, one constant row per window, and looks rows up for the rest of the
 * program. Each row ties a window's name and meindex to its poll slot, language tags, frame kind,
 * font, placement, polling effect and factory, and to the menu entries or toolbar keys that open
 * it. Compile-time checks under the table enforce its rules: meindex equals position, names and
 * entries are unique, only windows with a slot select one, and the polled windows fill the slots
 * from 0 up without a gap. route turns a clicked entry into the Route that MDIForm1::carry_out
 * follows, and workspace_row finds a row by window name.
 */
#include "shell/workspace_table.h"

#include <iterator>
#include <string_view>

#include "shell/window_factories.h"

namespace tavro {
namespace {

using F = FrameKind;
using P = Placement;
// Short names for the font, placement and polling columns, so that each row of the table fits on
// one line.
constexpr FontClass main_font = FontClass::main;
constexpr FontClass compact = FontClass::compact;

// select, none and stop name the three polling effects a row can have when its window is shown.
constexpr PollEffect select = PollEffect::select_slot;
constexpr PollEffect none = PollEffect::none;
constexpr PollEffect stop = PollEffect::stop_polling;

// clang-format off
constexpr WindowRow rows[] = {
//  name               meindex slot LangTag                                      partner LangTag                         frame         font       placement    polling hidden  partner  factory             entries
    {"AN_SPEED",        0,  0, "模拟速度模式/Analog Speed Mode",             "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"ANSPD"}}},
    {"AN_Torque",       1,  1, "模拟力矩模式/Analog Torque Mode",            "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"ANTorque"}}},
    {"Auto_Reverse",    2,  2, "自动翻转/Auto Reverse",                      "",                                    F::child,       main_font, P::restore,   select, false,  true,    make_page_window, {{"reverse"}}},
    {"AutoTuning",      3,  3, "自整定/AutoTuning",                          "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"autotune"}}},
    {"Basic",           4,  4, "基本操作/Basic Operation",                   "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"Basic_Operation"}}},
    {"CLoop",           5,  5, "电流环/Current Loop",                        "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"CurLoop"}}},
    {"DigitalIO",       6, -1, "数字IO设置/Digital IO Functions",            "",                                    F::child_min,   compact,   P::centred,   stop,   false,  false,   make_digital_io, {{"IO_Port_settings"}, {"IOx"}}},
    {"Download",        7, 28, "固件下载/Load Firmware",                     "",                                    F::child_fixed, main_font, P::keep,      none,   false,  false,   make_download_window, {{"Download_Tool"}}},
    {"Errors",          8, -1, "故障显示/Error Display",                     "",                                    F::child_min,   compact,   P::centred,   none,   false,  false,   make_errors, {{"Real_time_error"}, {"Errorx"}}},
    {"Driver_CFG",      9,  6, "驱动器配置/Driver Configration",             "驱动器配置/Controller Configration",  F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"Driver_Configrations"}}},
    {"Driver_Property",10,  7, "驱动器属性/Driver Property",                 "驱动器属性/Controller Property",      F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"driver_propertyx"}}},
    {"F000",           11,  8, "",                                           "",                                    F::child,       main_font, P::restore,   none,   false,  false,   make_page_window, {}},
    {"F002",           12,  9, "控制命令相关设置(F002)/Control Loop Setting(F002)", "",                             F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"F002x"}}},
    {"F003",           13, 10, "IO与工作模式设置(F003)/DI DO & Operation Mode Setting(F003)", "",                   F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"F003x"}}},
    {"F004",           14, 11, "电机设置(F004)/Motor Setting(F004)",          "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"F004x"}}},
    {"F005",           15, 12, "控制器设置(F005)/Controller Setting(F005)",   "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"F005x"}}},
    {"Form1",          16, -1, "通信设置/Communication Settings",            "",                                    F::child_fixed, main_font, P::origin,    none,   false,  false,   make_form1, {{"Communication_Settings"}}},
    {"Homing",         17, 13, "原点模式设置/Homing Mode",                   "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"Homingx"}}},
    {"InitSave",       18, -1, "初始化 保存 重启/Init Save Reboot",          "",                                    F::child_fixed, main_font, P::top_right, none,   false,  false,   make_init_save_window, {{"Initandsave"}}},
    {"Motor",          19, 14, "电机配置/Motor Settings",                    "",                                    F::child,       main_font, P::keep,      select, false,  false,   make_page_window, {{"Motor_Config"}}},
    {"ObjectDictionay",20, 23, "对象字典/Object Dictionary",                 "",                                    F::child_fixed, compact,   P::origin,    none,   false,  false,   make_object_dictionary, {{"ODs", PreStep::browse}, {"ODs2", PreStep::browse}}},
    {"PD_MODE",        21, 15, "脉冲模式/Pulse Mode",                        "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"PDMode"}}},
    {"PLoop",          22, 16, "位置环/Position Loop",                       "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"PosLoop"}}},
    {"Pos_Table",      23, 17, "DIN位置模式/DIN Position Mode",              "",                                    F::child,       main_font, P::restore,   select, false,  true,    make_page_window, {{"Ptable"}}},
    {"Speed_Table",    24, 18, "DIN速度模式/DIN Velocity Mode",              "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"Vtable"}}},
    {"VLoop",          25, 19, "速度环/Velocity Loop",                       "",                                    F::child,       main_font, P::restore,   select, false,  false,   make_page_window, {{"SPDLoop"}}},
    {"Scope",          26, -1, "示波器/Scope",                               "",                                    F::child_fixed, compact,   P::centred,   stop,   true,   false,   make_scope_window, {{"Scopex"}, {"scopex"}}},
    {"imexport",       27, -1, "读写驱动器配置/Transfer Settings",           "",                                    F::child_fixed, main_font, P::keep,      none,   false,  false,   make_imexport_window, {{"import_export"}, {"importx", PreStep::tab_write}, {"exportx", PreStep::tab_read}}},
    {"PosFlow",        28, 21, "位置表模式/Position Table Mode\\\\",         "",                                    F::child_min,   compact,   P::centred,   none,   false,  false,   make_pos_flow, {{"PosFlowx"}}},
    {"Homing2",        29, 20, "原点定义/Homing Definition\\\\",             "",                                    F::child_min,   compact,   P::centred,   none,   false,  false,   make_homing2_window, {{"Homing2x"}}},
    {"About",          30, -1, "关于/About",                                 "",                                    F::child_fixed, compact,   P::keep,      none,   false,  false,   make_about, {{"aboutx"}}},
    {"ErrorHistory",   31, 22, "历史故障/Error History",                     "",                                    F::child_fixed, main_font, P::restore,   select, false,  false,   make_error_history, {{"ErrHistory1"}}},
    {"TPDOSet",        32, 24, "",                                           "",                                    F::child_fixed, main_font, P::keep,      select, false,  true,    make_page_window, {{"TPDOx"}}},
    {"RPDOSet",        33, 25, "",                                           "",                                    F::child_fixed, main_font, P::keep,      select, false,  true,    make_page_window, {{"RPDOx"}}},
    {"ZELNset",        34, 26, "",                                           "",                                    F::child,       main_font, P::restore,   select, false,  true,    make_page_window, {{"Zeln_Other"}}},
    {"RS485",          35, 27, "RS485配置/RS485 Set\\\\",                    "",                                    F::child_fixed, compact,   P::keep,      select, false,  true,    make_rs485_window, {{"RS485X"}}},
    {"ADVtunner",      36, -1, "整定器/Advanced Tuner",                      "",                                    F::child_min,   compact,   P::keep,      none,   false,  true,    make_tuner_window, {{"tunner"}}},
    {"EASY1",          37, -1, "",                                           "",                                    F::child_fixed, main_font, P::keep,      none,   false,  false,   make_easy1, {}},
    {"Motorcodes",     38, -1, "更多电机/More Motors",                       "",                                    F::top_level,   main_font, P::keep,      none,   false,  false,   make_motorcodes, {{"moremotors"}}},
    {"modbus",         39, -1, "ModBus列表/ModBus List",                     "",                                    F::top_level,   main_font, P::keep,      none,   false,  false,   make_modbus, {{"ModBusList"}}},
};
// clang-format on

// The rest of the program relies on these; a row that breaks one does not compile.
constexpr bool meindex_is_position() {
    // Row i must have meindex i: the Download row at position 7 has meindex 7, so a meindex and a
    // position in the table are the same number.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].meindex != static_cast<int>(i)) return false;
    return true;
}
static_assert(meindex_is_position(), "a window's meindex is its row's position");
// The table has 40 rows, meindex 0 to 39, well inside this bound, which keeps every meindex in 0
// to 255.
static_assert(std::size(rows) <= 256, "meindex is one byte");

constexpr bool each_name_once() {
    // Each pair is compared once, i before j; the comparison is exact and case-sensitive.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        for (std::size_t j = i + 1; j < std::size(rows); ++j)
            if (std::string_view(rows[i].name) == rows[j].name) return false;
    return true;
}
static_assert(each_name_once(), "a window name is one window");

// Counts the rows with a poll slot; this count is the number of slots that must be filled.
constexpr int polled_windows() {
    int n = 0;
    // A slot of -1 marks a window with no poll slot; 29 rows have one here, taking slots 0 to 28.
    for (const WindowRow& r : rows) n += r.poll_slot >= 0;
    return n;
}
// How many rows claim the given slot; each slot below the count must be claimed exactly once.
constexpr int windows_in_slot(int slot) {
    int n = 0;
    for (const WindowRow& r : rows) n += r.poll_slot == slot;
    return n;
}
// Poll slots are counted, not listed: grid_forms is as long as the highest slot filled, so the
// polled windows must take the slots from 0 up without a gap.
constexpr bool each_slot_filled_once() {
    // Checking only the slots below the count is enough. With 29 polled windows, one window in
    // slot 40 would leave some slot in 0 to 28 empty, and two in one slot would leave another
    // empty, and either fails here. Download holds slot 28 although it sits at position 7, so slot
    // and meindex need not agree.
    for (int slot = 0; slot < polled_windows(); ++slot)
        if (windows_in_slot(slot) != 1) return false;
    return true;
}
static_assert(each_slot_filled_once(),
              "the polled windows take the poll slots 0, 1, 2 ... one each, without a gap");
// Every slot lies below the count, so this also keeps each slot number within one byte.
static_assert(polled_windows() <= 256, "poll_page is one byte");

constexpr bool each_entry_shows_one_window() {
    std::size_t seen = 0;
    for (const WindowRow& r : rows)
        for (const EntryOfWindow& e : r.entries) {
            // Null places in a row's entries are unused and skipped. F000 and EASY1 have no
            // entries at all, so no menu entry or button routes to them.
            if (!e.entry) continue;
            for (const WindowRow& other : rows)
                for (const EntryOfWindow& o : other.entries)
                    if (o.entry && std::string_view(o.entry) == e.entry) ++seen;
        }
    std::size_t entries = 0;
    // The number of non-null entries in all rows, which the count above must equal.
    for (const WindowRow& r : rows)
        for (const EntryOfWindow& e : r.entries) entries += e.entry != nullptr;
    return seen == entries;
}
static_assert(each_entry_shows_one_window(), "a menu entry or button shows one window");

constexpr bool only_polled_windows_select_their_slot() {
    for (const WindowRow& r : rows)
        if (r.polling == PollEffect::select_slot && r.poll_slot < 0) return false;
    return true;
}
static_assert(only_polled_windows_select_their_slot(), "a window without a slot selects none");

}  // namespace

// All rows in meindex order, for code that walks every window.
std::span<const WindowRow> workspace_table() {
    return rows;
}

const WindowRow* workspace_row(const QString& name) {
    // A linear, exact and case-sensitive search; an unknown name gives null.
    for (const WindowRow& r : rows)
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

std::optional<Route> route(const QString& entry) {
    for (const WindowRow& w : rows)
        for (const EntryOfWindow& e : w.entries) {
            // Entries are matched exactly. The first row holding the entry wins, and the checks
            // above allow only one such row.
            if (!e.entry || entry != QLatin1String(e.entry)) continue;
            const bool selects = w.polling == PollEffect::select_slot;
            // The slot is passed only when the row selects one. ODs2 gives the ObjectDictionay row
            // with origin placement, no polling effect, slot -1 although its slot is 23, and the
            // browse pre-step. importx gives imexport with the tab_write pre-step.
            return Route{&w, w.placement, w.polling, selects ? w.poll_slot : -1, e.pre};
        }
    // An entry that no row lists gives nothing, and the caller then falls back to its own
    // handlers, as menu_click and toolbar_click do.
    return std::nullopt;
}

}  // namespace tavro
