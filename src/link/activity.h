#pragma once
// One activity of the link scheduler: a send operation for the send half of a tick and a receive
// operation for each accepted frame. Called by LinkScheduler on the user-interface thread.
#include <cstdint>

namespace tavro {

// How a receive operation leaves the receive loop.
enum class Take {
    end_tick,    // the tick ends
    pass_over,   // the frame is passed over: read the next frame at once
    next_stage,  // go on (read the next frame while at least 4 bytes wait)
};

class Activity {
  public:
    virtual ~Activity() = default;
    // Sends at most one request; may hand the send half to another activity.
    virtual void next_request() = 0;
    // `key` is the ObjectKey of the accepted frame in DriveLink::rx_data.
    virtual Take take_answer(std::int32_t key) = 0;
};

}  // namespace tavro
