#pragma once
// The drive's capture object 0x2300 with a small motion model behind it:
//   01..04  mappings of CH1..CH4 (ObjectKey x 256 + bit length), 05/06 a 32-bit object for the
//           pair CH1/CH2 or CH3/CH4 (then 01/02 or 03/04 are not used), 08 period in ticks of
//           62.5 us, 0A samples; these and 09, 0B..0E are plain objects of the store.
//   07      write 1 arms a capture, 0 stops; reads after arming go 1, 2, then 3 once the capture
//           time has passed, then 0 (a 1-byte answer, command 0x4F) with the buffer ready.
//   10      the buffer, by segmented upload: per sample one value per mapped channel, least
//           significant byte first, at most 8192 bytes.
// The capture triggers at once and samples the model (or a mapped object's stored value) at the
// configured period from the moment of arming. Between captures the model runs in real time and
// its actual values are kept in the store, so pages show them too.
//
// Runs on PtyDrive's serving thread under its lock; tests read and switch it through with_core.
// Control: "scope" commands.
#include <string>

#include "sim/axis_model.h"
#include "sim/drive_engine.h"

namespace tavro::sim {

class ScopeEngine : public DriveEngine {
  public:
    static constexpr int buffer_bytes = 8192;
    static constexpr double tick_us = 62.5;

    std::optional<EngineReply> on_write(DriveContext& ctx, std::int32_t key, std::uint32_t value,
                                        int size) override;
    std::optional<EngineReply> on_read(DriveContext& ctx, std::int32_t key) override;
    void tick(DriveContext& ctx) override;
    // "scope stuck on|off", "scope refuse on|off": the fault switches below; "scope": the
    // engine's state.
    std::optional<std::string> control(std::string_view line) override;

    // The bytes of the last capture, as the drive serves them.
    const std::string& buffer() const { return buffer_; }
    // Fault switch: the capture state never gets past 1.
    bool never_completes = false;
    // Fault switch: a write of 1 to 07 is aborted and arms nothing; the last capture stays.
    bool refuses_arming = false;
    int arms = 0;
    int stops = 0;
    AxisModel model;

  private:
    void arm(DriveContext& ctx);
    void advance_model(DriveContext& ctx);

    bool armed_ = false;
    int reads_since_arm_ = 0;
    std::int64_t armed_at_us_ = 0;
    std::int64_t capture_us_ = 0;
    std::int64_t model_at_us_ = -1;
    std::string buffer_;
};

}  // namespace tavro::sim
