#pragma once
// The capture exchange state shared by the Scope window's model and the scheduler's scope
// activity: bytes of the running and of the last finished upload, the size of a sample, and the
// channel mappings read back in order. One instance, owned by the scope module.
#include <array>
#include <cstdint>

#include "scope/scope_channel.h"

namespace tavro {

struct ScopeCaptureState {
    std::int32_t bytes_per_sample = 0;
    std::int32_t sample_count = 0;
    std::array<std::uint8_t, scope_buffer_bytes> scope_raw{};
    std::array<std::int32_t, 2> scope_raw_count{};  // (0) running upload, (1) last finished one
    std::array<std::int32_t, 6> scope_map_readback{};
    std::uint8_t scope_map_answers = 0;
    // Scope.scope_state: 1 from the user's Start until the capture is stopped.
    std::uint8_t scope_state = 0;
    // Scope.scope_mode: 1 in Import mode.
    std::uint8_t scope_mode = 0;
    std::uint8_t scope_waiting_times = 0;
    std::uint8_t reread_pending = 0;
    int progress = 0;  // the upload progress bar, 0..100
};

}  // namespace tavro
