/*
 * Simulates a frequency sweep. Writing 14 to the sweep command takes start, stop, step, excitation
 * and shift from the store and computes each point's current-loop response and resulting speed
 * words into a word buffer. The command then reads as busy for busy_reads reads. The buffer is
 * read two words at a time through the window object, whose written value picks the first word.
 * control() sets the busy count and the model from "sweep" lines.
 */
#include "sim/sweep_engine.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {

constexpr std::int32_t sweep_command = 0x304001;
constexpr std::int32_t start_frequency = 0x304002;
constexpr std::int32_t stop_frequency = 0x304003;
constexpr std::int32_t frequency_step = 0x304004;
constexpr std::int32_t buffer_window = 0x304005;
constexpr std::int32_t scale_shift = 0x30400A;
constexpr std::int32_t excitation_current = 0x60F910;
constexpr std::uint32_t start_value = 14;
constexpr std::uint32_t abort_value_range = 0x06090030;
// What the tuner's analysis divides the speed words by: 2^9 and its per-point rate n * d, and the
// plant scale 576 / 100.
constexpr double speed_unit = 512;
constexpr double plant_scale = 5.76;

// The drive's own decimation at f Hz (16000 samples a second, at most 300 per period).
double decimation(int f) {
    int n = 16000 / f;
    int d = 1;
    while (n > 300) {
        n /= 2;
        d *= 2;
    }
    return static_cast<double>(n) * d;
}

std::int64_t clamp_round(double v, double low, double high) {
    return static_cast<std::int64_t>(std::nearbyint(std::fmin(std::fmax(v, low), high)));
}

std::int64_t value_or(DriveContext& drive, std::int32_t key) {
    return drive.store().value(key).value_or(0);
}

}  // namespace

std::optional<EngineReply> SweepEngine::on_write(DriveContext& drive, std::int32_t key,
                                                 std::uint32_t value, int size) {
    if (key == sweep_command && size == 1) {
        if (value == start_value) {
            // A rejected start leaves the earlier buffer and point count as they were, because
            // run_sweep checks before it clears anything.
            if (!run_sweep(drive)) return EngineReply::answer(abort_answer(key, abort_value_range));
            busy_left_ = busy_reads;
        } else if (value == 0) {
            // Writing 0 ends the busy phase at once; the buffer is kept.
            busy_left_ = 0;
        } else {
            return EngineReply::answer(abort_answer(key, abort_value_range));
        }
        return EngineReply::answer(sdo_answer(sdo_write_done, key, value));
    }
    if (key == buffer_window && size == 4) {
        window_ = value;
        return EngineReply::answer(sdo_answer(sdo_write_done, key, value));
    }
    return std::nullopt;
}

std::optional<EngineReply> SweepEngine::on_read(DriveContext&, std::int32_t key) {
    if (key == sweep_command) {
        std::uint32_t state = 0;
        // Busy reads answer 14 until busy_left_ runs out, and 0 after that.
        if (busy_left_ > 0) {
            --busy_left_;
            state = start_value;
        }
        return EngineReply::answer(value_answer(key, 1, state));
    }
    if (key == buffer_window) {
        if (window_ + 1 >= static_cast<std::uint32_t>(buffer_words))
            return EngineReply::answer(abort_answer(key, abort_value_range));
        // The word at window_ is the low half of the answer and the next word the high half.
        const std::uint32_t v = buffer_[window_] | (std::uint32_t{buffer_[window_ + 1]} << 16);
        return EngineReply::answer(value_answer(key, 4, v));
    }
    return std::nullopt;
}

bool SweepEngine::run_sweep(DriveContext& drive) {
    const auto start = value_or(drive, start_frequency);
    const auto stop = value_or(drive, stop_frequency);
    const auto step = value_or(drive, frequency_step);
    const double mag = static_cast<double>(value_or(drive, excitation_current));
    const auto shift = value_or(drive, scale_shift);
    // The speed is divided by 2^shift, which is why the shift is held to 0..62.
    if (step <= 0 || shift < 0 || shift > 62) return false;
    // Example: start 10, stop 100 and step 10 give 90 / 10 + 1 = 10 points.
    const double count = std::nearbyint(static_cast<double>(stop - start) / step + 1);
    if (count < 1 || count > max_points) return false;
    points_ = static_cast<int>(count);
    buffer_.fill(0);
    for (int i = 0; i < points_; ++i) {
        const std::int64_t f = start + i * step;
        // Points outside 1..16000 Hz stay zero, which also keeps decimation() from dividing by
        // zero.
        if (f <= 0 || f > 16000) continue;
        const std::complex<double> wanted = mag * model.current_loop(static_cast<double>(f));
        const auto im = clamp_round(wanted.imag(), -32768, 32767);
        const auto re = clamp_round(wanted.real(), -32768, 32767);
        // Each point takes two words from word 2i: the imaginary part first, then the real part.
        buffer_[2 * i] = static_cast<std::uint16_t>(im);
        buffer_[2 * i + 1] = static_cast<std::uint16_t>(re);
        // The speed is computed from the current as stored (rounded and clamped), not from the
        // exact value.
        const std::complex<double> measured(static_cast<double>(re), static_cast<double>(im));
        const std::complex<double> speed =
            model.plant(static_cast<double>(f)) * measured * plant_scale * speed_unit *
            decimation(static_cast<int>(f)) / std::ldexp(1.0, static_cast<int>(shift));
        const double parts[2] = {speed.real(), speed.imag()};
        for (int k = 0; k < 2; ++k) {
            const auto v =
                static_cast<std::uint32_t>(clamp_round(parts[k], -2147483648.0, 2147483647.0));
            // Speed words start at speed_base, four per point: the real part, then the imaginary
            // part, each with its high word first.
            const int at = speed_base + 4 * i + 2 * k;
            buffer_[at] = static_cast<std::uint16_t>(v >> 16);  // high word first
            buffer_[at + 1] = static_cast<std::uint16_t>(v);
        }
    }
    return true;
}

std::optional<std::string> SweepEngine::control(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word, what;
    in >> word;
    if (word != "sweep") return std::nullopt;
    std::vector<double> args;
    in >> what;
    for (double v; in >> v;) args.push_back(v);
    // A token that is not a number stops the loop before the end of input and is reported as an
    // error.
    const bool trailing = !in.eof();
    if (trailing) return "error: numbers expected\n";
    // A bare "sweep" only reports the state; a value out of range changes no setting.
    if (what == "busy" && args.size() == 1 && args[0] >= 0 && args[0] <= 1e6)
        busy_reads = static_cast<int>(args[0]);
    else if (what == "loop" && args.size() == 1 && args[0] > 0)
        model.current_bandwidth_hz = args[0];
    else if (what == "plant" && args.size() == 3 && args[1] > 0 && args[2] >= 0)
        std::tie(model.gain, model.inertia, model.friction) = std::tie(args[0], args[1], args[2]);
    else if (!what.empty())
        return "error: sweep busy N, sweep loop HZ or sweep plant K J B expected\n";
    std::ostringstream s;
    s << "ok sweep busy " << busy_reads << " loop " << model.current_bandwidth_hz << " plant "
      << model.gain << ' ' << model.inertia << ' ' << model.friction << " points " << points_
      << '\n';
    return s.str();
}

}  // namespace tavro::sim
