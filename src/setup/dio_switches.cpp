/*
 * Builds the 16-bit simulate and polarity words that a switch click writes, and the pictures each
 * row is drawn with. DioSwitches::click first checks enabled, which needs the row to be shown and
 * its word to have been read in the current background epoch. It then composes the word from
 * LiveStatus::io_rows and the last word read, sends it with DriveLink::sendata2 and restarts the
 * background cycle. The clicked cell in io_rows is flipped locally and notify_io is raised, so the
 * change shows before the drive's next reply. A simulate click resets the poll to the identity
 * list and drops stale serial input before writing; a polarity click drops it after the restart.
 */
#include "setup/dio_switches.h"

#include "link/drive_link.h"
#include "link/link_state.h"
#include "setup/dio_assignment.h"

namespace tavro {
namespace {
// Returns a pointer to the IoRow bool that the switch kind reads and flips, so one code path
// serves both kinds.
bool IoRow::*switch_cell(DioSwitch kind) {
    return kind == DioSwitch::simulate ? &IoRow::simulate : &IoRow::polarity;
}

// Returns the LiveWord whose read enables this direction's switches.
LiveWord switch_word(bool output, DioSwitch kind) {
    if (kind == DioSwitch::simulate)
        return output ? LiveWord::dout_simulate : LiveWord::din_simulate;
    return output ? LiveWord::dout_polarity : LiveWord::din_polarity;
}

// The serial input waiting is stale once the background cycle starts again.
void discard_waiting(DriveLink& link, const LinkState& st) {
    // Nothing is discarded while the scope state holds the cycle or while the port is closed.
    if (st.poll_state != poll_scope && link.port_open()) link.port()->discard_input();
}
}  // namespace

std::int32_t dio_switch_key(bool output, DioSwitch kind) {
    if (kind == DioSwitch::simulate) return output ? 0x20100E : 0x201002;
    return output ? 0x20100D : 0x201001;
}

std::uint16_t dio_compose_switch_word(const std::array<IoRow, 16>& rows, DioSwitch kind, int r,
                                      std::int32_t last_read) {
    const bool output = dio_row_is_output(r);
    const int first = output ? 8 : 0;
    const int shown = output ? 7 : 8;  // OUT8 has no row of its own to take bit 7 from
    // For outputs, bit 7 carries over from last_read. For inputs, all of bits 0..7 come from rows
    // 0..7.
    std::uint32_t low = output ? (static_cast<std::uint32_t>(last_read) & 0x80u) : 0u;
    for (int k = 0; k < shown; ++k)
        if (rows[first + k].*switch_cell(kind)) low |= 1u << k;
    // r - first is the clicked row's index within its direction.
    low ^= 1u << (r - first);
    // Example: an output polarity click on row 10, with last_read 0x1280 and rows 8 and 10 on,
    // gives low = 0x80 | 0x01 | 0x04 = 0x85. Toggling bit 2 leaves 0x81, so the word is 0x1281.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(last_read) & 0xFF00u) |
                                      (low & 0xFFu));
}

std::array<DioPicture, 4> dio_row_pictures(const IoRow& row, bool output) {
    auto sw = [](bool on) { return on ? DioPicture::switch_on : DioPicture::switch_off; };
    auto state = [](bool on) { return on ? DioPicture::state_on : DioPicture::state_off; };
    // Inputs show the real state, then the effective state. Outputs show the internal state, then
    // the real state.
    return {sw(row.simulate), state(output ? row.internal : row.real), sw(row.polarity),
            state(output ? row.real : row.internal)};
}

DioSwitches::DioSwitches(DriveLink& link, LinkState& st, LiveStatus& live)
    : link_(link), st_(st), live_(live) {}

bool DioSwitches::enabled(int r, DioSwitch kind, bool partner) const {
    return dio_row_shown(r, partner) &&
           live_.has_read(st_.background_epoch, switch_word(dio_row_is_output(r), kind));
}

bool DioSwitches::click(int r, DioSwitch kind, bool partner) {
    if (!enabled(r, kind, partner)) return false;
    const bool output = dio_row_is_output(r);
    if (kind == DioSwitch::simulate) {
        // Unless the scope holds the cycle, the poll starts again from entry 0 of the identity
        // list before the write.
        if (st_.poll_state != poll_scope) {
            st_.set_entry(0);
            st_.poll_state = poll_identity;
        }
        discard_waiting(link_, st_);
    }
    std::int32_t last = 0;
    if (kind == DioSwitch::simulate)
        last = output ? live_.doutData : live_.dinData;
    else
        last = output ? live_.doutPolarity : live_.dinPolarity;
    const std::uint16_t word = dio_compose_switch_word(live_.io_rows, kind, r, last);
    const bool sent = link_.sendata2(object_address(dio_switch_key(output, kind), 2), word, 0);
    dio_restart_background(st_);
    // A polarity click discards the waiting input only after the restart.
    if (kind == DioSwitch::polarity) discard_waiting(link_, st_);
    // Shown at once; the next monitor answer shows the drive's own bit.
    bool& cell = live_.io_rows[r].*switch_cell(kind);
    cell = !cell;
    live_.notify_io();
    // The return value reflects only the send. The local toggle happens either way.
    return sent;
}

}  // namespace tavro
