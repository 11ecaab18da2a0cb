/*
 * Maps the sixteen DigitalIO rows to their function objects, and converts between a row's function
 * word and the picker's ticks in both directions. DioAssignment keeps the open row and its ticks.
 * open_picker fills the ticks from the row's word in LiveStatus, set_tick edits them, and ok_click
 * composes the word with dio_compose_word, writes it through write_word and closes the picker.
 * write_word is the only path to DriveLink::sendata2 here, and it skips rows whose key is 0. Each
 * picker write, clear_row and each step of clear_outputs is followed by dio_restart_background on
 * the shared LinkState.
 */
#include "setup/dio_assignment.h"

#include "link/drive_link.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/dio_function_list.h"

namespace tavro {
namespace {
// Indexed by row. The last entry is 0, so OUT8 has no function object and every write to it is
// skipped.
constexpr std::array<std::int32_t, dio_rows> function_keys{
    0x201003, 0x201004, 0x201005, 0x201006, 0x201007, 0x201008, 0x201009, 0x20101D,
    0x20100F, 0x201010, 0x201011, 0x201012, 0x201013, 0x20101E, 0x20101F, 0};

// page_bits keeps the top hexadecimal digit of a page code, and function_bits keeps the function
// bits below it.
constexpr std::int32_t page_bits = 0xF000;
constexpr std::int32_t function_bits = 0x0FFF;
}  // namespace

std::int32_t dio_function_key(int r) {
    // Rows out of range give 0, the same as OUT8, so callers treat them as rows without a function
    // object.
    return r >= 0 && r < dio_rows ? function_keys[r] : 0;
}

bool dio_row_shown(int r, bool partner) {
    if (r < 0 || r >= dio_rows) return false;
    // In the partner edition rows 7, 13, 14 and 15 are hidden. Otherwise every row in range is
    // shown.
    return !partner || (r != 7 && r < 13);
}

void dio_restart_background(LinkState& st) {
    // While the scope state holds the cycle, the cycle is left as it is.
    if (st.poll_state == poll_scope) return;
    st.hand_to_background(poll_identity);
    st.monitor_repeat = -1;
}

std::vector<bool> dio_ticks_of_word(const DioFunctionList& list, bool output, std::int32_t w) {
    std::vector<bool> ticks(list.entry_count(output), false);
    const int g = dio_group_of(list, output, w);
    // A word in no group leaves every box unticked.
    if (g < 0) return ticks;
    // Only the entries of the word's own group are tested, so boxes in other groups stay false.
    for (int j = list.group_first_entry(output, g); j < list.group_first_entry(output, g + 1); ++j)
        ticks[j] = dio_entry_in_word(list.entry_code(output, j), w);
    return ticks;
}

std::optional<std::int32_t> dio_compose_word(const DioFunctionList& list, bool output,
                                             const std::vector<bool>& ticks) {
    const int n = list.group_count(output);
    auto ticked = [&](int j) { return j < static_cast<int>(ticks.size()) && ticks[j]; };
    // marked counts the groups holding at least one tick, and b ends as the last such group.
    int marked = 0, b = 0;
    for (int g = 0; g < n; ++g) {
        for (int j = list.group_first_entry(output, g); j < list.group_first_entry(output, g + 1);
             ++j) {
            if (ticked(j)) {
                ++marked;
                b = g;
                // One tick is enough to mark a group, so the inner loop stops there.
                break;
            }
        }
    }
    // Ticks in two groups cannot form one word.
    if (marked > 1) return std::nullopt;
    // With no groups there is no entry to take page bits from.
    if (n == 0) return 0;
    const std::int32_t first = list.entry_code(output, list.group_first_entry(output, b));
    const bool page = first >= 0x8000;
    std::int32_t bits = 0;
    for (int j = list.group_first_entry(output, b); j < list.group_first_entry(output, b + 1); ++j)
        if (ticked(j)) bits |= list.entry_code(output, j) & (page ? function_bits : 0x7FFF);
    return (first & page_bits) + bits;
}

DioAssignment::DioAssignment(const DioFunctionList& list, DriveLink& link, LinkState& st,
                             LiveStatus& live)
    : list_(list), link_(link), st_(st), live_(live) {}

void DioAssignment::open_picker(int r) {
    // Clicking the open row again closes it instead of reopening it.
    if (r == open_io_row) {
        open_io_row = -1;
        return;
    }
    // Negative rows and rows from 15 (OUT8) up open nothing.
    if (r < 0 || r >= dio_out8_row) return;
    const bool output = dio_row_is_output(r);
    // Output rows 8..14 index dout_func_words from 0 (row 8 gives 0). Input rows 0..7 index
    // din_func_words directly.
    const std::int32_t w = output ? live_.dout_func_words[r - 8] : live_.din_func_words[r];
    ticks = dio_ticks_of_word(list_, output, w);
    open_io_row = r;
}

void DioAssignment::set_tick(int j, bool on) {
    if (!picker_open() || j < 0 || j >= static_cast<int>(ticks.size())) return;
    if (list_.reserved(picker_is_output(), j)) return;  // its box is disabled
    ticks[j] = on;
}

bool DioAssignment::ok_click() {
    if (!picker_open()) return false;
    const auto w = dio_compose_word(list_, picker_is_output(), ticks);
    // On a bad combination the picker stays open with its ticks, so the user can correct them.
    if (!w) {
        msg_box(lang_text(QString::fromUtf8("错误的设置!"), "Can't configure like this!"),
                notice_title());
        return false;
    }
    // The restart runs even when the send fails.
    const bool sent = write_word(open_io_row, *w);
    dio_restart_background(st_);
    open_io_row = -1;
    return sent;
}

bool DioAssignment::write_word(int r, std::int32_t w) {
    const std::int32_t key = dio_function_key(r);
    if (key == 0) return false;
    // The key becomes an object address for a 2-byte write.
    return link_.sendata2(object_address(key, 2), w, 0);
}

void DioAssignment::clear_row(int r) {
    // OUT8 and rows out of range cause neither a write nor a restart.
    if (dio_function_key(r) == 0) return;
    write_word(r, 0);
    dio_restart_background(st_);
}

void DioAssignment::clear_inputs() {
    // Rows 0..7 are cleared in order. Unlike the other clears, no restart follows.
    for (int r = 0; r <= 7; ++r) write_word(r, 0);
}

void DioAssignment::clear_outputs() {
    // Runs from OUT7 (row 14) down to OUT1 (row 8), with a restart after each write. OUT8 is not
    // touched.
    for (int r = 14; r >= 8; --r) {
        write_word(r, 0);
        dio_restart_background(st_);
    }
}

}  // namespace tavro
