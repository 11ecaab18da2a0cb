/*
 * Holds the fault table of the Errors window and the logic of its 32 mask boxes: each box's
 * caption in either edition, which boxes can never be ticked, and how a click becomes a write. The
 * table is checked at compile time to run in bit order, so a box number indexes it directly. A
 * click first stores the box's new state in LiveStatus, then rebuilds that box's 16-bit mask word
 * from its 16 boxes and sends it through DriveLink.
 */
#include "setup/error_masks.h"

#include <array>

#include "link/drive_link.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {

// One fault bit's captions. The partner texts are nullptr where the partner edition uses the
// standard wording. `fixed` keeps the box disabled in both editions, while `partner_reserved`
// disables it and captions it "Reserved" in the partner edition only.
struct ErrorRow {
    ErrorBit bit;
    const char* chinese;
    const char* english;
    const char* partner_chinese = nullptr;  // the partner edition's own wording, if any
    const char* partner_english = nullptr;
    bool fixed = false;  // mask box never offered
    bool partner_reserved = false;
};

// One row per ErrorBit in enum order. A row can carry partner wording and still be fixed, as
// driver_temperature does.
constexpr std::array<ErrorRow, error_boxes> rows{{
    {ErrorBit::extended_error, "扩展错误", "Extended Error"},
    {ErrorBit::encoder_abz, "编码器ABZ故障或通信故障", "Encoder ABZ or not connected",
     "编码器未连接", "Encoder not connected"},
    {ErrorBit::encoder_uvw, "编码器UVW故障或内部故障", "Encoder UVW or Encoder\r\ninternal",
     "编码器内部故障", "Encoder internal"},
    {ErrorBit::encoder_counting, "编码器计数错误或CRC错误", "Encoder counting or Encoder\r\n CRC",
     "编码器CRC故障", "Encoder CRC"},
    {ErrorBit::driver_temperature, "驱动器温度过高", "Driver Temperature", "驱动器温度过高",
     "Controller Temperature", true},
    {ErrorBit::overvoltage, "驱动器总线电压过高", "Overvoltage", nullptr, nullptr, true},
    {ErrorBit::undervoltage, "驱动器总线电压过低", "Undervoltage"},
    {ErrorBit::overcurrent, "驱动器输出短路", "Overcurrent", nullptr, nullptr, true},
    {ErrorBit::chop_resistor, "驱动器制动电阻异常", "Chop Resistor"},
    {ErrorBit::following_error, "实际跟踪误差超过允许", "Following Error"},
    {ErrorBit::low_logic_voltage, "逻辑电压", "Low Logic Voltage", nullptr, nullptr, true},
    {ErrorBit::iit, "电机或驱动器IIt故障", "Motor or Driver IIt", "电机或控制器IIt故障",
     "Motor or Controller IIt"},
    {ErrorBit::overfrequency, "输入脉冲频率过高", "Overfrequency"},
    {ErrorBit::motor_temperature, "电机温度过高", "Motor Temperature"},
    {ErrorBit::encoder_information, "电机励磁或编码器信息错误",
     "Motor Commutation or Encoder\r\n information", "编码器信息错误", "Encoder information"},
    {ErrorBit::eeprom_data, "EEPROM数据错误", "EEPROM data"},
    {ErrorBit::current_sensor, "电流传感器故障", "Current sensor"},
    {ErrorBit::watchdog, "看门狗报错", "Watch dog"},
    {ErrorBit::wrong_interrupt, "异常中断", "Wrong interrupt"},
    {ErrorBit::mcu_id, "MCU故障", "MCU ID"},
    {ErrorBit::motor_configuration, "电机配置错误", "Motor configuration"},
    {ErrorBit::logic_output, "逻辑输出故障", "Logic output", nullptr, nullptr, false, true},
    {ErrorBit::sto1, "STO1", "STO1", nullptr, nullptr, false, true},
    {ErrorBit::sto2, "STO2", "STO2", nullptr, nullptr, false, true},
    {ErrorBit::external_enable, "预使能报警", "External enable"},
    {ErrorBit::positive_limit, "正限位报错", "Positive limit"},
    {ErrorBit::negative_limit, "负限位报错", "Negative limit"},
    {ErrorBit::spi_internal, "SPI故障", "SPI internal"},
    {ErrorBit::can_abort, "CAN总线故障", "CAN abort connection", nullptr, nullptr, false, true},
    {ErrorBit::closed_loop_direction, "全闭环故障", "Closed loop direction"},
    {ErrorBit::master_abz, "主编码器ABZ故障", "Master ABZ", nullptr, nullptr, false, true},
    {ErrorBit::master_counting, "主编码器计数错误", "Master counting"},
}};

// Compares each row's bit with its index. If a row is inserted or moved out of order, the
// static_assert below stops the build.
constexpr bool rows_in_bit_order() {
    for (int k = 0; k < error_boxes; ++k)
        if (static_cast<int>(rows[k].bit) != k) return false;
    return true;
}
static_assert(rows_in_bit_order());

bool valid(int k) {
    return k >= 0 && k < error_boxes;
}

}  // namespace

// An out-of-range k gives an empty text. A reserved row wins over partner wording, and a null
// partner text falls back to the standard pair.
QString error_caption(int k, bool partner) {
    if (!valid(k)) return {};
    const ErrorRow& r = rows[k];
    if (partner && r.partner_reserved) return lang_text(QString::fromUtf8("保留"), "Reserved");
    if (partner && r.partner_chinese)
        return lang_text(QString::fromUtf8(r.partner_chinese), r.partner_english);
    return lang_text(QString::fromUtf8(r.chinese), r.english);
}

// k % 16 makes the boxes of word 2 reuse the captions of word 1, so box 17 gives 1 << 1, shown as
// "0002".
QString error_box_caption(int k) {
    return QString::fromStdString(hex_text(1u << (k % 16), 4));
}

// An out-of-range box counts as fixed, so box_enabled is false for it and a click on it is
// refused.
bool error_box_fixed(int k, bool partner) {
    if (!valid(k)) return true;
    return rows[k].fixed || (partner && rows[k].partner_reserved);
}

// boxes16 must point at 16 consecutive box states. For example, boxes 0 and 3 ticked give 1 + 8 =
// 9.
std::uint16_t error_mask_word(const bool* boxes16) {
    std::uint16_t m = 0;
    for (int i = 0; i < 16; ++i)
        if (boxes16[i]) m |= static_cast<std::uint16_t>(1u << i);
    return m;
}

// Boxes 0..15 belong to 0x2605:01 and boxes 16..31 to 0x2605:04.
std::int32_t error_mask_key(int k) {
    return k > 15 ? 0x260504 : 0x260501;
}

ErrorMasks::ErrorMasks(DriveLink& link, LinkState& st, LiveStatus& live)
    : link_(link), st_(st), live_(live) {}

// Both reads must belong to the current background_epoch. Once the epoch moves on, the boxes stay
// disabled until both words have been read again.
bool ErrorMasks::masks_read() const {
    return live_.has_read(st_.background_epoch, LiveWord::mask1) &&
           live_.has_read(st_.background_epoch, LiveWord::mask2);
}

// The box is stored before the word is built, so the write carries the new state. For box 18 the
// base is 16, the word is built from boxes 16..31 and written 2 bytes wide to 0x2605:04. The
// return value is sendata2's result, and the stored box state is not undone if the send fails.
bool ErrorMasks::mask_box_clicked(int k, bool checked, bool partner) {
    if (!valid(k) || !box_enabled(k, partner)) return false;
    live_.mask_boxes[k] = checked;
    live_.notify_errors();
    const int base = k > 15 ? 16 : 0;
    const std::uint16_t m = error_mask_word(live_.mask_boxes.data() + base);
    return link_.sendata2(object_address(error_mask_key(k), 2), m, 0);
}

}  // namespace tavro
