/*
 * Runs the sweep one request and one answer at a time. sweep_next_request sends the current step's
 * object from the steps table, carrying a setting or a buffer address. sweep_take_answer checks
 * the reply against the same table row, stores what the reply carries and advances tuner_step. The
 * buffer steps loop through buffer_answer, which moves tuner_phase, tuner_index, base_data and
 * offset through the three buffer regions. arm must be called first; end_sweep stops the activity
 * whether the sweep finished, was refused or ran past the arrays.
 */
#include "tuner/sweep_activity.h"

#include "link/drive_link.h"
#include "link/link_state.h"

namespace tavro {
namespace {

constexpr TunerStep first_step = TunerStep::write_start_frequency;
constexpr TunerStep last_step = TunerStep::read_buffer;
constexpr std::int16_t speed_base = 1024;
constexpr int start_command = 14;

// One table row per step: the object key, the data size, the direction, and the command byte the
// answer must carry.
struct StepDef {
    std::int32_t key;
    std::uint8_t size;  // bytes, the request's size code
    bool write;
    std::uint8_t answer;  // the expected command byte
};

// Steps write_start_frequency to read_buffer, in order.
constexpr StepDef steps[] = {
    {0x304002, 2, true, sdo_write_done}, {0x304003, 2, true, sdo_write_done},
    {0x304004, 2, true, sdo_write_done}, {0x60F910, 2, true, sdo_write_done},
    {0x304001, 1, true, sdo_write_done}, {0x304001, 1, false, sdo_value1},
    {0x30400A, 1, false, sdo_value1},    {0x641003, 4, false, sdo_value4},
    {0x651003, 2, false, sdo_value2},    {0x60F901, 2, false, sdo_value2},
    {0x60F902, 2, false, sdo_value2},    {0x304005, 4, true, sdo_write_done},
    {0x304005, 4, false, sdo_value4},
};

// Finds a step's row by its distance from first_step, so the enum values from
// write_start_frequency to read_buffer must be consecutive and in the table's order. Any other
// step, such as warm_up, gives null.
const StepDef* step_def(TunerStep step) {
    if (step < first_step || step > last_step) return nullptr;
    return &steps[static_cast<int>(step) - static_cast<int>(first_step)];
}

}  // namespace

SweepActivity::SweepActivity(DriveLink& link, LinkState& state) : link_(link), st_(state) {}

bool SweepActivity::running() const {
    return st_.tuner_active == SweepState::running;
}

void SweepActivity::arm(const SweepSettings& s) {
    data_ = SweepData{};
    data_.start_f = s.start_f;
    data_.end_f = s.end_f;
    data_.step_f = s.step_f;
    data_.mag_current = s.mag_current;
    data_.tuner_points = s.tuner_points;
    aborts_in_a_row_ = 0;
    st_.tuner_active = SweepState::running;
    st_.tuner_step = TunerStep::warm_up;
    st_.tuner_rx_grace = 0;
    tuner_index = 0;
    tuner_phase = SweepBuffer::current_data;
    base_data = 0;
    offset = 0;
}

// Nothing is sent for steps outside the table. Read requests carry a value of 0, and the last
// argument is 0 for a write and 1 for a read.
void SweepActivity::sweep_next_request() {
    const StepDef* def = step_def(st_.tuner_step);
    if (!def) return;
    double value = 0;
    switch (st_.tuner_step) {
        case TunerStep::write_start_frequency:
            value = data_.start_f;
            break;
        case TunerStep::write_stop_frequency:
            value = data_.end_f;
            break;
        case TunerStep::write_frequency_step:
            value = data_.step_f;
            break;
        case TunerStep::write_current:
            value = data_.mag_current;
            break;
        case TunerStep::start_sweep:
            value = start_command;
            break;
        case TunerStep::write_buffer_address:
            // For example, the third current pair is read at word 4 and the first speed value at
            // word 1024.
            value = static_cast<std::int16_t>(base_data + offset);
            break;
        default:
            break;
    }
    link_.sendata2(object_address(def->key, def->size), value, def->write ? 0 : 1);
}

// Takes the command byte from rx[0] and the data from rx[4] to rx[7]; the tick always ends,
// whether or not the answer was used.
Take SweepActivity::take_answer(std::int32_t key) {
    const SdoBytes& rx = link_.rx_data;
    sweep_take_answer(rx[0], key, rx[4], rx[5], rx[6], rx[7]);
    return Take::end_tick;
}

void SweepActivity::sweep_take_answer(std::uint8_t command, std::int32_t key, std::uint8_t d0,
                                      std::uint8_t d1, std::uint8_t d2, std::uint8_t d3) {
    const StepDef* def = step_def(st_.tuner_step);
    // An answer for another object is dropped without touching the abort count; the step stays, so
    // its request goes out again on the next tick.
    if (!def || key != def->key) return;
    // Below the limit the step stays and is requested again. At the limit the sweep ends before
    // on_refused is called, so the callback already sees the sweep idle.
    if (command == sdo_abort) {
        if (++aborts_in_a_row_ >= abort_limit) {
            end_sweep();
            if (on_refused) on_refused(key);
        }
        return;
    }
    // Any non-abort answer for this object resets the count, even one with the wrong command byte,
    // which is then dropped.
    aborts_in_a_row_ = 0;
    if (command != def->answer) return;
    // Low byte first.
    const std::uint32_t u16 = d0 | (d1 << 8);
    switch (st_.tuner_step) {
        case TunerStep::await_sweep_end:
            if (d0 != 0) return;  // the drive is still sweeping
            break;
        case TunerStep::read_movebit:
            data_.movebit_f = d0;
            break;
        case TunerStep::read_motor_code: {
            const std::uint32_t u32 = u16 | (static_cast<std::uint32_t>(d2) << 16) |
                                      (static_cast<std::uint32_t>(d3) << 24);
            // Beyond the signed range the two's complement is kept and the sweep goes on; the
            // reference value takes only what the unit formulas can use, as the identity list does.
            data_.Motorcode_f = static_cast<std::int32_t>(u32);
            st_.ref_values.store(RefToken::ref_64100320, u32);
            break;
        }
        case TunerStep::read_max_current:
            // The word is kept as signed 16-bit here, while the reference value receives it
            // unsigned.
            data_.imax_f = static_cast<std::int16_t>(u16);
            st_.ref_values.store(RefToken::ref_65100310, u16);
            break;
        case TunerStep::read_speed_kp:
            data_.kvp_f = static_cast<float>(u16);
            break;
        case TunerStep::read_speed_ki:
            data_.kvi_f = static_cast<float>(u16);
            break;
        case TunerStep::read_buffer:
            // buffer_answer sets the next step itself, so next_step is skipped here.
            buffer_answer(d0, d1, d2, d3);
            return;
        default:
            break;
    }
    st_.tuner_step = next_step(st_.tuner_step);
}

void SweepActivity::buffer_answer(std::uint8_t d0, std::uint8_t d1, std::uint8_t d2,
                                  std::uint8_t d3) {
    const int n = data_.tuner_points;
    // Every buffer answer sends the step back to the address write, so the next tick requests the
    // next address; only end_sweep leaves this loop.
    st_.tuner_step = TunerStep::write_buffer_address;
    if (tuner_phase == SweepBuffer::current_data) {
        // An index outside the array ends the sweep without on_finished, so data_ is never handed
        // over.
        if (tuner_index < 0 || tuner_index >= tuner_current_entries) return end_sweep();
        base_data = 0;
        // Each read covers two words, so pair k sits at word 2k. With n = 20 the pairs come from
        // words 0 to 38, then 40 speed values from words 1024 to 1102, then the closing pair from
        // word 0.
        offset = static_cast<std::int16_t>(offset + 2);
        // The last two bytes hold the real part and the first two the imaginary part, each low
        // byte first.
        data_.tuner_cur_re[tuner_index] = static_cast<std::int16_t>(d2 | (d3 << 8));
        data_.tuner_cur_im[tuner_index] = static_cast<std::int16_t>(d0 | (d1 << 8));
        if (++tuner_index >= n) {
            tuner_index = 0;
            tuner_phase = SweepBuffer::speed_data;
            base_data = speed_base;
            offset = 0;
        }
    } else if (tuner_phase == SweepBuffer::speed_data) {
        if (tuner_index < 0 || tuner_index >= tuner_speed_entries) return end_sweep();
        base_data = speed_base;
        offset = static_cast<std::int16_t>(offset + 2);
        // The high word comes first: bytes d1 d0 d3 d2 from most to least significant.
        const std::uint32_t v = (static_cast<std::uint32_t>(d1) << 24) |
                                (static_cast<std::uint32_t>(d0) << 16) | (d3 << 8) | d2;
        data_.tuner_speed[tuner_index] = static_cast<std::int32_t>(v);
        // Two values per point: its real part and its imaginary part.
        if (++tuner_index >= 2 * n) {
            tuner_index = 0;
            tuner_phase = SweepBuffer::closing_read;
            base_data = 0;
            offset = 0;
        }
    } else {
        // The closing pair at address 0: its data are not used.
        tuner_phase = SweepBuffer::current_data;
        end_sweep();
        if (on_finished) on_finished(data_);
    }
}

// Both fields go back to their idle values; a new sweep needs arm, which also resets the buffer
// counters and the data.
void SweepActivity::end_sweep() {
    st_.tuner_step = TunerStep::warm_up;
    st_.tuner_active = SweepState::idle;
}

}  // namespace tavro
