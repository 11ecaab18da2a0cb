#pragma once
// The answers a drive gives, as eight SDO bytes (the frame layer adds node id and checksum), and
// the abort codes it uses. Shared by the drive core and by every engine that answers for itself.
#include <cstdint>

#include "link/sdo_frame.h"

namespace tavro::sim {

// CANopen abort codes the simulated drive answers with.
enum AbortCode : std::uint32_t {
    abort_toggle_not_alternated = 0x05030000,
    abort_bad_command = 0x05040001,
    abort_read_write_only = 0x06010001,
    abort_write_read_only = 0x06010002,
    abort_no_object = 0x06020000,
    abort_length_mismatch = 0x06070010,
    abort_no_subindex = 0x06090011,
    abort_general = 0x08000000,
};

// Index and subindex of `key` laid into bytes 1..3, with the given command and data.
SdoBytes sdo_answer(std::uint8_t command, std::int32_t key, std::uint32_t data);

// 0x4F / 0x4B / 0x43 by size (1, 2, 4), the value low byte first.
SdoBytes value_answer(std::int32_t key, int size, std::uint32_t value);
// 0x60 for the written object, its data bytes echoed as they came.
SdoBytes write_done_answer(const SdoBytes& request);
SdoBytes abort_answer(std::int32_t key, std::uint32_t code);
// 0x41 with the length of the value that follows in segments.
SdoBytes upload_follows_answer(std::int32_t key, std::uint32_t length);

}  // namespace tavro::sim
