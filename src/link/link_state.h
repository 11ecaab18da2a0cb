#pragma once
// The link state that the scheduler, its activities and the windows share. One instance, owned by
// the main window's link; touched only on the user-interface thread.
#include <QByteArray>
#include <cstdint>

#include "link/ref_values.h"

namespace tavro {

// poll_state: the background cycle's list.
enum PollState : std::int32_t { poll_identity = 0, poll_monitor = 1, poll_scope = 2 };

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
    std::int32_t sendmod = 0;    // 0 send, 1 receive, other: the tick does nothing
    std::int16_t timer1_in = 0;  // -1 while a tick runs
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

    SendHalf send_half_owner() const { return Com_Change; }
    bool pages_have_link() const { return Com_Change == SendHalf::page_polling; }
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
