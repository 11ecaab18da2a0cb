/*
 * Drains the queue head first through a write function the caller supplies. An item is never
 * written before its due time, a partial write resumes at the byte where it stopped, and once an
 * item has fully left, the next item's due time is pushed out by that item's gap.
 */
#include "sim/line_queue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tavro::sim {

LineQueue::Result LineQueue::write_due(std::int64_t now, const Write& write, FrameLog& log) {
    while (!items_.empty() && items_.front().item.due_us <= now) {
        Item& p = items_.front();
        // written keeps the progress of a short write, so the next attempt continues the same item
        // rather than resending it from the start.
        const long n = write(p.item.bytes.data() + p.written, p.item.bytes.size() - p.written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A full line returns with the head item and its progress kept, so the next call
            // carries on from the same byte.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Result::line_full;
            log.add(now, LogKind::note, std::string("write failed: ") + std::strerror(errno));
            // Any other write error drops everything still queued, so no half-sent frame is
            // followed by later ones.
            items_.clear();
            return Result::failed;
        }
        // Each item is logged once, in full, when its first bytes leave, not once for each partial
        // write.
        if (p.written == 0) log.add(now, p.item.kind, p.item.bytes);
        p.written += static_cast<std::size_t>(n);
        if (p.written < p.item.bytes.size()) continue;
        items_.pop_front();
        // The gap counts from now, when the previous item finished. With due 1000, gap 500 and the
        // previous item done at 1800, the next item becomes due at 2300.
        if (!items_.empty() && items_.front().item.gap_after_previous_us > 0) {
            Outgoing& next = items_.front().item;
            next.due_us = std::max(next.due_us, now + next.gap_after_previous_us);
        }
    }
    return Result::done;
}

}  // namespace tavro::sim
