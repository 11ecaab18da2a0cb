/*
 * Keeps a bounded record of the line traffic and renders it as text. add drops the oldest entry
 * once capacity is reached, and format_log_entry prints the time in milliseconds, the kind's name,
 * and then either a note's text or the bytes in hex.
 */
#include "sim/frame_log.h"

#include <cstdio>

namespace tavro::sim {

void FrameLog::add(std::int64_t t_us, LogKind kind, std::string bytes) {
    // A capacity of zero turns logging off entirely instead of letting every add evict the entry
    // it just made.
    if (capacity_ == 0) return;
    if (entries_.size() >= capacity_) entries_.pop_front();
    entries_.push_back({t_us, kind, std::move(bytes)});
}

const char* log_kind_name(LogKind kind) {
    switch (kind) {
        case LogKind::rx:
            return "rx";
        case LogKind::tx:
            return "tx";
        case LogKind::skipped:
            return "skip";
        case LogKind::text_rx:
            return "text-rx";
        case LogKind::text_tx:
            return "text-tx";
        case LogKind::note:
            return "note";
    }
    return "?";
}

std::string hex_bytes(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        // The buffer of four holds two hex digits and the terminating NUL; the byte goes through
        // unsigned char so values above 0x7F never print as sign-extended.
        std::snprintf(b, sizeof b, "%02X", c);
        if (!out.empty()) out += ' ';
        out += b;
    }
    return out;
}

std::string format_log_entry(const FrameLogEntry& entry) {
    char head[48];
    // For t_us 12345 the head is "    12.345 ms  tx      ": the time is padded to 10 characters
    // and the kind name to 7, so the columns line up.
    std::snprintf(head, sizeof head, "%10.3f ms  %-7s ", static_cast<double>(entry.t_us) / 1000.0,
                  log_kind_name(entry.kind));
    return head + (entry.kind == LogKind::note ? entry.bytes : hex_bytes(entry.bytes));
}

}  // namespace tavro::sim
