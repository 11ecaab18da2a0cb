#pragma once
// The bytes waiting to go out on the simulated line, in order. An item leaves no earlier than its
// due time, and an item with a gap no earlier than that long after the item before it has left:
// a writer that runs late (a loaded machine) never shortens a gap the drive promised, such as the
// pause inside a split answer.
//
// Not thread-safe by itself: PtyDrive uses it under its lock.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "sim/drive_core.h"
#include "sim/frame_log.h"

namespace tavro::sim {

class LineQueue {
  public:
    // Writes up to `size` bytes; returns how many were taken, or -1 with errno set.
    using Write = std::function<long(const char* data, std::size_t size)>;
    enum class Result { done, line_full, failed };

    void push(Outgoing item) { items_.push_back({std::move(item)}); }
    void clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    // When the head item may leave; -1 when nothing waits.
    std::int64_t next_due_us() const { return items_.empty() ? -1 : items_.front().item.due_us; }

    // Writes every item that is due at `now`, logging each when its first byte leaves.
    Result write_due(std::int64_t now, const Write& write, FrameLog& log);

  private:
    struct Item {
        Outgoing item;
        std::size_t written = 0;
    };
    std::deque<Item> items_;
};

}  // namespace tavro::sim
