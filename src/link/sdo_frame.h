#pragma once
// The 10-byte frame that carries one SDO between the program and the drive:
//   node id, command, index low, index high, subindex, data 0..3 (low byte first), checksum
// where the checksum makes all ten bytes sum to 0 modulo 256. Pure functions, shared by the
// program and the simulated drive.
#include <array>
#include <cstdint>

namespace tavro {

using SdoBytes = std::array<std::uint8_t, 8>;  // frame bytes 1..8
using SdoFrame = std::array<std::uint8_t, 10>;

// SDO command bytes.
enum SdoCommand : std::uint8_t {
    sdo_read = 0x40,
    sdo_write1 = 0x2F,
    sdo_write2 = 0x2B,
    sdo_write4 = 0x23,
    sdo_segment_toggle0 = 0x60,
    sdo_segment_toggle1 = 0x70,
    sdo_value1 = 0x4F,
    sdo_value2 = 0x4B,
    sdo_value4 = 0x43,
    sdo_upload_follows = 0x41,
    sdo_write_done = 0x60,
    sdo_abort = 0x80,
};

// str_read_step: where a segmented upload stands, and so which command its next read sends.
enum class UploadStep : std::uint8_t {
    idle = 0,            // no upload under way: a read initiates one
    expect_toggle0 = 1,  // the next segment carries toggle bit 0
    expect_toggle1 = 2,  // ... toggle bit 1
};

// How get_rx_data reads the four data bytes of an answer.
enum TypeCode : std::uint8_t {
    type_u8 = 1,
    type_u16 = 2,
    type_u32 = 4,
    type_text = 6,
    type_i8 = 11,
    type_i16 = 12,
    type_i32 = 14,
};

// ObjectKey = index << 8 | subindex; ObjectAddress = ObjectKey << 8 | size code. An index of
// 0x8000 or more makes the address negative; everything here works on the bits.
constexpr std::int32_t object_address(std::int32_t key, std::uint8_t size_code) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(key) << 8) | size_code);
}
constexpr std::int32_t key_of_address(std::int32_t address) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(address) >> 8);
}

std::uint8_t frame_checksum(const std::uint8_t* first9);

// Frame of `sdo` for `node`, checksum filled in.
SdoFrame make_frame(std::uint8_t node, const SdoBytes& sdo);

// The eight SDO bytes of a request: command, index and subindex from `address`, value low first.
SdoBytes make_sdo(std::uint8_t command, std::int32_t address, std::int32_t value);

// Command byte of a write by size code (0x00 for an unknown size), and of a read (size code 6
// follows the segmented-upload step: the initiate, or the segment request of the toggle expected).
std::uint8_t write_command(std::uint8_t size_code);
std::uint8_t read_command(std::uint8_t size_code, UploadStep str_read_step);

// ObjectKey of an SDO answer (bytes command, index low, index high, subindex, ...).
std::int32_t sdo_object_key(const SdoBytes& sdo);

// Value of the data bytes by TypeCode; unknown codes (text included) give 0.
double sdo_value(const SdoBytes& sdo, std::uint8_t type_code);

}  // namespace tavro
