#pragma once
// The drive's frequency sweep. Writing 14 to 0x3040:01 runs the sweep at once over the motion
// model with the settings in 0x3040:02 (start, Hz), 0x3040:03 (stop), 0x3040:04 (step), 0x60F9:10
// (excitation current) and 0x3040:0A (scale shift): N = (stop - start) / step + 1 points, rounded
// halves to even. 0x3040:01 then reads 14 for `busy_reads` reads, then 0. Writing a word address
// to 0x3040:05 and reading it gives the two buffer words from there on:
//   words 2i, 2i+1            current of point i: imaginary part, real part (signed 16 bits)
//   words 1024+4i .. 1024+4i+3 speed of point i: real part, imaginary part (signed 32 bits, high
//                              word first)
// The speed words are scaled so that the tuner's analysis recovers the model's plant, computed
// from the rounded current words as the drive would measure it.
//
// Runs on PtyDrive's serving thread (see drive_engine.h). Control: "sweep" commands.
#include <array>
#include <cstdint>

#include "sim/drive_engine.h"
#include "sim/motion_model.h"

namespace tavro::sim {

class SweepEngine : public DriveEngine {
  public:
    static constexpr int buffer_words = 4096;
    static constexpr int speed_base = 1024;
    static constexpr int max_points = 500;

    MotionModel model;
    int busy_reads = 3;

    std::optional<EngineReply> on_write(DriveContext& drive, std::int32_t key, std::uint32_t value,
                                        int size) override;
    std::optional<EngineReply> on_read(DriveContext& drive, std::int32_t key) override;
    std::optional<std::string> control(std::string_view line) override;

    // The point count of the last sweep, and its buffer.
    int points() const { return points_; }
    const std::array<std::uint16_t, buffer_words>& buffer() const { return buffer_; }

  private:
    bool run_sweep(DriveContext& drive);

    std::array<std::uint16_t, buffer_words> buffer_{};
    int points_ = 0;
    int busy_left_ = 0;
    std::uint32_t window_ = 0;
};

}  // namespace tavro::sim
