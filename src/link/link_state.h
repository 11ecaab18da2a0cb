#pragma once
// The link state that the scheduler, its activities and the windows share. One instance, owned by
// the main window's link; touched only on the user-interface thread.
#include <QByteArray>
#include <cstdint>

#include "dictionary/ref_values.h"

namespace tavro {

// poll_state: the background cycle's list.
enum PollState : std::int32_t { poll_identity = 0, poll_monitor = 1, poll_scope = 2 };

struct LinkState {
    // The reference values live where the unit formulas read them; tests may hand in their own.
    explicit LinkState(RefValues& refs = tavro::ref_values()) : ref_values(refs) {}
    LinkState(const LinkState&) = delete;
    LinkState& operator=(const LinkState&) = delete;

    // Tick halves and guard.
    std::int32_t sendmod = 0;    // 0 send, 1 receive, other: the tick does nothing
    std::int16_t timer1_in = 0;  // -1 while a tick runs
    // Who has the send half.
    std::int32_t Com_Change = 0;  // 1 page polling, 0 background cycle
    std::int16_t sub_Pointer = 0;
    std::int32_t poll_state = poll_identity;
    std::uint8_t poll_page = 0;
    std::uint8_t page_rounds = 0;
    std::uint8_t allow_add_pointer = 0;
    // Silence.
    std::int16_t Comm_Over_Time_Cnts = 350;
    std::int16_t no_response_cnts = 0;
    std::uint8_t sys_tick = 3;
    // Long operations.
    std::int32_t bulk_mode = 0;
    std::int32_t bulk_warmup = 0;
    std::int32_t bulk_pointer = 0;
    std::uint8_t download_active = 0;
    std::uint8_t download_step = 0;
    std::int16_t tuner_active = 0;  // -1 while the sweep runs
    std::uint8_t tuner_step = 0;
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
    // Capture phase of the oscilloscope activity (0 idle, 1 armed ... 6 segments arriving).
    std::int32_t scope_phase = 0;
    // Counts the fresh starts of the background cycle; words read under an older count are
    // stale for controls that must wait for the drive's own state (switches, mask boxes).
    std::uint32_t background_epoch = 0;

    // Back to the start of the background cycle with everything read afresh: the port open and
    // close, re_read_reset and the oscilloscope's return to normal mode all begin so.
    void restart_background() {
        ++background_epoch;
        Com_Change = 0;
        sub_Pointer = 0;
        poll_state = poll_identity;
        clear_identity_flags();
        allow_add_pointer = 0;
        page_rounds = 0;
    }

    // The six known-flags and the checksum count go together.
    void clear_identity_flags() {
        ref_values.clear_known();
        fw_crc_known = false;
        g_FW_CRC_OK_overtimes = 0;
        ref_missing_passes = 0;
    }
};

}  // namespace tavro
