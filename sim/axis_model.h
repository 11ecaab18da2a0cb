#pragma once
// A small servo axis for the simulated drive: the velocity command (the target velocity, or in
// position mode a proportional position loop towards the target position) drives the actual
// velocity through a first-order lag; the position integrates the velocity; the current follows
// the acceleration; a little deterministic noise rides on velocity and current while the axis
// moves (at rest it reads exactly, and until it first moves the store keeps its values). Drives
// the simulated drive's capture.
//
// step() uses the lag's exact solution, so any step length gives the same curve. Plain value
// type, no locks (the engines own theirs under PtyDrive's lock).
#include <cstdint>
#include <optional>

namespace tavro::sim {

class ObjectStore;

class AxisModel {
  public:
    static constexpr double velocity_lag_s = 0.02;     // time constant of the velocity response
    static constexpr double position_gain = 20.0;      // 1/s, position loop in position mode
    static constexpr double current_per_accel = 0.01;  // current units per (velocity unit / s)
    static constexpr double velocity_noise = 1.0;      // peak, velocity units
    static constexpr double current_noise = 2.0;       // peak, current units
    static constexpr std::int8_t position_mode = 1;    // 0x6060 value of profile position

    // Inputs: 0x6060 mode, 0x60FF target velocity, 0x607A target position.
    void read_inputs(const ObjectStore& store);
    // Outputs into the store's actual-value objects.
    void write_outputs(ObjectStore& store) const;
    void step(double dt_s);
    // The value of a model object by ObjectKey, nullopt for objects the model does not drive.
    std::optional<std::int64_t> value_of(std::int32_t key) const;

    std::int8_t mode = 3;
    double target_velocity = 0;
    double target_position = 0;
    double position = 0;
    double velocity = 0;
    double current = 0;
    double velocity_command = 0;
    std::uint32_t noise_state = 12345;
    bool has_moved = false;

  private:
    double noise(double peak);
    double velocity_noise_now_ = 0;
};

}  // namespace tavro::sim
