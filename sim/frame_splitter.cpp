/*
 * Scans the receive buffer for the first 10-byte window whose first byte is the node id and whose
 * tenth byte equals frame_checksum of the window. It hands that frame out and moves the bytes
 * before it into the caller's skipped string.
 */
#include "sim/frame_splitter.h"

namespace tavro::sim {

std::optional<SdoFrame> FrameSplitter::next(std::string& skipped) {
    std::size_t start = 0;
    std::optional<SdoFrame> found;
    // Only windows with 10 bytes left are tried. For 13 buffered bytes with no match, starts 0 to
    // 3 are tried, 4 bytes go to skipped and 9 stay for the next append.
    while (buffer_.size() - start >= 10) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(buffer_.data() + start);
        if (b[0] == node_ && frame_checksum(b) == b[9]) {
            SdoFrame f;
            for (int i = 0; i < 10; ++i) f[i] = b[i];
            found = f;
            break;
        }
        ++start;
    }
    skipped.append(buffer_, 0, start);
    buffer_.erase(0, start + (found ? 10 : 0));
    return found;
}

std::string FrameSplitter::take_rest() {
    std::string rest;
    rest.swap(buffer_);
    return rest;
}

}  // namespace tavro::sim
