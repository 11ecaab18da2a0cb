#pragma once
// What went over the line, both ways, with the time since the drive started. Bounded: the oldest
// entries go once `capacity` is reached, so a long demo run does not grow without end.
//
// Not thread-safe by itself: PtyDrive writes it under its lock and hands copies out.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tavro::sim {

enum class LogKind {
    rx,       // an accepted request frame
    tx,       // bytes written to the line (a frame, or one half of a split frame)
    skipped,  // received bytes that formed no frame for this node
    text_rx,  // bytes taken by an engine in text mode
    text_tx,  // text an engine sent
    note,     // what the drive did about a request (a dropped answer, a fault)
};

struct FrameLogEntry {
    std::int64_t t_us = 0;
    LogKind kind = LogKind::rx;
    std::string bytes;  // raw bytes; for a note, its text
};

class FrameLog {
  public:
    explicit FrameLog(std::size_t capacity = 20000) : capacity_(capacity) {}
    void add(std::int64_t t_us, LogKind kind, std::string bytes);
    void clear() { entries_.clear(); }
    std::vector<FrameLogEntry> entries() const { return {entries_.begin(), entries_.end()}; }
    std::size_t size() const { return entries_.size(); }

  private:
    std::size_t capacity_;
    std::deque<FrameLogEntry> entries_;
};

const char* log_kind_name(LogKind kind);
// "   12.345 ms  tx    7F 4F 01 26 00 05 00 00 00 B6" (a note shows its text).
std::string format_log_entry(const FrameLogEntry& entry);
std::string hex_bytes(const std::string& bytes);

}  // namespace tavro::sim
