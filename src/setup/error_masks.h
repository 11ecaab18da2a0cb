#pragma once
// The Errors window without its widgets: the two error state words (0x2601:00, 0x2602:00) with
// their 32 lamps and fault texts, and the two mask words (0x2605:01, 0x2605:04) as 32 boxes. The
// background cycle fills LiveStatus (lamps, hex texts, mask boxes) whether the window is shown or
// not; only a user's click on a box writes, and it writes the whole word of that box as the boxes
// show it (disabled boxes included), 2 bytes. The boxes stay disabled until both mask words have
// been read after the connection or the last reset.
//
// Threading: user-interface thread.
#include <QString>
#include <cstdint>

namespace tavro {

class DriveLink;
class LiveStatus;
struct LinkState;

inline constexpr int error_boxes = 32;  // mask boxes 0..31: word 1 bits 0..15, word 2 bits 0..15

// The fault each bit stands for, numbered as the boxes: error word 1 bits 0..15, then word 2.
enum class ErrorBit : int {
    extended_error,
    encoder_abz,
    encoder_uvw,
    encoder_counting,
    driver_temperature,
    overvoltage,
    undervoltage,
    overcurrent,
    chop_resistor,
    following_error,
    low_logic_voltage,
    iit,
    overfrequency,
    motor_temperature,
    encoder_information,
    eeprom_data,
    current_sensor,
    watchdog,
    wrong_interrupt,
    mcu_id,
    motor_configuration,
    logic_output,
    sto1,
    sto2,
    external_enable,
    positive_limit,
    negative_limit,
    spi_internal,
    can_abort,
    closed_loop_direction,
    master_abz,
    master_counting,
};

// The fault text of box k in the current language; the partner edition's wording where it has
// its own, and "Reserved"/"保留" on the rows it reserves. A two-line text holds CR LF.
QString error_caption(int k, bool partner);
// The box's caption: its bit's value in four hex digits, "0001" to "8000".
QString error_box_caption(int k);
// Boxes that are never offered (word 1 bits 4, 5, 7, 10) and those the partner edition reserves.
bool error_box_fixed(int k, bool partner);
// The mask word of the boxes of k's word: the sum of 2^i over its ticked boxes.
std::uint16_t error_mask_word(const bool* boxes16);
// ObjectKey of the mask word that box k belongs to.
std::int32_t error_mask_key(int k);

class ErrorMasks {
  public:
    ErrorMasks(DriveLink& link, LinkState& st, LiveStatus& live);

    // Both mask words read since the connection or the last reset.
    bool masks_read() const;
    bool box_enabled(int k, bool partner) const {
        return masks_read() && !error_box_fixed(k, partner);
    }
    // The user clicked box k, which now shows `checked`: the box keeps its state and its whole
    // word is written. Refused (false, nothing changes) while the box is disabled.
    bool mask_box_clicked(int k, bool checked, bool partner);

  private:
    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
};

}  // namespace tavro
