#pragma once
// Named ways for the simulated drive to misbehave, switched on per test or from the control
// interface. All off by default. Vanishing is not a switch but an act: PtyDrive::vanish().
#include <cstdint>
#include <map>
#include <optional>

namespace tavro::sim {

struct SimFaults {
    // No answer at all. A silenced request is still carried out (a write still writes, a segment
    // still advances): it is the answer that is lost, as on a noisy line.
    bool silent = false;
    int silent_requests = 0;  // answer none of the next N requests, then answer again
    bool corrupt_checksum = false;
    std::optional<std::uint8_t> answer_node;  // answer as this node id instead of our own
    // Each answer leaves in two writes: the first `split_at` bytes, then the rest after a gap.
    bool split = false;
    int split_at = 5;
    int split_gap_ms = 50;
    int delay_ms = 0;  // every answer leaves this long after its request arrived
    std::map<std::int32_t, std::uint32_t> abort_objects;  // ObjectKey -> abort code
    // An object also listed here is aborted only this many more times, then answered again.
    std::map<std::int32_t, int> abort_times;
    // Per object: leave the next N requests for it unanswered (carried out all the same); a
    // negative N never answers it.
    std::map<std::int32_t, int> silent_objects;
    bool echo_request = false;  // the request goes back out unchanged before the answer
};

}  // namespace tavro::sim
