/*
 * Packs and unpacks the ten-byte SDO frame: make_sdo lays out a request's eight SDO bytes from a
 * command, an ObjectAddress and a value, make_frame adds the node id and the checksum, and the two
 * command functions pick the command byte; sdo_object_key and sdo_value read an answer back.
 */
#include "link/sdo_frame.h"

namespace tavro {

std::uint8_t frame_checksum(const std::uint8_t* first9) {
    unsigned sum = 0;
    for (int i = 0; i < 9; ++i) sum += first9[i];
    // The sum is negated and its low byte kept: a sum of 0x1F3 gives 0x0D, and 0xF3 + 0x0D =
    // 0x100.
    return static_cast<std::uint8_t>((0u - sum) & 0xFFu);
}

SdoFrame make_frame(std::uint8_t node, const SdoBytes& sdo) {
    SdoFrame f{};
    f[0] = node;
    for (int i = 0; i < 8; ++i) f[i + 1] = sdo[i];
    f[9] = frame_checksum(f.data());
    return f;
}

SdoBytes make_sdo(std::uint8_t command, std::int32_t address, std::int32_t value) {
    const auto a = static_cast<std::uint32_t>(address);
    const auto v = static_cast<std::uint32_t>(value);
    // The address is index << 16 | subindex << 8 | size code, so 0x60400002 sends 0x40, 0x60, 0x00
    // and the size code is not sent.
    return {command,
            static_cast<std::uint8_t>(a >> 16),
            static_cast<std::uint8_t>(a >> 24),
            static_cast<std::uint8_t>(a >> 8),
            static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

std::uint8_t write_command(std::uint8_t size_code) {
    switch (size_code) {
        case 1:
            return sdo_write1;
        case 2:
            return sdo_write2;
        case 4:
            return sdo_write4;
        default:
            return 0x00;
    }
}

std::uint8_t read_command(std::uint8_t size_code, UploadStep str_read_step) {
    // Every size code but text reads with the plain initiate.
    if (size_code != type_text) return sdo_read;
    switch (str_read_step) {
        case UploadStep::idle:
            return sdo_read;
        case UploadStep::expect_toggle0:
            return sdo_segment_toggle0;
        case UploadStep::expect_toggle1:
            return sdo_segment_toggle1;
    }
    return 0x00;
}

std::int32_t sdo_object_key(const SdoBytes& sdo) {
    // Undoes make_sdo's byte order: 0x40, 0x60, 0x00 give 0x604000.
    return sdo[1] * 256 + sdo[2] * 65536 + sdo[3];
}

double sdo_value(const SdoBytes& sdo, std::uint8_t type_code) {
    const std::uint32_t u16 = sdo[4] | (sdo[5] << 8);
    const std::uint32_t u32 = u16 | (static_cast<std::uint32_t>(sdo[6]) << 16) |
                              (static_cast<std::uint32_t>(sdo[7]) << 24);
    switch (type_code) {
        case type_u8:
            return sdo[4];
        case type_u16:
            return u16;
        case type_u32:
            return u32;
        case type_i8:
            // 0xFF reads as 255 for type_u8 but as -1 here.
            return static_cast<std::int8_t>(sdo[4]);
        case type_i16:
            return static_cast<std::int16_t>(u16);
        case type_i32:
            return static_cast<std::int32_t>(u32);
        default:
            return 0;
    }
}

}  // namespace tavro
