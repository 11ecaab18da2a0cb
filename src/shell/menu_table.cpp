/*
 * Holds the main window's menu tree and toolbar as two constant arrays, hands them out as spans,
 * and picks an entry's caption for a language and edition. Each menu entry names its parent by
 * name, so whoever walks the span rebuilds the tree from those names. Captions come in a Chinese
 * and an English column, with an optional English override for the partner edition. The arrays
 * live in static storage, so the spans stay valid for the whole run and no call order is needed.
 */
#include "shell/menu_table.h"

namespace tavro {
namespace {

// Both flags are plain true; the names only make the trailing positional fields readable. An
// entry's sixth value is hidden and its seventh disabled, and an entry that stops earlier keeps
// the false defaults.
constexpr bool H = true;  // hidden
// Because the fields are positional, an entry that is shown but disabled writes false in the
// hidden slot first, as showminx does.
constexpr bool D = true;  // disabled

// Fields in order are name, parent name, Chinese caption, English caption, and partner English
// caption or nullptr. A null parent marks a top-level menu, and every other parent names an entry
// listed above it. & marks the Qt mnemonic letter and && shows a literal ampersand, as in F003x.
// Under Change_Language, each language entry carries a leading asterisk in its own language's
// column, so the active language reads as marked.
constexpr MenuEntry menus[] = {
    {"xpop", nullptr, "xpop", "xpop", nullptr, H},
    {"adding", "xpop", "添加", "Add", nullptr},
    {"deling", "xpop", "删除", "Delete", nullptr},
    {"helping", "xpop", "帮助", "Help", nullptr},
    {"copyline", "xpop", "复制行", "Copy Row", nullptr},
    {"pasteline", "xpop", "粘贴行", "Paste Row", nullptr},
    {"file", nullptr, "文件&F", "&File", nullptr},
    {"new1", "file", "新建", "New", nullptr},
    {"open1", "file", "打开", "Open", nullptr},
    {"save1", "file", "保存", "Save", nullptr},
    {"quit1", "file", "退出", "Quit", nullptr},
    {"Communication", nullptr, "通信&C", "&Communication", nullptr},
    {"Communication_Channel", "Communication", "通信通道", "Communication Channel", nullptr, H, D},
    {"Communication_Settings", "Communication", "通信设置", "Communication Settings", nullptr},
    {"DirverSettings", nullptr, "驱动器&D", "&Driver", "Co&ntroller"},
    {"Basic_Operation", "DirverSettings", "基本操作", "Basic Operation", nullptr},
    {"Control_Loops", "DirverSettings", "控制环", "Control Loops", nullptr},
    {"PosLoop", "Control_Loops", "位置环", "Position Loop", nullptr},
    {"SPDLoop", "Control_Loops", "速度环", "Velocity Loop", nullptr},
    {"CurLoop", "Control_Loops", "电流环", "Current Loop", nullptr},
    {"IO_Port_settings", "DirverSettings", "数字IO设置", "Digital IO Functions", nullptr},
    {"Operation_Modes", "DirverSettings", "控制模式", "Control Modes", nullptr},
    {"PDMode", "Operation_Modes", "脉冲模式", "Pulse Mode", nullptr},
    {"ANSPD", "Operation_Modes", "模拟速度模式", "Analog Speed Mode", nullptr},
    {"ANTorque", "Operation_Modes", "模拟力矩模式", "Analog Torque Mode", nullptr},
    {"Ptable", "Operation_Modes", "DIN位置模式", "DIN Position Mode", nullptr},
    {"Vtable", "Operation_Modes", "DIN速度模式", "DIN Speed Mode", nullptr},
    {"Homingx", "Operation_Modes", "原点模式", "Homing Mode", nullptr},
    {"autotune", "Operation_Modes", "自整定", "Auto Tuning", nullptr},
    {"reverse", "Operation_Modes", "自动翻转模式", "Auto Reverse", nullptr},
    {"Homing2x", "Operation_Modes", "原点定义", "Homing Definition", nullptr},
    {"PosFlowx", "Operation_Modes", "位置表模式", "Position Table Mode", nullptr},
    {"ODs", "DirverSettings", "对象字典", "Object Dictionary", nullptr},
    {"Driver_Configrations", "DirverSettings", "驱动器配置", "Driver Configuration",
     "Controller Configuration"},
    {"Zeln", "DirverSettings", "ZELN配置", "ZELN Configuration", nullptr},
    {"TPDOx", "Zeln", "TPDO", "TPDO", nullptr},
    {"RPDOx", "Zeln", "RPDO", "RPDO", nullptr},
    {"Zeln_Other", "Zeln", "其它", "Others", nullptr},
    {"RS485X", "DirverSettings", "485 配置", "485 Configuration", nullptr},
    {"Scopex", "DirverSettings", "示波器", "Scope", nullptr},
    {"tunner", "DirverSettings", "整定器/专家模式", "Advanced Tuner", nullptr},
    {"Real_time_error", "DirverSettings", "故障显示", "Error Display", nullptr},
    {"ErrHistory1", "DirverSettings", "历史故障", "Error History", nullptr},
    {"ctlboard", "DirverSettings", "控制面板", "Panel Menu", nullptr},
    {"F000x", "ctlboard", "(F000)控制命令相关设置", "(F000)Control Command Setting", nullptr, H},
    {"F002x", "ctlboard", "(F002)控制环设置", "(F002)Control Loop Setting", nullptr},
    {"F003x", "ctlboard", "(F003)IO与工作模式设置", "(F003)DI DO && Operation Mode Setting",
     nullptr},
    {"F004x", "ctlboard", "(F004)电机设置", "(F004)Motor Setting", nullptr},
    {"F005x", "ctlboard", "(F005)控制器设置", "(F005)Controller Setting", nullptr},
    {"Initandsave", "DirverSettings", "初始化/保存/重启", "Init Save Reboot", nullptr},
    {"driver_propertyx", "DirverSettings", "驱动器属性", "Driver Properties",
     "Controller Properties"},
    {"Download_Tool", "DirverSettings", "固件下载", "Load Firmware", nullptr},
    {"MotorSettings", nullptr, "电机&M", "&Motor", nullptr},
    {"Motor_Config", "MotorSettings", "电机配置", "Motor Settings", nullptr},
    {"Tools", nullptr, "工具&T", "&Tools", nullptr},
    {"import_export", "Tools", "读写驱动器配置", "R/W Driver Configuration",
     "R/W Controller Configuration"},
    {"Change_Language", "Tools", "语言切换", "Language", nullptr},
    {"chinese", "Change_Language", "*中文", "中文", nullptr},
    {"English", "Change_Language", "English", "*English", nullptr},
    {"View", nullptr, "查看&V", "&View", nullptr, H, D},
    {"showminx", "View", "重排最小化窗体", "Rearrange Min Form", nullptr, false, D},
    {"help", nullptr, "帮助&H", "&Help", nullptr},
    {"aboutx", "help", "关于", "About", nullptr},
    {"ODs2", "help", "对象字典", "Object Dictionary", nullptr},
    {"fastset", "help", "快速设置", "Fast Setup", nullptr, H},
    {"errorcode", "help", "错误码", "ErrorCode", nullptr},
    {"ModBusList", "help", "ModBus列表", "ModBusList", nullptr},
    {"moremotors", "help", "更多电机", "More Motors", nullptr},
};

// Toolbar buttons in display order: key, Chinese caption, English caption, and partner English
// caption or nullptr. Only the two configuration transfer buttons change for the partner edition.
constexpr ToolButtonEntry tools[] = {
    {"newx", "新建", "New", nullptr},
    {"openx", "打开", "Open", nullptr},
    {"savex", "保存", "Save", nullptr},
    {"commx", "通信设置", "Communication Settings", nullptr},
    {"Errorx", "故障显示", "Error Display", nullptr},
    {"IOx", "数字IO设置", "Digital IO Functions", nullptr},
    {"scopex", "示波器", "Scope", nullptr},
    {"importx", "写驱动器配置", "Write Settings to Driver", "Write Settings to Controller"},
    {"exportx", "读驱动器配置", "Read Settings from Driver", "Read Settings from Controller"},
    {"icoarrange", "重排图标", "Arrange Icons", nullptr},
};

}  // namespace

// The whole array converts to the span, so its size follows the table without a separate count.
std::span<const MenuEntry> menu_entries() {
    return menus;
}
std::span<const ToolButtonEntry> toolbar_entries() {
    return tools;
}

// Example: DirverSettings with lang 1 gives "&Driver", or "Co&ntroller" when partner is set.
const char* menu_caption(const MenuEntry& e, int lang, bool partner) {
    // Only 0 selects Chinese; any other value, even an out-of-range one, falls through to English,
    // and partner is then ignored.
    if (lang == 0) return e.zh;
    // An entry without a partner caption falls back to en even in the partner edition, so nullptr
    // there means the same text.
    return partner && e.en_partner ? e.en_partner : e.en;
}

}  // namespace tavro
