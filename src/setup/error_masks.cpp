#include "setup/error_masks.h"

#include <array>

#include "link/drive_link.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {

struct ErrorRow {
    const char* label;
    const char* chinese;
    const char* english;
    const char* partner_chinese = nullptr;  // the partner edition's own wording, if any
    const char* partner_english = nullptr;
    bool fixed = false;  // mask box never offered
    bool partner_reserved = false;
};

const std::array<ErrorRow, error_boxes> rows{{
    {"Label4", "扩展错误", "Extended Error"},
    {"Label5", "编码器ABZ故障或通信故障", "Encoder ABZ or not connected", "编码器未连接",
     "Encoder not connected"},
    {"Label6", "编码器UVW故障或内部故障", "Encoder UVW or Encoder\r\ninternal", "编码器内部故障",
     "Encoder internal"},
    {"Label7", "编码器计数错误或CRC错误", "Encoder counting or Encoder\r\n CRC", "编码器CRC故障",
     "Encoder CRC"},
    {"Label8", "驱动器温度过高", "Driver Temperature", "驱动器温度过高", "Controller Temperature",
     true},
    {"Label9", "驱动器总线电压过高", "Overvoltage", nullptr, nullptr, true},
    {"Label10", "驱动器总线电压过低", "Undervoltage"},
    {"Label11", "驱动器输出短路", "Overcurrent", nullptr, nullptr, true},
    {"Label12", "驱动器制动电阻异常", "Chop Resistor"},
    {"Label13", "实际跟踪误差超过允许", "Following Error"},
    {"Label14", "逻辑电压", "Low Logic Voltage", nullptr, nullptr, true},
    {"Label15", "电机或驱动器IIt故障", "Motor or Driver IIt", "电机或控制器IIt故障",
     "Motor or Controller IIt"},
    {"Label16", "输入脉冲频率过高", "Overfrequency"},
    {"Label17", "电机温度过高", "Motor Temperature"},
    {"Label18", "电机励磁或编码器信息错误", "Motor Commutation or Encoder\r\n information",
     "编码器信息错误", "Encoder information"},
    {"Label19", "EEPROM数据错误", "EEPROM data"},
    {"Label35", "电流传感器故障", "Current sensor"},
    {"Label34", "看门狗报错", "Watch dog"},
    {"Label33", "异常中断", "Wrong interrupt"},
    {"Label32", "MCU故障", "MCU ID"},
    {"Label31", "电机配置错误", "Motor configuration"},
    {"Label30", "逻辑输出故障", "Logic output", nullptr, nullptr, false, true},
    {"Label29", "STO1", "STO1", nullptr, nullptr, false, true},
    {"Label28", "STO2", "STO2", nullptr, nullptr, false, true},
    {"Label27", "预使能报警", "External enable"},
    {"Label26", "正限位报错", "Positive limit"},
    {"Label25", "负限位报错", "Negative limit"},
    {"Label24", "SPI故障", "SPI internal"},
    {"Label23", "CAN总线故障", "CAN abort connection", nullptr, nullptr, false, true},
    {"Label22", "全闭环故障", "Closed loop direction"},
    {"Label21", "主编码器ABZ故障", "Master ABZ", nullptr, nullptr, false, true},
    {"Label20", "主编码器计数错误", "Master counting"},
}};

bool valid(int k) {
    return k >= 0 && k < error_boxes;
}

}  // namespace

QString error_caption(int k, bool partner) {
    if (!valid(k)) return {};
    const ErrorRow& r = rows[k];
    if (partner && r.partner_reserved) return lang_text(QString::fromUtf8("保留"), "Reserved");
    if (partner && r.partner_chinese)
        return lang_text(QString::fromUtf8(r.partner_chinese), r.partner_english);
    return lang_text(QString::fromUtf8(r.chinese), r.english);
}

const char* error_label_name(int k) {
    return valid(k) ? rows[k].label : "";
}

QString error_box_caption(int k) {
    return QString::fromStdString(hex_text(1u << (k % 16), 4));
}

bool error_box_fixed(int k, bool partner) {
    if (!valid(k)) return true;
    return rows[k].fixed || (partner && rows[k].partner_reserved);
}

std::uint16_t error_mask_word(const bool* boxes16) {
    std::uint16_t m = 0;
    for (int i = 0; i < 16; ++i)
        if (boxes16[i]) m |= static_cast<std::uint16_t>(1u << i);
    return m;
}

std::int32_t error_mask_key(int k) {
    return k > 15 ? 0x260504 : 0x260501;
}

ErrorMasks::ErrorMasks(DriveLink& link, LinkState& st, LiveStatus& live)
    : link_(link), st_(st), live_(live) {}

bool ErrorMasks::masks_read() const {
    return live_.has_read(st_.background_epoch, LiveWord::mask1) &&
           live_.has_read(st_.background_epoch, LiveWord::mask2);
}

bool ErrorMasks::Check1_Click(int k, bool checked, bool partner) {
    if (!valid(k) || !box_enabled(k, partner)) return false;
    live_.mask_boxes[k] = checked;
    live_.notify_errors();
    const int base = k > 15 ? 16 : 0;
    const std::uint16_t m = error_mask_word(live_.mask_boxes.data() + base);
    return link_.sendata2(object_address(error_mask_key(k), 2), m, 0);
}

}  // namespace tavro
