#pragma once
// Decoding of one segment of a segmented upload, shared by every user of an upload (page polling's
// text rows; the oscilloscope's capture buffer). The caller decides that the frame belongs to its
// upload; this decides, by the upload step, whether it is the expected segment and what it holds.
// UI-free; user-interface thread.
#include <array>
#include <cstdint>

#include "link/sdo_frame.h"

namespace tavro {

struct Segment {
    bool taken = false;  // false: not the segment expected now; nothing changed
    bool last = false;   // the last segment: the step is back at idle, the pacing count at 0
    int count = 0;       // data bytes, 0 to 7
    std::array<std::uint8_t, 7> bytes{};
};

// By the upload step (the toggle expected) and the segment header b0:
// a segment that is not the last carries 7 bytes and flips the step; the last one carries
// 7 - n bytes (n in bits 1 to 3) and ends the upload; a repeated toggle or any other header is
// not taken and leaves the state as it was.
Segment decode_segment(const SdoBytes& rx, UploadStep& str_read_step, int& seg_pace_count);

}  // namespace tavro
