#pragma once
// Finds request frames in the received byte stream. A frame is any 10 bytes that start with our
// node id and carry a valid checksum; everything else is passed over one byte at a time, so stray
// text ("hi\r"), damaged frames and frames for other nodes never put us out of step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/sdo_frame.h"

namespace tavro::sim {

class FrameSplitter {
  public:
    explicit FrameSplitter(std::uint8_t node) : node_(node) {}
    void set_node(std::uint8_t node) { node_ = node; }

    void append(std::string_view bytes) { buffer_.append(bytes); }
    // The next frame, if a whole one is waiting; bytes passed over on the way are appended to
    // `skipped`. An incomplete tail stays for the next append.
    std::optional<SdoFrame> next(std::string& skipped);
    // Everything still waiting, emptied (for an engine that takes over the line).
    std::string take_rest();
    std::size_t waiting() const { return buffer_.size(); }

  private:
    std::uint8_t node_;
    std::string buffer_;
};

}  // namespace tavro::sim
