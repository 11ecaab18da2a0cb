#include "shell/workspace_table.h"

#include "shell/window_factories.h"

namespace tavro {
namespace {

using F = FrameKind;
using P = Placement;
constexpr FontClass main_font = FontClass::main;
constexpr FontClass compact = FontClass::compact;

// clang-format off
const std::vector<WindowRow> rows = {
//  name               meindex slot LangTag                                      partner LangTag                         frame         font       placement    hidden  factory
    {"AN_SPEED",        0,  0, "模拟速度模式/Analog Speed Mode",             "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"AN_Torque",       1,  1, "模拟力矩模式/Analog Torque Mode",            "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Auto_Reverse",    2,  2, "自动翻转/Auto Reverse",                      "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"AutoTuning",      3,  3, "自整定/AutoTuning",                          "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Basic",           4,  4, "基本操作/Basic Operation",                   "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"CLoop",           5,  5, "电流环/Current Loop",                        "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"DigitalIO",       6, -1, "数字IO设置/Digital IO Functions",            "",                                    F::child_min,   compact,   P::centred,   false, make_digital_io},
    {"Download",        7, 28, "固件下载/Load Firmware",                     "",                                    F::child_fixed, main_font, P::keep,      false, make_download_window},
    {"Errors",          8, -1, "故障显示/Error Display",                     "",                                    F::child_min,   compact,   P::centred,   false, make_errors},
    {"Driver_CFG",      9,  6, "驱动器配置/Driver Configration",             "驱动器配置/Controller Configration",  F::child,       main_font, P::restore,   false, make_page_window},
    {"Driver_Property",10,  7, "驱动器属性/Driver Property",                 "驱动器属性/Controller Property",      F::child,       main_font, P::restore,   false, make_page_window},
    {"F000",           11,  8, "",                                           "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"F002",           12,  9, "控制命令相关设置(F002)/Control Loop Setting(F002)", "",                             F::child,       main_font, P::restore,   false, make_page_window},
    {"F003",           13, 10, "IO与工作模式设置(F003)/DI DO & Operation Mode Setting(F003)", "",                   F::child,       main_font, P::restore,   false, make_page_window},
    {"F004",           14, 11, "电机设置(F004)/Motor Setting(F004)",          "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"F005",           15, 12, "控制器设置(F005)/Controller Setting(F005)",   "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Form1",          16, -1, "通信设置/Communication Settings",            "",                                    F::child_fixed, main_font, P::origin,    false, make_form1},
    {"Homing",         17, 13, "原点模式设置/Homing Mode",                   "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"InitSave",       18, -1, "初始化 保存 重启/Init Save Reboot",          "",                                    F::child_fixed, main_font, P::top_right, false, make_init_save_window},
    {"Motor",          19, 14, "电机配置/Motor Settings",                    "",                                    F::child,       main_font, P::keep,      false, make_page_window},
    {"ObjectDictionay",20, 23, "对象字典/Object Dictionary",                 "",                                    F::child_fixed, compact,   P::origin,    false, make_object_dictionary},
    {"PD_MODE",        21, 15, "脉冲模式/Pulse Mode",                        "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"PLoop",          22, 16, "位置环/Position Loop",                       "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Pos_Table",      23, 17, "DIN位置模式/DIN Position Mode",              "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Speed_Table",    24, 18, "DIN速度模式/DIN Velocity Mode",              "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"VLoop",          25, 19, "速度环/Velocity Loop",                       "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"Scope",          26, -1, "示波器/Scope",                               "",                                    F::child_fixed, compact,   P::centred,   true,  make_scope_window},
    {"imexport",       27, -1, "读写驱动器配置/Transfer Settings",           "",                                    F::child_fixed, main_font, P::keep,      false, make_imexport_window},
    {"PosFlow",        28, 21, "位置表模式/Position Table Mode\\\\",         "",                                    F::child_min,   compact,   P::centred,   false, make_pos_flow},
    {"Homing2",        29, 20, "原点定义/Homing Definition\\\\",             "",                                    F::child_min,   compact,   P::centred,   false, make_homing2_window},
    {"About",          30, -1, "关于/About",                                 "",                                    F::child_fixed, compact,   P::keep,      false, make_about},
    {"ErrorHistory",   31, 22, "历史故障/Error History",                     "",                                    F::child_fixed, main_font, P::restore,   false, make_error_history},
    {"TPDOSet",        32, 24, "",                                           "",                                    F::child_fixed, main_font, P::keep,      false, make_page_window},
    {"RPDOSet",        33, 25, "",                                           "",                                    F::child_fixed, main_font, P::keep,      false, make_page_window},
    {"ZELNset",        34, 26, "",                                           "",                                    F::child,       main_font, P::restore,   false, make_page_window},
    {"RS485",          35, 27, "RS485配置/RS485 Set\\\\",                    "",                                    F::child_fixed, compact,   P::keep,      false, make_rs485_window},
    {"ADVtunner",      36, -1, "整定器/Advanced Tuner",                      "",                                    F::child_min,   compact,   P::keep,      false, make_tuner_window},
    {"EASY1",          37, -1, "",                                           "",                                    F::child_fixed, main_font, P::keep,      false, make_easy1},
    {"Motorcodes",     38, -1, "更多电机/More Motors",                       "",                                    F::top_level,   main_font, P::keep,      false, make_motorcodes},
    {"modbus",         39, -1, "ModBus列表/ModBus List",                     "",                                    F::top_level,   main_font, P::keep,      false, make_modbus},
};

struct RouteRow {
    const char* entry;  // menu entry name or toolbar button key
    const char* window;
    PollEffect effect;
    PreStep pre;
};

constexpr PollEffect select = PollEffect::select_slot;
constexpr PollEffect none = PollEffect::none;
constexpr PollEffect stop = PollEffect::stop_polling;

const RouteRow route_rows[] = {
    // The page entries: each polls its page next.
    {"ANSPD", "AN_SPEED", select, PreStep::none},
    {"ANTorque", "AN_Torque", select, PreStep::none},
    {"reverse", "Auto_Reverse", select, PreStep::none},
    {"autotune", "AutoTuning", select, PreStep::none},
    {"Basic_Operation", "Basic", select, PreStep::none},
    {"CurLoop", "CLoop", select, PreStep::none},
    {"Driver_Configrations", "Driver_CFG", select, PreStep::none},
    {"driver_propertyx", "Driver_Property", select, PreStep::none},
    {"F002x", "F002", select, PreStep::none},
    {"F003x", "F003", select, PreStep::none},
    {"F004x", "F004", select, PreStep::none},
    {"F005x", "F005", select, PreStep::none},
    {"Homingx", "Homing", select, PreStep::none},
    {"Motor_Config", "Motor", select, PreStep::none},
    {"PDMode", "PD_MODE", select, PreStep::none},
    {"PosLoop", "PLoop", select, PreStep::none},
    {"Ptable", "Pos_Table", select, PreStep::none},
    {"Vtable", "Speed_Table", select, PreStep::none},
    {"SPDLoop", "VLoop", select, PreStep::none},
    {"ErrHistory1", "ErrorHistory", select, PreStep::none},
    {"TPDOx", "TPDOSet", select, PreStep::none},
    {"RPDOx", "RPDOSet", select, PreStep::none},
    {"Zeln_Other", "ZELNset", select, PreStep::none},
    {"RS485X", "RS485", select, PreStep::none},
    // The other windows.
    {"Communication_Settings", "Form1", none, PreStep::none},
    {"IO_Port_settings", "DigitalIO", stop, PreStep::none},
    {"IOx", "DigitalIO", stop, PreStep::none},
    {"Scopex", "Scope", stop, PreStep::none},
    {"scopex", "Scope", stop, PreStep::none},
    {"Homing2x", "Homing2", none, PreStep::none},
    {"PosFlowx", "PosFlow", none, PreStep::none},
    {"Real_time_error", "Errors", none, PreStep::none},
    {"Errorx", "Errors", none, PreStep::none},
    {"ODs", "ObjectDictionay", none, PreStep::browse},
    {"ODs2", "ObjectDictionay", none, PreStep::browse},
    {"Initandsave", "InitSave", none, PreStep::none},
    {"tunner", "ADVtunner", none, PreStep::none},
    {"Download_Tool", "Download", none, PreStep::none},
    {"import_export", "imexport", none, PreStep::none},
    {"importx", "imexport", none, PreStep::tab_write},
    {"exportx", "imexport", none, PreStep::tab_read},
    {"aboutx", "About", none, PreStep::none},
    {"ModBusList", "modbus", none, PreStep::none},
    {"moremotors", "Motorcodes", none, PreStep::none},
};
// clang-format on

}  // namespace

const std::vector<WindowRow>& workspace_table() {
    return rows;
}

const WindowRow* workspace_row(const QString& name) {
    for (const WindowRow& r : rows)
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

const WindowRow* workspace_slot(int slot) {
    if (slot < 0) return nullptr;
    for (const WindowRow& r : rows)
        if (r.poll_slot == slot) return &r;
    return nullptr;
}

std::optional<Route> route(const QString& entry) {
    for (const RouteRow& r : route_rows) {
        if (entry != QLatin1String(r.entry)) continue;
        const WindowRow* w = workspace_row(QString::fromUtf8(r.window));
        if (!w) return std::nullopt;
        const bool selects = r.effect == PollEffect::select_slot;
        return Route{w, w->placement, r.effect, selects ? w->poll_slot : -1, r.pre};
    }
    return std::nullopt;
}

}  // namespace tavro
