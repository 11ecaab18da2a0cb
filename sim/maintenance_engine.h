#pragma once
// The drive's store, initialise and reboot commands:
//   0x1010:01..03  the store signature 0x65766173 ("save") stores the parameters
//   0x2FF0:01      1 stores the control parameters, 10 sets them back to their initial values
//   0x2FF0:02, 03  1 stores the communication or motor parameters
//   0x2FFF:00      the reboot key restarts the drive: after reboot_ms of silence it answers again
//                  with the values last stored (changes not stored are lost)
// Any other value is refused with an abort. The initial values are those the store held at the
// first request. Counts of each command are kept for tests.
//
// Runs on PtyDrive's serving thread under its lock: tests read it through with_core.
#include <map>

#include "setup/drive_keys.h"
#include "sim/drive_engine.h"

namespace tavro::sim {

class MaintenanceEngine : public DriveEngine {
  public:
    static constexpr int reboot_ms = 200;
    static constexpr std::uint32_t store_signature = 0x65766173;

    explicit MaintenanceEngine(std::uint16_t reboot_key = default_reboot_key);

    int stores = 0;           // any store command
    int initialisations = 0;  // 0x2FF0:01 = 10
    int reboots = 0;

    std::optional<EngineReply> on_write(DriveContext& ctx, std::int32_t key, std::uint32_t value,
                                        int size) override;
    std::optional<EngineReply> on_read(DriveContext& ctx, std::int32_t key) override;

  private:
    using Values = std::map<std::int32_t, std::uint32_t>;
    void take_snapshots(DriveContext& ctx);
    Values writable_values(DriveContext& ctx) const;
    static void restore(DriveContext& ctx, const Values& values);
    bool restarting(const DriveContext& ctx) const { return ctx.now_us() < running_from_us_; }

    std::uint16_t reboot_key_;
    bool have_snapshots_ = false;
    Values initial_;
    Values stored_;
    std::int64_t running_from_us_ = 0;
};

}  // namespace tavro::sim
