/*
 * Holds the Scope window's set-up choices and sends each user change straight to a subentry of the
 * drive's capture object through write(). write() turns unsigned 32-bit values into their signed
 * bit pattern. CH1..CH4 map an object into their own slot, except a 32-bit object, which takes the
 * slot its pair shares and unticks the partner; the trigger source has a single slot. No handler
 * changes trigger_control: each writes a copy with one bit set or cleared. Typed box texts are
 * filtered key by key and written on Enter once their range checks pass.
 */
#include "scope/scope_setup.h"

#include <cmath>

#include "dictionary/dictionary.h"
#include "dictionary/units.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "scope/scope_notice.h"

namespace tavro {
namespace {
constexpr double two_32 = 4294967296.0;
constexpr double two_31 = 2147483648.0;
constexpr int mask_digits = 8;

bool is_wide(const OdEntry& e) {
    return scope_bit_length(e.type_name) == 32;
}
}  // namespace

std::int32_t own_slot_address(int ch) {
    return ch == scope_trigger_channel ? scope_trigger_source_address
                                       : object_address(0x230001 + ch, type_u32);
}

std::int32_t wide_slot_address(int ch) {
    if (ch == scope_trigger_channel) return scope_trigger_source_address;
    return object_address(ch < 2 ? 0x230005 : 0x230006, type_u32);
}

// Flipping the low bit pairs 0 with 1 and 2 with 3.
int partner_channel(int ch) {
    return ch ^ 1;
}

// 1 tick is 0.0625 ms, which is not whole, so it reads "62.5us"; 16 ticks give "1ms"; 24 ticks
// give 1.5 ms, which reads "1500us".
QString period_label(double ticks) {
    const double ms = ticks * 62.5 / 1000;
    if (ms == std::floor(ms)) return QString::fromStdString(decimal_text(ms)) + "ms";
    return QString::fromStdString(decimal_text(ms * 1000)) + "us";
}

ScopeSetup::ScopeSetup(DriveLink& link, LinkState& state, ScopeCaptureState& capture,
                       const Dictionary& dict)
    : link_(link), st_(state), cap_(capture), dict_(dict) {}

// For example, 4294967295 is sent as −1. Negative values and values below 2^31 pass unchanged.
bool ScopeSetup::write(std::int32_t address, double value) {
    // Unsigned 32-bit values travel as their signed bit pattern.
    if (value >= two_31 && value < two_32) value -= two_32;
    return link_.sendata2(address, value, 0);
}

void ScopeSetup::load() {
    comparison_items = {lang_text(QString::fromUtf8("有符号比较"), "Signed Comparison"),
                        lang_text(QString::fromUtf8("无符号比较"), "Unsigned Comparison")};
    for (auto& c : channels) c = ScopeChannel{};
    trigger_control = 0;
    trigger_mask = 0;
    scope_last_listindex.fill(0);
    edge = EdgePicture::start;
    mask_in_use = mask_enabled = false;
    period_text = "1";
    trigger_offset_text = "250";
    sample_count_text = "500";
    trigger_level_text = "500";
    mask_text = "0";
    period_caption = "62.5us";
    // Each of the seven default keys goes into all five lists, trigger source included. After
    // that, CH1..CH4 take positions 1..4 and the trigger list takes position 0, for which no units
    // are added.
    for (std::int32_t key : channel_default_ods)
        for (int ch = 0; ch <= scope_trigger_channel; ++ch) entry_index_or_add(key, ch);
    // The first positions are set without writing: loading is no user's action.
    for (int ch = 0; ch < scope_channel_count; ++ch) select_object(ch, ch + 1);
    select_object(scope_trigger_channel, 0);
    comparison_index = 0;
    trigger_compare_mode = 0;
}

int ScopeSetup::entry_index_or_add(std::int32_t key, int ch) {
    return channels[static_cast<std::size_t>(ch)].add_object(key, dict_, cur_lang);
}

void ScopeSetup::add_units(int i, int ch) {
    channels[static_cast<std::size_t>(ch)].add_units(i);
}

void ScopeSetup::rename_items() {
    for (auto& c : channels) c.rename_items(cur_lang);
    comparison_items = {lang_text(QString::fromUtf8("有符号比较"), "Signed Comparison"),
                        lang_text(QString::fromUtf8("绝对值比较"), "Unsigned Comparison")};
}

// The slot follows the entry's width, not the channel. A 32-bit entry on CH2 goes to the shared
// slot, a narrower one to CH2's own slot.
void ScopeSetup::write_mapping(int ch, const OdEntry& e) {
    write(is_wide(e) ? wide_slot_address(ch) : own_slot_address(ch), scope_mapping_value(e));
}

// The partner is unticked locally before any write, and its own slot is cleared last.
void ScopeSetup::take_pair(int ch, const OdEntry& e) {
    const int partner = partner_channel(ch);
    channels[static_cast<std::size_t>(partner)].enabled = false;
    write_mapping(ch, e);
    // The drive records only the 32-bit object for the pair; a mapping left in the partner's own
    // slot would come back ticked and make every sample look longer than the drive's.
    write(own_slot_address(partner), 0);
}

// Runs before the box changes, so enabled still holds the old state. A ticked channel is being
// unticked and its slot is set to 0; an unticked channel gets its mapping written. With no object
// shown, nothing is written. Zeroing scope_map_answers restarts the count of mapping answers.
void ScopeSetup::enable_box_pressed(int ch) {
    cap_.scope_map_answers = 0;
    ScopeChannel& c = channels[static_cast<std::size_t>(ch)];
    const OdEntry* e = c.shown_entry();
    if (!e) return;
    if (c.enabled) {
        write(is_wide(*e) ? wide_slot_address(ch) : own_slot_address(ch), 0);
        return;
    }
    if (is_wide(*e))
        take_pair(ch, *e);
    else
        write_mapping(ch, *e);
}

// Positions outside 0..entry_count are ignored. The trigger list's position is kept in element 8
// of scope_last_listindex and the other lists' positions in elements 0..3. A position p of 1 or
// more adds the units of entry p − 1.
void ScopeSetup::select_object(int ch, int p) {
    ScopeChannel& c = channels[static_cast<std::size_t>(ch)];
    if (p < 0 || p > c.entry_count) return;
    c.list_index = p;
    scope_last_listindex[static_cast<std::size_t>(ch == scope_trigger_channel ? 8 : ch)] =
        static_cast<std::uint8_t>(p);
    if (p >= 1) c.add_units(p - 1);
}

void ScopeSetup::object_chosen(int ch, int p) {
    ScopeChannel& c = channels[static_cast<std::size_t>(ch)];
    if (p < 0 || p > c.entry_count) return;
    select_object(ch, p);
    cap_.scope_map_answers = 0;
    const OdEntry* e = c.shown_entry();
    // The trigger source is written whatever the channels' ticks are; it gets 0 when no object is
    // shown.
    if (ch == scope_trigger_channel) {
        write(scope_trigger_source_address, e ? scope_mapping_value(*e) : 0);
        return;
    }
    if (!c.enabled) return;
    if (e && is_wide(*e)) {
        take_pair(ch, *e);
    } else if (e) {
        write_mapping(ch, *e);
    } else {
        write(own_slot_address(ch), 0);
        write(wide_slot_address(ch), 0);
    }
}

void ScopeSetup::list_focused(int ch) {
    scope_last_listindex[static_cast<std::size_t>(ch == scope_trigger_channel ? 8 : ch)] =
        static_cast<std::uint8_t>(channels[static_cast<std::size_t>(ch)].list_index);
}

// Bit 0x02 selects the comparison: cleared for index 0 and set for index 1. Any other index is
// ignored.
void ScopeSetup::comparison_chosen(int p) {
    if (p != 0 && p != 1) return;
    comparison_index = p;
    write(scope_trigger_control_address,
          p == 0 ? (trigger_control & 0x0D) : (trigger_control | 0x02));
    trigger_compare_mode = static_cast<std::uint8_t>(p);
}

// Bit 0x04 follows the mask box. For example, a control byte of 0x01 with the box ticked writes
// 0x05.
void ScopeSetup::mask_box_changed(bool ticked) {
    mask_in_use = ticked;
    mask_enabled = ticked;
    write(scope_trigger_control_address,
          ticked ? (trigger_control | 0x04) : (trigger_control & 0x0B));
}

// The written byte depends on the picture shown now. With rising shown, 0x09 & 0x06 writes 0x00.
// With falling shown, bit 0x08 is set. With both or start shown, bits 0..2 are kept, 0x01 is set
// and 0x08 is cleared, so 0x0A writes 0x03.
void ScopeSetup::edge_clicked() {
    int value = 0;
    switch (edge) {
        case EdgePicture::rising:
            value = trigger_control & 0x06;
            break;
        case EdgePicture::falling:
            value = trigger_control | 0x08;
            break;
        case EdgePicture::both:
        case EdgePicture::start:
            value = (trigger_control & 0x07) | 0x01;
            break;
    }
    write(scope_trigger_control_address, value);
    // The picture follows when the read-back reaches 0x2300:0B.
    st_.hand_to_background(poll_scope);
}

// The mask case falls out to the last return, so every box yields a reference.
QString& ScopeSetup::text_of(SetupBox box) {
    switch (box) {
        case SetupBox::period:
            return period_text;
        case SetupBox::trigger_offset:
            return trigger_offset_text;
        case SetupBox::sample_count:
            return sample_count_text;
        case SetupBox::level:
            return trigger_level_text;
        case SetupBox::mask:
            break;
    }
    return mask_text;
}

// Enter commits the box and returns false, so it never enters the text; on success, focus moves to
// Start except from the level and mask boxes. Backspace always passes. The mask box takes only hex
// digits and warns on any other key. The other boxes take one point, one minus sign, letters and
// digits.
bool ScopeSetup::key_press(SetupBox box, QChar key, bool* focus_to_start) {
    if (focus_to_start) *focus_to_start = false;
    const QString& text = text_of(box);
    if (key == QChar(13)) {
        const bool done = commit_box(box);
        if (focus_to_start)
            *focus_to_start = done && box != SetupBox::level && box != SetupBox::mask;
        return false;
    }
    if (key == QChar(8)) return true;
    if (box == SetupBox::mask) {
        if (hex_digit_value(key.unicode()) >= 0) return true;
        scope_notice(hex_key_text_cn, hex_key_text_en);
        return false;
    }
    if (key == '.') return !text.contains('.');
    if (key == '-') return !text.contains('-');
    const char16_t u = key.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// Period, offset and count are rounded half to even and must lie in 0..65535, so "2.5" writes 2
// and "70000" is refused. The level is converted from the trigger channel's display unit to a raw
// value, which must fit a signed or unsigned 32-bit number before write() wraps it. The mask takes
// up to eight hex digits. Returns true once the write is sent, whatever the link answers.
bool ScopeSetup::commit_box(SetupBox box) {
    const QString& text = text_of(box);
    double value = 0;
    std::int32_t address = 0;
    switch (box) {
        case SetupBox::period:
        case SetupBox::trigger_offset:
        case SetupBox::sample_count: {
            value = round_half_even(val(text.toStdString()));
            if (!(value >= 0 && value <= 65535)) {
                scope_notice(range_text_cn, range_text_en);
                return false;
            }
            address = box == SetupBox::period           ? scope_period_address
                      : box == SetupBox::trigger_offset ? scope_offset_address
                                                        : scope_count_address;
            break;
        }
        case SetupBox::level: {
            const ScopeChannel& t = channels[scope_trigger_channel];
            const OdEntry* e = t.shown_entry();
            if (!e) return false;
            const Calc<double> raw = display_to_raw(text, t.unit(), e->unit_text, st_.ref_values);
            value = round_half_even(raw.value);
            if (!raw.ok() || !(value >= -two_31 && value < two_32)) {
                scope_notice(range_text_cn, range_text_en);
                return false;
            }
            address = scope_level_address;
            break;
        }
        case SetupBox::mask:
            if (text.size() > mask_digits) {
                scope_notice(range_text_cn, range_text_en);
                return false;
            }
            value = hex_to_value(text);
            address = scope_mask_address;
            break;
    }
    write(address, value);
    return true;
}

}  // namespace tavro
