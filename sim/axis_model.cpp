/*
 * Simulates a servo axis and moves its values in and out of an ObjectStore. read_inputs takes the
 * mode and targets from the store, step advances velocity, position and current by a time interval
 * using the last inputs read, and write_outputs stores every key in driven_keys through value_of.
 * value_of rounds each state value to an integer, and write_outputs writes nothing until the axis
 * has moved once.
 */
#include "sim/axis_model.h"

#include <cmath>

#include "sim/object_store.h"

namespace tavro::sim {
namespace {
constexpr std::int32_t mode_key = 0x606000;
constexpr std::int32_t target_velocity_key = 0x60FF00;
constexpr std::int32_t target_position_key = 0x607A00;
// Actual values the model drives.
constexpr std::int32_t position_internal_key = 0x606300;
constexpr std::int32_t position_actual_key = 0x606400;
constexpr std::int32_t velocity_demand_key = 0x606B00;
constexpr std::int32_t velocity_actual_key = 0x606C00;
constexpr std::int32_t torque_actual_key = 0x607700;
constexpr std::int32_t current_actual_key = 0x607800;
constexpr std::int32_t current_iq_key = 0x60F60C;
constexpr std::int32_t velocity_error_key = 0x60F916;
constexpr std::int32_t position_loop_key = 0x60FB08;
constexpr std::int32_t position_demand_key = 0x60FC00;
// The keys write_outputs stores; a key left out here is not written, even if value_of knows it.
constexpr std::int32_t driven_keys[] = {
    position_internal_key, position_actual_key, velocity_demand_key, velocity_actual_key,
    torque_actual_key,     current_actual_key,  current_iq_key,      velocity_error_key,
    position_loop_key,     position_demand_key};

// llround rounds halves away from zero: 2.5 becomes 3, -2.5 becomes -3.
std::int64_t whole(double v) {
    return static_cast<std::int64_t>(std::llround(v));
}
}  // namespace

void AxisModel::read_inputs(const ObjectStore& store) {
    // With no stored mode the previous mode stays; targets that are not in the store fall back to
    // 0.
    mode = static_cast<std::int8_t>(store.value(mode_key).value_or(mode));
    target_velocity = static_cast<double>(store.value(target_velocity_key).value_or(0));
    target_position = static_cast<double>(store.value(target_position_key).value_or(0));
}

void AxisModel::write_outputs(ObjectStore& store) const {
    // An axis that never moved leaves the drive's stored values as they were seeded.
    if (!has_moved) return;
    // A key whose value_of is nullopt is skipped.
    for (std::int32_t key : driven_keys)
        if (auto v = value_of(key)) store.set_value(key, *v);
}

double AxisModel::noise(double peak) {
    // A small linear congruential generator: the same curve on every run.
    noise_state = noise_state * 1664525u + 1013904223u;
    // The top 24 bits are scaled to [0, 1), mapped to [-1, 1) and multiplied by peak; a shifted
    // state of 2^23 gives exactly 0.
    return ((noise_state >> 8) / double(1u << 24) * 2 - 1) * peak;
}

void AxisModel::step(double dt_s) {
    // A zero, negative or NaN step leaves the state unchanged, since NaN fails the comparison.
    if (!(dt_s > 0)) return;
    // In position mode the command is 20 per second times the position error: a target of 1000 at
    // position 0 asks for 20000 units per second.
    velocity_command =
        mode == position_mode ? position_gain * (target_position - position) : target_velocity;
    // At rest the axis is still: no noise, so a resting drive reads its values exactly.
    const bool moving = velocity_command != 0 || std::fabs(velocity) > 1e-9;
    // Once true, has_moved stays true, so the outputs keep being written after the axis comes to
    // rest again.
    has_moved = has_moved || moving;
    const double before = velocity;
    // With dt = 0.02 s, k is about 0.368, so the velocity closes about 63% of the gap to the
    // command in one step.
    const double k = std::exp(-dt_s / velocity_lag_s);
    velocity = velocity_command + (velocity - velocity_command) * k;
    // Exact integral of the lag over the step.
    position += velocity_command * dt_s + (before - velocity_command) * velocity_lag_s * (1 - k);
    // The current is scaled from the mean acceleration over the step, plus noise only while
    // moving.
    current = current_per_accel * (velocity - before) / dt_s + (moving ? noise(current_noise) : 0);
    // The velocity noise is drawn once per step, so every reading taken before the next step sees
    // the same value.
    velocity_noise_now_ = moving ? noise(velocity_noise) : 0;
}

std::optional<std::int64_t> AxisModel::value_of(std::int32_t key) const {
    // Both velocity_actual and velocity_error use this one noisy value, so they stay consistent
    // with each other.
    const double v = velocity + velocity_noise_now_;
    switch (key) {
        case position_internal_key:
        case position_actual_key:
            return whole(position);
        case velocity_demand_key:
            return whole(velocity_command);
        case velocity_actual_key:
            return whole(v);
        case torque_actual_key:
        case current_actual_key:
        case current_iq_key:
            return whole(current);
        case velocity_error_key:
            return whole(velocity_command - v);
        case position_loop_key:
            // The position loop's output reads 0 outside position mode.
            return whole(mode == position_mode ? velocity_command : 0);
        case position_demand_key:
            // Outside position mode the demand follows the actual position.
            return whole(mode == position_mode ? target_position : position);
        default:
            return std::nullopt;
    }
}

}  // namespace tavro::sim
