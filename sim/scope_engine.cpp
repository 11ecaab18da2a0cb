/*
 * Simulates the drive's capture object. Writing 1 to the run key fills a byte buffer with samples
 * of the mapped channels; reads of the run key then step through states 1, 2 and 3, and the buffer
 * key answers with the buffer as a segmented upload. Between captures, tick() advances the live
 * model by the real elapsed time and writes its outputs into the store. Arming first brings the
 * model up to date, then samples a copy, so the live model keeps real time.
 */
#include "sim/scope_engine.h"

#include <sstream>
#include <vector>

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {
constexpr std::int32_t run_key = 0x230007;
constexpr std::int32_t buffer_key = 0x230010;
constexpr std::int32_t period_key = 0x230008;
constexpr std::int32_t count_key = 0x23000A;

struct Mapped {
    std::int32_t key;
    int bytes;
};

std::uint32_t stored(const ObjectStore& s, std::int32_t key) {
    const SimObject* o = s.find(key);
    return o ? o->value : 0;
}

// A mapping packs key << 8 | bit length: 0x60640020 gives key 0x606400 and 32 bits, so 4 bytes.
// Any length from 16 to 31 bits takes 2 bytes, and anything shorter takes 1. A zero mapping adds
// no channel.
void add_mapping(std::vector<Mapped>& out, std::uint32_t m) {
    if (m == 0) return;
    const int bits = static_cast<int>(m & 0xFF);
    out.push_back({static_cast<std::int32_t>(m >> 8), bits >= 32 ? 4 : bits >= 16 ? 2 : 1});
}

// CH1..CH4 in order; a 32-bit mapping of a pair stands for both of its channels.
std::vector<Mapped> mapped_channels(const ObjectStore& s) {
    std::vector<Mapped> out;
    for (int pair = 0; pair < 2; ++pair) {
        // Pair 0 checks 0x230005 and otherwise 0x230001 and 0x230002; pair 1 checks 0x230006 and
        // otherwise 0x230003 and 0x230004.
        const std::uint32_t wide = stored(s, 0x230005 + pair);
        if (wide != 0) {
            add_mapping(out, wide);
            continue;
        }
        add_mapping(out, stored(s, 0x230001 + pair * 2));
        add_mapping(out, stored(s, 0x230002 + pair * 2));
    }
    return out;
}
}  // namespace

void ScopeEngine::advance_model(DriveContext& ctx) {
    const std::int64_t now = ctx.now_us();
    model.read_inputs(ctx.store());
    // The first call only sets the time base (model_at_us_ starts at -1); later calls step the
    // model by the elapsed seconds.
    if (model_at_us_ >= 0 && now > model_at_us_) model.step((now - model_at_us_) / 1e6);
    model_at_us_ = now;
    model.write_outputs(ctx.store());
}

void ScopeEngine::tick(DriveContext& ctx) {
    advance_model(ctx);
}

void ScopeEngine::arm(DriveContext& ctx) {
    advance_model(ctx);
    ++arms;
    armed_ = true;
    reads_since_arm_ = 0;
    armed_at_us_ = ctx.now_us();
    const std::vector<Mapped> channels = mapped_channels(ctx.store());
    int per_sample = 0;
    for (const Mapped& m : channels) per_sample += m.bytes;
    // Example: a period of 4 ticks gives 4 x 62.5 us = 250 us between samples.
    const double period_s = stored(ctx.store(), period_key) * tick_us / 1e6;
    int count = static_cast<int>(stored(ctx.store(), count_key));
    // A count that overflows the buffer is cut to whole samples: 8 bytes per sample and 2000
    // samples give 8192 / 8 = 1024. With no mapped channel, there are no samples.
    if (per_sample > 0 && count * per_sample > buffer_bytes) count = buffer_bytes / per_sample;
    if (per_sample == 0) count = 0;
    // This is the capture time the run-key reads wait for: 1024 samples at 250 us give 256000 us.
    capture_us_ = static_cast<std::int64_t>(count * period_s * 1e6);
    buffer_.clear();
    AxisModel m = model;  // the capture runs ahead on a copy; the live model keeps real time
    for (int i = 0; i < count; ++i) {
        for (const Mapped& c : channels) {
            // A key the model does not produce falls back to the stored value, and then to 0.
            const std::int64_t v = m.value_of(c.key).value_or(ctx.store().value(c.key).value_or(0));
            const auto bits = static_cast<std::uint32_t>(v);
            for (int b = 0; b < c.bytes; ++b) buffer_.push_back(static_cast<char>(bits >> (8 * b)));
        }
        m.step(period_s);
    }
}

std::optional<EngineReply> ScopeEngine::on_write(DriveContext& ctx, std::int32_t key,
                                                 std::uint32_t value, int size) {
    if (key != run_key) return std::nullopt;
    // The request is built before the checks so that the completion echoes its data bytes.
    SdoBytes request = sdo_answer(size == 1   ? sdo_write1
                                  : size == 2 ? sdo_write2
                                              : sdo_write4,
                                  key, value);
    if (size != 1) return EngineReply::answer(abort_answer(key, abort_length_mismatch));
    if (value == 1 && refuses_arming) {
        return EngineReply::answer(abort_answer(key, abort_general));
    } else if (value == 1) {
        arm(ctx);
    } else if (value == 0) {
        ++stops;
        armed_ = false;
    } else {
        return EngineReply::answer(abort_answer(key, 0x06090030));
    }
    return EngineReply::answer(write_done_answer(request));
}

std::optional<EngineReply> ScopeEngine::on_read(DriveContext& ctx, std::int32_t key) {
    if (key == buffer_key) return EngineReply::upload_of(buffer_);
    if (key != run_key) return std::nullopt;
    int state = 0;
    // Each read while armed moves the state on: the first read gives 1, the second 2, and later
    // reads give 2 until capture_us_ has passed. Then the state is 3 and the engine disarms, so
    // the next read answers 0. With never_completes set, every read answers 1.
    if (armed_) {
        ++reads_since_arm_;
        const bool time_up = ctx.now_us() - armed_at_us_ >= capture_us_;
        if (never_completes)
            state = 1;
        else if (reads_since_arm_ == 1)
            state = 1;
        else if (reads_since_arm_ == 2 || !time_up)
            state = 2;
        else if (reads_since_arm_ >= 3 && state == 0) {
            state = 3;
            armed_ = false;  // the next read finds the buffer ready
        }
    }
    return EngineReply::answer(value_answer(key, 1, static_cast<std::uint32_t>(state)));
}

// Words are split on whitespace; a bare "scope" only reports the state.
std::optional<std::string> ScopeEngine::control(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word, what, value;
    in >> word >> what >> value;
    if (word != "scope") return std::nullopt;
    if (what == "stuck" && (value == "on" || value == "off"))
        never_completes = value == "on";
    else if (what == "refuse" && (value == "on" || value == "off"))
        refuses_arming = value == "on";
    else if (!what.empty())
        return "error: scope stuck on|off or scope refuse on|off expected\n";
    std::ostringstream s;
    s << "ok scope stuck " << (never_completes ? "on" : "off") << " refuse "
      << (refuses_arming ? "on" : "off") << " arms " << arms << " stops " << stops << " bytes "
      << buffer_.size() << '\n';
    return s.str();
}

}  // namespace tavro::sim
