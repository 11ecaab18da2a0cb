#pragma once
// The drive's digital I/O states, error words and fault history as a user sees them move:
//   0x2010:0A  real inputs: the terminal levels, a simulated input (0x2010:02) reads high
//   0x2010:0B  effective inputs: the real inputs with the polarity (0x2010:01) applied (bit set
//              inverts)
//   0x2010:15  internal outputs: what the drive's output functions ask for
//   0x2010:14  real outputs: the internal outputs, a simulated output (0x2010:0E) on, with the
//              polarity (0x2010:0D) applied
// Only bits 0..7 carry states. Control commands set the terminals and internal outputs, the two
// error words (0x2601:00, 0x2602:00) and the fault records (0x2610..0x2617, subindex 1..8):
//   dio in BITS | dio out BITS
//   errors W1 [W2]
//   fault K CODE TIME [DCV RPM CUR TEMP MODE PWM]     record K 1..8
// Numbers decimal or 0x hex. A command's values reach the store at the drive's next tick or
// request.
//
// Runs on PtyDrive's serving thread under its lock (control() under the same lock).
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/drive_engine.h"

namespace tavro::sim {

class DioErrorsEngine : public DriveEngine {
  public:
    std::uint8_t terminals = 0;
    std::uint8_t internal_outputs = 0;

    std::optional<EngineReply> on_write(DriveContext& ctx, std::int32_t key, std::uint32_t value,
                                        int size) override;
    std::optional<EngineReply> on_read(DriveContext& ctx, std::int32_t key) override;
    void tick(DriveContext& ctx) override;
    std::optional<std::string> control(std::string_view line) override;

    // The state word `key` reads now, or nullopt when it is no state word.
    std::optional<std::uint16_t> state_word(const ObjectStore& store, std::int32_t key) const;

  private:
    void flush(DriveContext& ctx);
    std::vector<std::pair<std::int32_t, std::int64_t>> pending_;
};

}  // namespace tavro::sim
