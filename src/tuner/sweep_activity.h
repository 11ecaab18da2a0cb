#pragma once
// The frequency sweep as an activity of the link scheduler. Once armed (LinkState::tuner_active
// running, tuner_step warm_up) the scheduler runs three warm-up ticks, then calls
// sweep_next_request on every send tick and sweep_take_answer with every good answer. The steps:
//   3..7   write start, stop, step frequency, excitation current, then 14 to 0x3040:01
//   8      read 0x3040:01 until it reads 0 (the drive has finished)
//   9..13  read the scale shift, motor code, peak current, Kvp and Kvi
//   14,15  write a buffer address to 0x3040:05 and read two words back: N current pairs from
//          word 0, 2N speed values from word 1024, then one closing pair at address 0
// An answer is taken only with the expected command byte and object; anything else is dropped and
// the step's request goes out again. Ten aborts in a row of one step end the sweep.
//
// The sweep reads into its own SweepData and hands it over only when the last answer is in, so an
// interrupted sweep leaves the previous measurement whole. User-interface thread only.
#include <QString>
#include <cstdint>
#include <functional>

#include "link/activity.h"
#include "tuner/sweep_data.h"
#include "tuner/sweep_start.h"

namespace tavro {

class DriveLink;
struct LinkState;

// tuner_phase: which part of the drive's sweep buffer is being read.
enum class SweepBuffer : std::uint8_t {
    current_data = 0,  // the current pairs from word 0
    speed_data = 1,    // the speed values from word 1024
    closing_read = 2,  // the one pair at address 0 that ends the sweep
};

class SweepActivity : public Activity {
  public:
    // A step the drive aborted this often in a row ends the sweep.
    static constexpr int abort_limit = 10;

    SweepActivity(DriveLink& link, LinkState& state);

    // Called with the sweep's data when the closing answer is in (inside the receive tick),
    // after tuner_active is back to idle.
    std::function<void(const SweepData&)> on_finished;
    // Called when the drive refused a step abort_limit times: the object refused (ObjectKey).
    std::function<void(std::int32_t key)> on_refused;

    // Arms a sweep with these settings, from the warm-up and the first point. Replaces a running
    // sweep.
    void arm(const SweepSettings& settings);
    bool running() const;

    void sweep_next_request();
    // Command byte, ObjectKey and the four data bytes of a good answer.
    void sweep_take_answer(std::uint8_t command, std::int32_t key, std::uint8_t d0, std::uint8_t d1,
                           std::uint8_t d2, std::uint8_t d3);

    // Activity
    void next_request() override { sweep_next_request(); }
    Take take_answer(std::int32_t key) override;

    // Progress, for the window and tests.
    SweepBuffer tuner_phase = SweepBuffer::current_data;
    std::int16_t tuner_index = 0;
    std::int16_t base_data = 0;
    std::int16_t offset = 0;
    const SweepData& data() const { return data_; }

  private:
    void end_sweep();
    void buffer_answer(std::uint8_t d0, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3);

    DriveLink& link_;
    LinkState& st_;
    SweepData data_;
    int aborts_in_a_row_ = 0;
};

}  // namespace tavro
