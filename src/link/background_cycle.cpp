/*
 * Runs the background part of each tick as a three-state machine on st_.poll_state: identity,
 * monitor and scope. The identity list sends one of its eight objects per tick, stepping the entry
 * pointer it shares with the monitor list. After each full pass it decides whether to move on to
 * the monitor list. The monitor list sends its 26 objects, waits a few ticks, then hands over to
 * the oscilloscope or to page polling. Answers go into LinkState and LiveStatus, and each change
 * notifies LiveStatus's listeners.
 */
#include "link/background_cycle.h"

#include <optional>

#include "link/dio_functions.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/number_rules.h"

namespace tavro {

const std::array<std::int32_t, 8> BackgroundCycle::identity_ods{
    0x26010002, 0x26020002, 0x65100302, 0x64100304, 0x30400704, 0x60F61302, 0x60F61102, 0x1F560104};

const std::array<std::int32_t, 26> BackgroundCycle::monitor_ods{
    0x26050102, 0x26050402, 0x20100102, 0x20100202, 0x20100302, 0x20100402, 0x20100502,
    0x20100602, 0x20100702, 0x20100802, 0x20100902, 0x20100A02, 0x20100B02, 0x20100C02,
    0x20100D02, 0x20100E02, 0x20100F02, 0x20101002, 0x20101102, 0x20101202, 0x20101302,
    0x20101402, 0x20101502, 0x20101D02, 0x20101E02, 0x20101F02};

namespace {
// Completed identity passes that may still lack the firmware checksum, or a reference value,
// before the cycle gives up on it.
constexpr int identity_passes_before_giving_up = 2;
// After the last monitor entry the pointer keeps stepping without sending. monitor_pass_over runs
// once the stepped pointer reaches last + 5, which is 30 here.
constexpr int monitor_idle_ticks = 5;  // pointer runs to last index + 5
// Frames whose command byte falls outside this range are answered with next_stage and change
// nothing.
bool is_upload_answer(std::uint8_t command) {
    return command >= 0x41 && command <= 0x4F;
}
}  // namespace

BackgroundCycle::BackgroundCycle(DriveLink& link, LinkState& state, LiveStatus& live,
                                 LinkHost*& host)
    : link_(link), st_(state), live_(live), host_(host) {}

void BackgroundCycle::next_request() {
    switch (st_.poll_state) {
        case poll_identity:
            identity_next_request();
            break;
        case poll_monitor:
            // An armed capture takes over from the monitor list. Nothing is sent on this tick.
            if (st_.scope_phase == ScopePhase::armed) {
                st_.poll_state = poll_scope;
                return;
            }
            monitor_next_request();
            break;
        case poll_scope:
            if (scope_) {
                scope_->next_request();
            } else {
                // No oscilloscope activity: it has nothing to read, so pages come next.
                st_.resume_pages();
                st_.page_rounds = 0;
            }
            break;
        default:
            break;
    }
}

// An unknown state lets every frame through unchanged.
Take BackgroundCycle::take_answer(std::int32_t key) {
    switch (st_.poll_state) {
        case poll_identity:
            return identity_take_answer(key);
        case poll_monitor:
            return monitor_take_answer(key);
        case poll_scope:
            return scope_ ? scope_->take_answer(key) : Take::next_stage;
        default:
            return Take::next_stage;
    }
}

void BackgroundCycle::identity_next_request() {
    if (st_.scope_phase == ScopePhase::armed) {
        st_.poll_state = poll_scope;
        return;
    }
    // The pointer is shared with the monitor list, whose values run past 7, so any out-of-range
    // value starts the identity list again at 0.
    if (st_.entry() < 0 || st_.entry() >= static_cast<int>(identity_ods.size())) st_.set_entry(0);
    link_.sendata2(identity_ods[st_.entry()], 0, 1);
    st_.next_entry();
    // Returns until the pointer reaches 8, the end of a pass.
    if (st_.entry() != static_cast<int>(identity_ods.size())) return;

    // A pass is complete; decided before the answer to the last entry can arrive.
    st_.set_entry(0);
    // The four references needed to go on. ref_30400710 is stored but not required.
    const RefValues& r = st_.ref_values;
    const bool refs = r.is_known(RefToken::ref_64100320) && r.is_known(RefToken::ref_65100310) &&
                      r.is_known(RefToken::ref_60F61310) && r.is_known(RefToken::ref_60F61110);
    // Both checks may leave poll_state at identity, which starts a new pass with entry 0.
    if (refs && st_.fw_crc_known) {
        st_.poll_state = poll_monitor;
        return;
    }
    // On the second pass without a checksum, the cycle gives up on it, clears its label and
    // notifies.
    if (!st_.fw_crc_known && ++st_.g_FW_CRC_OK_overtimes >= identity_passes_before_giving_up) {
        st_.fw_crc_known = true;  // given up
        st_.g_FW_CRC_OK_overtimes = 0;
        live_.fw_crc_label.clear();
        live_.notify_download();
        st_.poll_state = poll_monitor;
    }
    // A reference object the drive never answers is given up the same way: its flag stays
    // clear (values that need it show "?????") and the monitor list still runs.
    if (!refs && ++st_.ref_missing_passes >= identity_passes_before_giving_up) {
        st_.ref_missing_passes = 0;
        st_.poll_state = poll_monitor;
    }
}

Take BackgroundCycle::identity_take_answer(std::int32_t key) {
    // The first received byte is the command byte.
    const std::uint8_t command = link_.rx_data[0];
    if (!is_upload_answer(command)) return Take::next_stage;
    int entry = -1;
    // A key matching no identity entry leaves entry at -1, and the switch stores nothing.
    for (int i = 0; i < static_cast<int>(identity_ods.size()); ++i) {
        if (key_of_address(identity_ods[i]) == key) {
            entry = i;
            break;
        }
    }
    auto store_u32 = [&](RefToken t) {
        // Values beyond the signed 32-bit width the formulas expect are not stored.
        const double v = link_.get_rx_data(type_u32);
        st_.ref_values.store(t, v);
    };
    switch (entry) {
        case 0:
        case 1:
            show_error_word(entry, static_cast<std::uint32_t>(link_.get_rx_data(type_u16)));
            break;
        case 2:
            // Decoded unsigned; held in 32 bits so 32768..65535 do not overflow.
            st_.ref_values.store(RefToken::ref_65100310, link_.get_rx_data(type_u16));
            break;
        case 3:
            store_u32(RefToken::ref_64100320);
            break;
        case 4:
            st_.ref_values.store(RefToken::ref_30400710, link_.get_rx_data(type_i32));
            break;
        case 5:
            store_u32(RefToken::ref_60F61310);
            break;
        case 6:
            store_u32(RefToken::ref_60F61110);
            break;
        // The raw bits are kept as a signed value, so 0xFFFFFFFF becomes -1.0. The label shows the
        // unsigned bits in hex.
        case 7: {
            const auto bits = static_cast<std::uint32_t>(link_.get_rx_data(type_u32));
            st_.fw_crc = static_cast<double>(static_cast<std::int32_t>(bits));
            live_.fw_crc_label = QString::fromStdString(hex_text(bits));
            st_.fw_crc_known = true;
            live_.notify_download();
            break;
        }
        default:
            break;
    }
    return Take::next_stage;
}

// Only word 0 sets the error picture. Word w fills lamps w*16 to w*16+15, red for each set bit, so
// word 1 fills lamps 16 to 31.
void BackgroundCycle::show_error_word(int word, std::uint32_t value) {
    if (word == 0)
        live_.set_error_picture(value != 0 ? ErrorPicture::errorred : ErrorPicture::errorgreen);
    live_.error_labels[word] = QString::fromStdString(hex_text(value, 4));
    for (int b = 0; b < 16; ++b)
        live_.error_lamps[word * 16 + b] = (value >> b) & 1 ? Lamp::red : Lamp::green;
    live_.notify_errors();
}

void BackgroundCycle::monitor_next_request() {
    const int last = static_cast<int>(monitor_ods.size()) - 1;
    // Here, unlike in the identity list, only a negative pointer is reset. Values past the list
    // are the wait ticks.
    if (st_.entry() < 0) st_.set_entry(0);
    if (st_.entry() <= last) {
        link_.sendata2(monitor_ods[st_.entry()], 0, 1);
        st_.next_entry();
        return;
    }
    st_.next_entry();
    if (st_.entry() < last + monitor_idle_ticks) return;
    monitor_pass_over();
}

void BackgroundCycle::monitor_pass_over() {
    // A pending repeat clears itself and runs the whole list once more before any hand-over.
    if (st_.monitor_repeat != 0) {
        st_.monitor_repeat = 0;
        st_.set_entry(0);
        return;
    }
    // A capture under way is followed even while the Scope window is hidden.
    if ((host_ && host_->scope_visible()) || st_.scope_phase != ScopePhase::idle) {
        st_.set_entry(0);
        st_.poll_state = poll_scope;
    } else {
        st_.resume_pages();
    }
}

Take BackgroundCycle::monitor_take_answer(std::int32_t key) {
    const std::uint8_t command = link_.rx_data[0];
    if (!is_upload_answer(command)) return Take::next_stage;
    // Every listed monitor answer is decoded as an unsigned 16-bit word.
    const auto value = static_cast<std::uint32_t>(link_.get_rx_data(type_u16));
    bool listed = false;
    for (std::int32_t a : monitor_ods) listed = listed || key_of_address(a) == key;
    if (!listed) return Take::next_stage;
    // The two mask words fill mask boxes 0 to 15 and 16 to 31, marked as read in the current
    // background epoch.
    if (key == 0x260501 || key == 0x260504) {
        const int base = key == 0x260501 ? 0 : 16;
        for (int b = 0; b < 16; ++b) live_.mask_boxes[base + b] = (value >> b) & 1;
        live_.mark_read(st_.background_epoch, base == 0 ? LiveWord::mask1 : LiveWord::mask2);
        live_.notify_errors();
    } else {
        show_io_word(key, value);
        show_function_word(key, value);
    }
    return Take::next_stage;
}

void BackgroundCycle::show_io_word(std::int32_t key, std::uint32_t value) {
    // Only keys whose upper part is 0x2010 carry I/O words.
    if ((key >> 8) != 0x2010) return;
    const int sub = key & 0xFF;
    // Subindexes up to 0x0B fill input rows 0 to 7, and the others fill output rows 8 to 15. Only
    // the low 8 bits are used.
    const bool input = sub <= 0x0B;
    bool IoRow::*cell = nullptr;
    std::int32_t* word = nullptr;
    std::optional<LiveWord> switch_word;
    switch (sub) {
        case 0x01:
            cell = &IoRow::polarity;
            word = &live_.dinPolarity;
            switch_word = LiveWord::din_polarity;
            break;
        case 0x02:
            cell = &IoRow::simulate;
            word = &live_.dinData;
            switch_word = LiveWord::din_simulate;
            break;
        // These four subindexes update their cells only, with no stored word and no read mark.
        case 0x0A:
            cell = &IoRow::real;
            break;
        case 0x0B:
            cell = &IoRow::internal;
            break;
        case 0x0D:
            cell = &IoRow::polarity;
            word = &live_.doutPolarity;
            switch_word = LiveWord::dout_polarity;
            break;
        case 0x0E:
            cell = &IoRow::simulate;
            word = &live_.doutData;
            switch_word = LiveWord::dout_simulate;
            break;
        case 0x14:
            cell = &IoRow::real;
            break;
        case 0x15:
            cell = &IoRow::internal;
            break;
        // Any other subindex returns before notifying. The function words are handled by
        // show_function_word.
        default:
            return;
    }
    const int first_row = input ? 0 : 8;
    for (int b = 0; b < 8; ++b) live_.io_rows[first_row + b].*cell = (value >> b) & 1;
    if (word) *word = static_cast<std::int32_t>(value);
    if (switch_word) live_.mark_read(st_.background_epoch, *switch_word);
    live_.notify_io();
}

void BackgroundCycle::show_function_word(std::int32_t key, std::uint32_t value) {
    if ((key >> 8) != 0x2010) return;
    const int sub = key & 0xFF;
    bool output = false;
    int slot = -1, row = -1;
    // Examples: sub 0x05 gives slot 2 and row 2, sub 0x1D gives slot 7 and row 7, sub 0x11 gives
    // output slot 2 and row 10, and sub 0x1E gives output slot 5 and row 13.
    if (sub >= 0x03 && sub <= 0x09) {
        slot = sub - 3;
        row = sub - 3;
    } else if (sub == 0x1D) {
        slot = 7;
        row = 7;
    } else if (sub >= 0x0F && sub <= 0x13) {
        output = true;
        slot = sub - 15;
        row = sub - 7;
    } else if (sub == 0x1E || sub == 0x1F) {
        output = true;
        slot = sub == 0x1E ? 5 : 6;
        row = sub == 0x1E ? 13 : 14;
    } else {
        return;
    }
    const auto w = static_cast<std::int32_t>(value);
    (output ? live_.dout_func_words : live_.din_func_words)[slot] = w;
    // A row's text changes only when the function table is set and knows the word. Otherwise the
    // old text stays, and listeners are still notified.
    if (dio_) {
        bool found = false;
        QString text = function_text(*dio_, output, w, &found);
        if (found) live_.io_rows[row].text = text;
    }
    live_.notify_io();
}

}  // namespace tavro
