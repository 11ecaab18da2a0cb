/*
 * Builds the eight SDO bytes of each answer from a command, an object key and a 32-bit data word.
 */
#include "sim/sdo_answers.h"

namespace tavro::sim {

SdoBytes sdo_answer(std::uint8_t command, std::int32_t key, std::uint32_t data) {
    // Example: key 0x606400 puts 0x64, 0x60, 0x00 after the command (index low, index high,
    // subindex), and the data follows low byte first.
    const auto k = static_cast<std::uint32_t>(key);
    return {command,
            static_cast<std::uint8_t>(k >> 8),
            static_cast<std::uint8_t>(k >> 16),
            static_cast<std::uint8_t>(k),
            static_cast<std::uint8_t>(data),
            static_cast<std::uint8_t>(data >> 8),
            static_cast<std::uint8_t>(data >> 16),
            static_cast<std::uint8_t>(data >> 24)};
}

SdoBytes value_answer(std::int32_t key, int size, std::uint32_t value) {
    switch (size) {
        case 1:
            // Data bytes beyond the answer's size go out as zero.
            return sdo_answer(sdo_value1, key, value & 0xFFu);
        case 2:
            return sdo_answer(sdo_value2, key, value & 0xFFFFu);
        default:
            return sdo_answer(sdo_value4, key, value);
    }
}

SdoBytes write_done_answer(const SdoBytes& request) {
    SdoBytes a = request;
    a[0] = sdo_write_done;
    return a;
}

SdoBytes abort_answer(std::int32_t key, std::uint32_t code) {
    return sdo_answer(sdo_abort, key, code);
}

SdoBytes upload_follows_answer(std::int32_t key, std::uint32_t length) {
    return sdo_answer(sdo_upload_follows, key, length);
}

}  // namespace tavro::sim
