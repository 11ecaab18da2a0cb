/*
 * Takes over writes to the store, initialise and reboot objects and keeps two snapshots of the
 * writable numeric values. initial_ is taken at the first request of any kind, and stored_ is
 * refreshed by each store command. While a reboot's silent window lasts, every read and write is
 * taken over with no answer; outside it, other keys pass on to later engines and the store. A
 * reboot writes stored_ back into the store, and initialise writes initial_ back.
 */
#include "sim/maintenance_engine.h"

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {
// Keys are index << 8 | subindex, so this range is 0x1010:01 to 0x1010:03.
constexpr std::int32_t store_all = 0x101001;
constexpr std::int32_t store_application = 0x101003;
constexpr std::int32_t store_control = 0x2FF001;
constexpr std::int32_t store_motor = 0x2FF003;
constexpr std::uint32_t abort_cannot_store = 0x08000020;
constexpr std::uint32_t abort_value_range = 0x06090030;
constexpr std::uint32_t store_value = 1;
constexpr std::uint32_t initialise_value = 10;

// These are ranges, so subindexes between the ends are command objects too: 0x2FF0:02 lies between
// 0x2FF0:01 and 0x2FF0:03.
bool is_command_object(std::int32_t key) {
    return (key >= store_all && key <= store_application) ||
           (key >= store_control && key <= store_motor) || key == reboot_object;
}
}  // namespace

MaintenanceEngine::MaintenanceEngine(std::uint16_t reboot_key) : reboot_key_(reboot_key) {}

// Text values and command objects are left out, so a restore never rewrites the command objects
// themselves.
MaintenanceEngine::Values MaintenanceEngine::writable_values(DriveContext& ctx) const {
    Values v;
    for (const auto& [key, o] : ctx.store().objects())
        if (o.writable && !o.is_text() && !is_command_object(key)) v[key] = o.value;
    return v;
}

// A key that has left the store since the snapshot is skipped rather than recreated.
void MaintenanceEngine::restore(DriveContext& ctx, const Values& values) {
    for (const auto& [key, value] : values)
        if (SimObject* o = ctx.store().find(key)) o->value = value;
}

void MaintenanceEngine::take_snapshots(DriveContext& ctx) {
    // The snapshots are taken only once, so initial_ reflects the store as it was at the first
    // request after seeding.
    if (have_snapshots_) return;
    have_snapshots_ = true;
    initial_ = writable_values(ctx);
    stored_ = initial_;
}

std::optional<EngineReply> MaintenanceEngine::on_read(DriveContext& ctx, std::int32_t) {
    take_snapshots(ctx);
    // A no-answer reply still takes the request over, so neither later engines nor the store
    // answer during the restart.
    if (restarting(ctx)) return EngineReply::no_answer();
    return std::nullopt;
}

std::optional<EngineReply> MaintenanceEngine::on_write(DriveContext& ctx, std::int32_t key,
                                                       std::uint32_t value, int size) {
    take_snapshots(ctx);
    if (restarting(ctx)) return EngineReply::no_answer();
    if (!is_command_object(key)) return std::nullopt;
    const SdoBytes done = sdo_answer(sdo_write_done, key, value);
    auto refuse = [&](std::uint32_t code) { return EngineReply::answer(abort_answer(key, code)); };

    if (key >= store_all && key <= store_application) {
        if (size != 4) return refuse(abort_length_mismatch);
        if (value != store_signature) return refuse(abort_cannot_store);
    } else if (key == reboot_object) {
        if (size != 2) return refuse(abort_length_mismatch);
        if (value != reboot_key_) return refuse(abort_value_range);
        ++reboots;
        restore(ctx, stored_);
        // For a reboot at 5,000,000 µs, the drive stays silent until 5,200,000 µs.
        running_from_us_ = ctx.now_us() + std::int64_t{reboot_ms} * 1000;
        return EngineReply::answer(done);
    } else {
        if (size != 1) return refuse(abort_length_mismatch);
        const bool initialise = key == store_control && value == initialise_value;
        if (value != store_value && !initialise) return refuse(abort_value_range);
        // Initialise restores initial_ without refreshing stored_ and without counting as a store,
        // so a reboot afterwards goes back to the last stored values.
        if (initialise) {
            ++initialisations;
            restore(ctx, initial_);
            return EngineReply::answer(done);
        }
    }
    // Reached both by the 0x1010 signature and by the value 1 on 0x2FF0:01 to 03.
    ++stores;
    stored_ = writable_values(ctx);
    return EngineReply::answer(done);
}

}  // namespace tavro::sim
