/*
 * Simulates the digital I/O state words and lets control commands set the error words and fault
 * history. Reads of the four state words are computed from the terminal and output fields and the
 * polarity and simulate objects, then stored so the store matches what the line saw. control() has
 * no drive context, so error and fault values are queued in pending_. Every on_write, on_read and
 * tick first calls flush, which writes the queue to the store. dio values live in the fields and
 * take effect on the very next read.
 */
#include "sim/dio_errors_engine.h"

#include <sstream>
#include <string>

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {

// Keys are index << 8 | subindex; 0x20100A is object 2010:0A.
constexpr std::int32_t in_polarity = 0x201001, in_simulate = 0x201002, in_real = 0x20100A,
                       in_effective = 0x20100B, out_polarity = 0x20100D, out_simulate = 0x20100E,
                       out_real = 0x201014, out_internal = 0x201015;
constexpr std::int32_t error_word1 = 0x260100, error_word2 = 0x260200;
// Record K sits at index 0x2610 + K - 1: K = 3 gives 0x261200, and the subindex is then ORed in.
constexpr std::int32_t first_record = 0x261000;  // record K at 0x2610 + K - 1

// stoull with base 0 reads decimal, 0x hex, and octal after a leading 0, so "010" gives 8. A minus
// is refused up front because stoull would wrap it to a huge value. Any stoull exception, for text
// or for overflow, becomes nullopt, as do trailing characters and values above 32 bits.
std::optional<std::int64_t> number(const std::string& s) {
    if (s.empty() || s[0] == '-') return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long long v = std::stoull(s, &used, 0);
        if (used != s.size() || v > 0xFFFFFFFFull) return std::nullopt;
        return static_cast<std::int64_t>(v);
    } catch (...) {
        return std::nullopt;
    }
}

std::uint32_t low_byte(const ObjectStore& store, std::int32_t key) {
    // A missing object reads as 0, so absent polarity or simulate objects change nothing.
    return static_cast<std::uint32_t>(store.value(key).value_or(0)) & 0xFFu;
}

}  // namespace

std::optional<std::uint16_t> DioErrorsEngine::state_word(const ObjectStore& store,
                                                         std::int32_t key) const {
    // A simulated input reads high whatever the terminal level: terminals 0x05 and simulate 0x02
    // give real inputs 0x07. With polarity 0x01 the effective inputs are 0x07 ^ 0x01 = 0x06.
    const std::uint32_t real_in = terminals | low_byte(store, in_simulate);
    switch (key) {
        case in_real:
            return static_cast<std::uint16_t>(real_in);
        case in_effective:
            return static_cast<std::uint16_t>((real_in ^ low_byte(store, in_polarity)) & 0xFFu);
        case out_internal:
            return internal_outputs;
        case out_real:
            // Simulated outputs are switched on before the polarity is applied: internal 0x03,
            // simulate 0x04 and polarity 0x01 give (0x07) ^ 0x01 = 0x06.
            return static_cast<std::uint16_t>(((internal_outputs | low_byte(store, out_simulate)) ^
                                               low_byte(store, out_polarity)) &
                                              0xFFu);
        default:
            return std::nullopt;
    }
}

void DioErrorsEngine::flush(DriveContext& ctx) {
    for (const auto& [key, value] : pending_) ctx.store().set_value(key, value);
    pending_.clear();
}

std::optional<EngineReply> DioErrorsEngine::on_write(DriveContext& ctx, std::int32_t, std::uint32_t,
                                                     int) {
    // Pending values are flushed before the request is handled, and nullopt passes the write on to
    // later engines and the store.
    flush(ctx);
    return std::nullopt;
}

std::optional<EngineReply> DioErrorsEngine::on_read(DriveContext& ctx, std::int32_t key) {
    flush(ctx);
    const auto v = state_word(ctx.store(), key);
    if (!v) return std::nullopt;
    // The read is answered as a two-byte value even though only bits 0..7 carry state.
    ctx.store().set_value(key, *v);  // so "get" shows what the line saw
    return EngineReply::answer(value_answer(key, 2, *v));
}

void DioErrorsEngine::tick(DriveContext& ctx) {
    flush(ctx);
}

std::optional<std::string> DioErrorsEngine::control(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string cmd;
    in >> cmd;
    if (cmd != "dio" && cmd != "errors" && cmd != "fault") return std::nullopt;
    std::string what;
    if (cmd == "dio") in >> what;
    std::vector<std::int64_t> args;
    for (std::string w; in >> w;) {
        const auto v = number(w);
        if (!v) return "error: numbers expected\n";
        args.push_back(*v);
    }
    if (cmd == "dio") {
        if ((what != "in" && what != "out") || args.size() != 1 || args[0] > 0xFF)
            return "error: dio in BITS or dio out BITS expected (0..255)\n";
        (what == "in" ? terminals : internal_outputs) = static_cast<std::uint8_t>(args[0]);
        return "ok dio in " + std::to_string(terminals) + " out " +
               std::to_string(internal_outputs) + "\n";
    }
    if (cmd == "errors") {
        if (args.empty() || args.size() > 2 || args[0] > 0xFFFF ||
            (args.size() == 2 && args[1] > 0xFFFF))
            return "error: errors W1 [W2] expected (16-bit words)\n";
        // Error words are queued and reach 2601:00 and 2602:00 only at the next flush.
        pending_.push_back({error_word1, args[0]});
        if (args.size() == 2) pending_.push_back({error_word2, args[1]});
        return "ok\n";
    }
    // fault K CODE TIME [DCV RPM CUR TEMP MODE PWM]
    if ((args.size() != 3 && args.size() != 9) || args[0] < 1 || args[0] > 8)
        return "error: fault K CODE TIME [DCV RPM CUR TEMP MODE PWM] expected, K 1..8\n";
    const std::int32_t record = first_record + static_cast<std::int32_t>((args[0] - 1) << 8);
    // Subindex 1 holds the code and 7 the time; the six optional values go to subindices 2, 3, 4,
    // 5, 6 and 8, in the order DCV RPM CUR TEMP MODE PWM.
    pending_.push_back({record | 1, args[1]});
    pending_.push_back({record | 7, args[2]});
    if (args.size() == 9) {
        constexpr int fields[] = {2, 3, 4, 5, 6, 8};
        for (int i = 0; i < 6; ++i) pending_.push_back({record | fields[i], args[3 + i]});
    }
    return "ok\n";
}

}  // namespace tavro::sim
