#pragma once
// The link state that the scheduler, its activities and the windows share. One instance, owned by
// the main window's link; touched only on the user-interface thread.
#include <QByteArray>
#include <cstdint>

#include "link/ref_values.h"

namespace tavro {

// poll_state: the background cycle's list.
enum PollState : std::int32_t { poll_identity = 0, poll_monitor = 1, poll_scope = 2 };

// scope_phase: where the oscilloscope's capture stands.
enum class ScopePhase : std::int32_t {
    idle = 0,
    armed = 1,  // the start (0x2300:07 := 1) is written
    // The drive reported capture state 1, 2 or 3.
    drive_waiting = 2,
    drive_sampling = 3,
    drive_finished = 4,
    upload_requested = 5,   // the read of 0x2300:10 went out
    segments_arriving = 6,  // the capture's segments come in
};

// tuner_active: whether the frequency sweep holds the link.
enum class SweepState : std::int16_t { idle = 0, running = -1 };

// tuner_step: the sweep's step. Three warm-up ticks, then one request per step in this order;
// after the buffer is read the sweep goes back to write_buffer_address for the next pair.
enum class TunerStep : std::uint8_t {
    warm_up = 0,  // 0 to 2
    write_start_frequency = 3,
    write_stop_frequency = 4,
    write_frequency_step = 5,
    write_current = 6,
    start_sweep = 7,
    await_sweep_end = 8,
    read_movebit = 9,
    read_motor_code = 10,
    read_max_current = 11,
    read_speed_kp = 12,
    read_speed_ki = 13,
    write_buffer_address = 14,
    read_buffer = 15,
};
inline constexpr int tuner_warmup_ticks = 3;
constexpr TunerStep next_step(TunerStep s) {
    return static_cast<TunerStep>(static_cast<std::uint8_t>(s) + 1);
}

// bulk_mode: the bulk transfer that holds the link, if any.
enum BulkMode : std::int32_t {
    bulk_none = 0,
    bulk_config_write = 1,
    bulk_config_read = 2,
    bulk_table_read = 3,
    bulk_table_write = 4,
};

// download_active: whether the firmware download holds the link.
enum class DownloadState : std::uint8_t { idle = 0, running = 1 };

// download_step: three preparation ticks, then the boot loader's dialogue, one step each; the
// block step returns to download_block_mode for the next block.
enum DownloadStep : std::uint8_t {
    download_prepare = 0,  // 0 to 2
    download_hello = 3,
    download_boot_entry = 4,  // only when the hello stays unanswered
    download_type = 5,
    download_erase = 6,
    download_block_mode = 7,
    download_block = 8,
    download_go = 9,
};

// sendmod: the half the next tick runs.
enum class TickHalf : std::int32_t { send = 0, receive = 1 };

// Com_Change: which of the two ever-running activities has the send half while no long
// operation (bulk transfer, sweep, firmware download) holds the link.
enum class SendHalf : std::int32_t { background_cycle = 0, page_polling = 1 };

// Who has the link is decided here only: activities and windows hand it over through the methods
// below, never by writing Com_Change or sub_Pointer themselves.
struct LinkState {
    // The reference values live where the unit formulas read them; tests may hand in their own.
    explicit LinkState(RefValues& refs = tavro::ref_values()) : ref_values(refs) {}
    LinkState(const LinkState&) = delete;
    LinkState& operator=(const LinkState&) = delete;

    // Tick halves and guard.
    TickHalf sendmod = TickHalf::send;
    std::int16_t timer1_in = 0;  // -1 while a tick runs: a nested tick returns at once
    std::int32_t poll_state = poll_identity;
    std::uint8_t poll_page = 0;
    std::uint8_t page_rounds = 0;
    std::uint8_t allow_add_pointer = 0;
    // Silence.
    std::int16_t Comm_Over_Time_Cnts = 350;
    std::int16_t no_response_cnts = 0;
    std::uint8_t sys_tick = 3;
    // Long operations.
    BulkMode bulk_mode = bulk_none;
    std::int32_t bulk_warmup = 0;
    std::int32_t bulk_pointer = 0;
    DownloadState download_active = DownloadState::idle;
    DownloadStep download_step = download_prepare;
    SweepState tuner_active = SweepState::idle;
    TunerStep tuner_step = TunerStep::warm_up;
    std::uint8_t tuner_rx_grace = 0;
    // Identity list.
    RefValues& ref_values;
    double fw_crc = 0;
    bool fw_crc_known = false;
    std::uint8_t g_FW_CRC_OK_overtimes = 0;
    // Passes that ended with a tested reference value still unknown; at two the list moves on.
    std::uint8_t ref_missing_passes = 0;
    // Monitor list.
    std::int16_t monitor_repeat = 0;
    ScopePhase scope_phase = ScopePhase::idle;
    // Counts the fresh starts of the background cycle; words read under an older count are
    // stale for controls that must wait for the drive's own state (switches, mask boxes).
    std::uint32_t background_epoch = 0;

    SendHalf send_half_owner() const { return Com_Change; }
    // The entry of the list being polled: grid row, PolledPage entry, or the index into the
    // identity, monitor or oscilloscope list.
    std::int16_t entry() const { return sub_Pointer; }
    // The activity that has the send half moves through its own list.
    void set_entry(int e) { sub_Pointer = static_cast<std::int16_t>(e); }
    void next_entry() { set_entry(sub_Pointer + 1); }

    // Back to the start of the background cycle with everything read afresh: the port open and
    // close, re_read_reset and the oscilloscope's return to normal mode all begin so.
    void restart_background() {
        ++background_epoch;
        hand_to_background(poll_identity);
        clear_identity_flags();
        allow_add_pointer = 0;
        page_rounds = 0;
    }

    // The background cycle takes the send half at entry 0 of the list it is on.
    void hand_to_background() {
        Com_Change = SendHalf::background_cycle;
        sub_Pointer = 0;
    }
    // ... of `list`.
    void hand_to_background(PollState list) {
        hand_to_background();
        poll_state = list;
    }

    // Page polling takes the send half at the first entry of the page in `slot` (a menu chose it).
    void hand_to_pages(int slot) {
        poll_page = static_cast<std::uint8_t>(slot);
        sub_Pointer = 0;
        allow_add_pointer = 0;
        Com_Change = SendHalf::page_polling;
    }
    // The background cycle is through: page polling goes on with the page it polled last, from
    // grid row 1, and the next cycle starts with the identity list.
    void resume_pages() {
        sub_Pointer = 1;
        Com_Change = SendHalf::page_polling;
        poll_state = poll_identity;
    }

    // The six known-flags and the checksum count go together.
    void clear_identity_flags() {
        ref_values.clear_known();
        fw_crc_known = false;
        g_FW_CRC_OK_overtimes = 0;
        ref_missing_passes = 0;
    }

  private:
    SendHalf Com_Change = SendHalf::background_cycle;
    std::int16_t sub_Pointer = 0;
};

}  // namespace tavro
