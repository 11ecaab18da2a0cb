/*
 * Checks one upload answer against the toggle that the upload step expects, copies its data bytes
 * into a Segment, and moves the caller's step and pacing count; a header that does not fit leaves
 * both untouched.
 */
#include "link/segmented_upload.h"

#include "platform/number_rules.h"

namespace tavro {
namespace {

// 7 - (b - first) / 2, halves to even, as the header's count of empty bytes reads.
int last_segment_count(int b, int first) {
    const int n = static_cast<int>(round_half_even((b - first) / 2.0));
    // 0x0B gives (0x0B - 0x01) / 2 = 5 empty bytes, so 2 data bytes; 0x0F gives 7, so none.
    return n >= 7 ? 0 : 7 - n;
}

}  // namespace

Segment decode_segment(const SdoBytes& rx, UploadStep& str_read_step, int& seg_pace_count) {
    Segment s;
    const int b0 = rx[0];
    if (str_read_step == UploadStep::expect_toggle0 && b0 == 0x00) {
        s.taken = true;
        s.count = 7;
        str_read_step = UploadStep::expect_toggle1;
    } else if (str_read_step == UploadStep::expect_toggle1 && b0 == 0x10) {
        s.taken = true;
        s.count = 7;
        str_read_step = UploadStep::expect_toggle0;
    } else if (str_read_step == UploadStep::expect_toggle0 && b0 >= 0x01 && b0 <= 0x0F) {
        s.taken = s.last = true;
        s.count = last_segment_count(b0, 0x01);
    } else if (str_read_step == UploadStep::expect_toggle1 && b0 >= 0x11 && b0 <= 0x1F) {
        s.taken = s.last = true;
        s.count = last_segment_count(b0, 0x11);
    } else {
        return s;
    }
    for (int i = 0; i < s.count; ++i) s.bytes[static_cast<std::size_t>(i)] = rx[1 + i];
    // Any taken segment restarts the pacing count, not only the last one.
    seg_pace_count = 0;
    if (s.last) str_read_step = UploadStep::idle;
    return s;
}

}  // namespace tavro
