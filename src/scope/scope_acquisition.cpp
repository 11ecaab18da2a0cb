/*
 * Runs the scope capture over the drive link. start_stop checks and arms a capture or stops it.
 * next_request sends one request per poll step, chosen by st_.scope_phase. take_answer sends each
 * reply on to the upload, a refusal or the read-back of the 0x2300 settings into setup_. The phase
 * goes from idle through armed, the drive's three states and the two upload phases, then back to
 * idle, moved by take_state and the upload handlers. A finished upload is copied into cap_ and
 * handed to on_capture, and every change is reported through notify.
 */
#include "scope/scope_acquisition.h"

#include <algorithm>

#include "dictionary/units.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/text_helpers.h"
#include "link/segmented_upload.h"
#include "platform/clock.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "scope/scope_notice.h"

namespace tavro {
namespace {
// Subs 1 to 15 of 0x2300 are read in turn while idle, and three full passes end a scope turn.
constexpr int settings_count = 15;
constexpr int settings_passes = 3;
// The run-state polls allowed per turn: with the test "greater than 11", twelve polls are sent
// before leave_scope_state.
constexpr int state_poll_burst = 11;
constexpr int start_wait_ms = 3;
// A reply key holds the object index above its low 8 bits and the sub in them, so 0x230010 is sub
// 0x10 of capture_index.
constexpr std::int32_t capture_index = 0x2300;
constexpr std::int32_t buffer_key = 0x230010;
constexpr std::int32_t run_key = 0x230007;

// The drive's mask value as hex text, used for the mask box.
QString hex_of(double v) {
    return QString::fromStdString(hex_text(static_cast<std::uint32_t>(v)));
}
}  // namespace

// The read addresses of subs 1 to 15, all as 32-bit values, in the order next_request walks them.
std::array<std::int32_t, 15> make_scope_ods() {
    std::array<std::int32_t, 15> a{};
    for (int i = 0; i < settings_count; ++i)
        a[static_cast<std::size_t>(i)] = object_address(0x230001 + i, type_u32);
    return a;
}

ScopeAcquisition::ScopeAcquisition(DriveLink& link, LinkState& state, ScopeCaptureState& capture,
                                   ScopeSetup& setup)
    : link_(link), st_(state), cap_(capture), setup_(setup), scope_ods_(make_scope_ods()) {}

void ScopeAcquisition::notify() {
    if (changed) changed();
}

QString ScopeAcquisition::start_caption() const {
    if (english_caption_only) return cap_.scope_state == 1 ? "Sampling" : "Start";
    return cap_.scope_state == 1 ? lang_text(QString::fromUtf8("正在采集"), "Sampling")
                                 : lang_text(QString::fromUtf8("开始"), "Start");
}

void ScopeAcquisition::start_or_stop() {
    start_stop(true);
}

// Only whether reread_pending is non-zero is read here: it makes Start skip the run write and
// upload what the drive already holds. If a capture is running, this call stops it and the flag
// waits for the next Start.
void ScopeAcquisition::reread() {
    cap_.reread_pending = 5;
    start_stop(true);
}

// Internal calls (by_user false) from end_upload and complete_upload skip the port and
// other-activity checks, so stopping or re-arming is never blocked by them.
void ScopeAcquisition::start_stop(bool by_user) {
    if (by_user && port_closed && port_closed()) {
        scope_notice(comm_first_text_cn, comm_first_text_en);
        return;
    }
    const bool starting = cap_.scope_state == 0;
    // In Import mode the window shows a file: no capture is started.
    if (starting && cap_.scope_mode != 0) return;
    // A bulk transfer, a sweep or a firmware download holds the link: no capture beside it.
    if (starting && by_user &&
        (st_.bulk_mode != bulk_none || st_.tuner_active != SweepState::idle ||
         st_.download_active != DownloadState::idle)) {
        scope_notice(other_activity_text_cn, other_activity_text_en);
        return;
    }
    if (starting) {
        // Sizes are taken at Start; Stop needs none of them, so it always works.
        std::int32_t bytes = 0;
        // The bytes of one sample are the value sizes of the enabled channels added up.
        for (int ch = 0; ch < scope_channel_count; ++ch) {
            const ScopeChannel& c = setup_.channels[static_cast<std::size_t>(ch)];
            if (c.enabled) bytes += c.value_size();
        }
        // A count of 100.5 rounds to 100. A count outside 1 to 65535, or no enabled channel, ends
        // Start without a notice.
        const double count = round_half_even(val(setup_.sample_count_text.toStdString()));
        if (bytes == 0 || !(count >= 1 && count <= 65535)) return;
        // The product is taken in double, so 65535 samples of several bytes cannot overflow the
        // test.
        if (bytes * count > scope_buffer_bytes) {
            scope_notice(capture_too_long_text_cn, capture_too_long_text_en);
            return;
        }
        cap_.bytes_per_sample = bytes;
        cap_.sample_count = static_cast<std::int32_t>(count);
        cap_.scope_state = 1;
        upload_refusals_ = 0;
        // The reread path sends no run write and goes straight to upload_requested, so
        // next_request asks for the buffer at once.
        if (cap_.reread_pending != 0) {
            cap_.reread_pending = 0;
            st_.scope_phase = ScopePhase::upload_requested;
        } else {
            link_.sendata2(scope_run_address, 1, 0);
            st_.scope_phase = ScopePhase::armed;
        }
        // Each Start clears the segment state, the bytes received and the poll counter, so nothing
        // of an earlier upload carries over.
        link_.str_read_step = UploadStep::idle;
        cap_.scope_raw_count[0] = 0;
        cap_.scope_waiting_times = 0;
        st_.hand_to_background(poll_scope);
        wait_clock().sleep_ms(start_wait_ms);
    } else {
        // Stop needs no sizes and sends 0 to the run object whatever the phase.
        cap_.scope_state = 0;
        link_.str_read_step = UploadStep::idle;
        link_.sendata2(scope_run_address, 0, 0);
        st_.scope_phase = ScopePhase::idle;
        cap_.scope_raw_count[0] = 0;
    }
    cap_.progress = 0;
    notify();
}

// Only the local capture state is reset: nothing is sent to the drive and the phase stays as it
// is.
void ScopeAcquisition::stop_capture_ui() {
    cap_.scope_state = 0;
    cap_.scope_raw_count[0] = 0;
    cap_.progress = 0;
    notify();
}

void ScopeAcquisition::leave_scope_state() {
    st_.resume_pages();
    // Zeroing page_rounds lets the next scope turn count its settings passes from the start.
    st_.page_rounds = 0;
}

void ScopeAcquisition::next_request() {
    switch (st_.scope_phase) {
        case ScopePhase::idle:
            // In Import mode there is nothing to read, so the turn is handed back at once.
            if (cap_.scope_mode != 0) {
                leave_scope_state();
                return;
            }
            // A stale entry from another user of st_ is brought back into range before it indexes
            // scope_ods_.
            if (st_.entry() < 0 || st_.entry() >= settings_count) st_.set_entry(0);
            link_.sendata2(scope_ods_[static_cast<std::size_t>(st_.entry())], 0, 1);
            st_.next_entry();
            // After sub 15 the entry wraps to 0 and one pass is counted. Three passes, that is 45
            // reads, end the turn.
            if (st_.entry() < settings_count) return;
            st_.set_entry(0);
            if (++st_.page_rounds >= settings_passes) leave_scope_state();
            return;
        case ScopePhase::armed:
        case ScopePhase::drive_waiting:
        case ScopePhase::drive_sampling:
        case ScopePhase::drive_finished:
            if (cap_.scope_waiting_times > state_poll_burst) {
                cap_.scope_waiting_times = 0;
                leave_scope_state();
                return;
            }
            link_.sendata2(scope_run_address, 0, 1);
            ++cap_.scope_waiting_times;
            return;
        // Both upload phases repeat a buffer read on every step; the replies go to take_answer.
        case ScopePhase::upload_requested:
        case ScopePhase::segments_arriving:
            link_.sendata(scope_buffer_address, 0, 1);
            return;
    }
}

Take ScopeAcquisition::take_answer(std::int32_t key) {
    // The first reply byte decides the route below.
    const std::uint8_t c = link_.rx_data[0];
    // An answer for the buffer while the upload is still only requested starts the segments. With
    // 0x41 the announced length must match before any segment is taken.
    if ((c == 0x41 || c == 0x4F) && key == buffer_key && st_.scope_phase == ScopePhase::upload_requested) {
        upload_refusals_ = 0;
        if (c == 0x41 && !accept_announced_length()) return Take::end_tick;
        st_.scope_phase = ScopePhase::segments_arriving;
        link_.str_read_step = UploadStep::expect_toggle0;
        return Take::end_tick;
    }
    // Once segments arrive, a reply below 0x40 is a segment, whatever its key.
    if (st_.scope_phase == ScopePhase::segments_arriving && c < 0x40) return take_segment();
    if (c == sdo_abort) {
        // Until the drive reports the capture, a refusal of 0x2300:07 is a refused start: going
        // on would upload whatever the drive still holds as if it were the new capture.
        if (key == run_key && st_.scope_phase == ScopePhase::armed) refuse_start();
        const bool uploading = st_.scope_phase == ScopePhase::upload_requested || st_.scope_phase == ScopePhase::segments_arriving;
        // Refusals of the buffer read are counted over the upload and reset by an accepted answer
        // or a Start. Reaching upload_refusal_limit gives up the upload.
        if (key == buffer_key && uploading && ++upload_refusals_ >= upload_refusal_limit)
            end_upload(upload_refused_text_cn, upload_refused_text_en);
        return Take::next_stage;
    }
    // Other replies for 0x2300 go to read_back, except 0x40. For example, key 0x23000A gives sub
    // 0x0A, the sample count box.
    if ((key >> 8) == capture_index && c != 0x40) read_back(key & 0xFF, c);
    return Take::next_stage;
}

bool ScopeAcquisition::accept_announced_length() {
    // The bytes expected from Start's sizes are compared with the 32-bit length the drive
    // announces. On a mismatch the message gets the announced number first and the expected one
    // second.
    const double expected = double(cap_.bytes_per_sample) * cap_.sample_count;
    const double announced = link_.get_rx_data(type_u32);
    // A capture followed without a Start has no sizes to compare with.
    if (expected <= 0 || announced == expected) return true;
    const QString a = QString::fromStdString(decimal_text(announced));
    const QString e = QString::fromStdString(decimal_text(expected));
    end_upload(capture_length_text_cn.arg(a, e), capture_length_text_en.arg(a, e));
    return false;
}

// Clears every piece of upload state before the capture is stopped, so the stop begins from idle.
// The notice is shown last, after the window has been told.
void ScopeAcquisition::end_upload(const QString& cn, const QString& en) {
    link_.str_read_step = UploadStep::idle;
    link_.seg_pace_count = 0;
    cap_.scope_raw_count[0] = 0;
    st_.set_entry(0);
    st_.scope_phase = ScopePhase::idle;
    upload_refusals_ = 0;
    // Only a capture the user started is stopped on the drive. The stop branch of start_stop
    // writes 0 to the run object.
    if (cap_.scope_state == 1) start_stop(false);
    cap_.progress = 0;
    notify();
    scope_notice(cn, en);
}

void ScopeAcquisition::refuse_start() {
    // Nothing was armed: nothing to stop on the drive.
    cap_.scope_state = 0;
    st_.scope_phase = ScopePhase::idle;
    link_.str_read_step = UploadStep::idle;
    cap_.scope_raw_count[0] = 0;
    cap_.progress = 0;
    notify();
    scope_notice(capture_refused_text_cn, capture_refused_text_en);
}

Take ScopeAcquisition::take_segment() {
    // A reply that decode_segment does not take ends the tick and adds no bytes.
    const Segment s = decode_segment(link_.rx_data, link_.str_read_step, link_.seg_pace_count);
    if (!s.taken) return Take::end_tick;
    for (int i = 0; i < s.count; ++i) {
        // A drive that sends more than the buffer holds: the excess is dropped.
        if (cap_.scope_raw_count[0] >= scope_buffer_bytes) break;
        cap_.scope_raw[static_cast<std::size_t>(cap_.scope_raw_count[0]++)] =
            s.bytes[static_cast<std::size_t>(i)];
    }
    // Example: 4 bytes per sample and 1000 samples make 4000 bytes, so 1000 received shows 25.
    // Without Start's sizes the total is 0 and progress shows 100.
    const double total = double(cap_.bytes_per_sample) * cap_.sample_count;
    cap_.progress =
        total > 0 ? std::min(100, static_cast<int>(cap_.scope_raw_count[0] * 100.0 / total)) : 100;
    // A progressed callback gets the frequent segment updates in place of a full notify.
    if (progressed)
        progressed();
    else
        notify();
    if (s.last) complete_upload();
    return Take::end_tick;
}

void ScopeAcquisition::complete_upload() {
    link_.str_read_step = UploadStep::idle;
    // Slot 1 keeps the length of the finished capture for on_capture, and slot 0 is cleared for
    // the next upload.
    cap_.scope_raw_count[1] = cap_.scope_raw_count[0];
    cap_.scope_raw_count[0] = 0;
    st_.set_entry(0);
    link_.seg_pace_count = 0;
    st_.scope_phase = ScopePhase::idle;
    // A capture the user did not start (seen in the drive's state) is shown, never stopped or
    // re-armed from here: only a user's Start leads to writes.
    const bool ours = cap_.scope_state == 1;
    // The first call, with scope_state 1, takes the stop branch. After on_capture has shown the
    // data, the second call finds scope_state 0 and arms a new capture with sizes read again. That
    // second call returns silently in Import mode or with invalid sizes.
    if (ours) start_stop(false);
    if (on_capture && cap_.bytes_per_sample > 0) on_capture();
    if (ours && !single) start_stop(false);
    notify();
}

void ScopeAcquisition::take_state(std::uint8_t command, std::uint8_t s) {
    // The phases follow one another in the order of the enumeration.
    ScopePhase& phase = st_.scope_phase;
    // From idle only state 3 moves the phase. That is how a capture the drive finished on its own,
    // seen among the idle setting reads, is then uploaded and shown.
    if (s == 1 && phase >= ScopePhase::armed)
        phase = ScopePhase::drive_waiting;
    else if (s == 2 && phase >= ScopePhase::drive_waiting)
        phase = ScopePhase::drive_sampling;
    else if (s == 3)
        phase = ScopePhase::drive_finished;
    else if (s == 0 && command == 0x4F && phase >= ScopePhase::armed)
        phase = ScopePhase::upload_requested;
}

void ScopeAcquisition::set_box(SetupBox box, QString& field, const QString& text) {
    // A box being edited is never overwritten by a read-back.
    if (box_has_focus && box_has_focus(box)) return;
    field = text;
}

void ScopeAcquisition::read_back(int sub, std::uint8_t command) {
    // The same reply is read as 32 and as 16 bits. Each sub uses the width it needs.
    const double v = link_.get_rx_data(type_u32);
    const double u = link_.get_rx_data(type_u16);
    const QString u_text = QString::fromStdString(decimal_text(u));
    switch (sub) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
            take_mapping(sub);
            break;
        case 0x07:
            take_state(command, link_.rx_data[4]);
            break;
        case 0x08:
            set_box(SetupBox::period, setup_.period_text, u_text);
            setup_.period_caption = period_label(u);
            break;
        case 0x09:
            set_box(SetupBox::trigger_offset, setup_.trigger_offset_text, u_text);
            break;
        case 0x0A:
            set_box(SetupBox::sample_count, setup_.sample_count_text, u_text);
            break;
        case 0x0B:
            take_trigger_control(link_.rx_data[4]);
            break;
        case 0x0C: {
            ScopeChannel& t = setup_.channels[scope_trigger_channel];
            // The drive's trigger object is only taken while the trigger channel still shows the
            // list it was read for.
            if (t.list_index != setup_.scope_last_listindex[8]) break;
            const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) >> 8);
            // A zero key selects list position 0. Any other key selects its dictionary entry e at
            // position e + 1, and nothing when the entry cannot be had.
            const int e = key != 0 ? setup_.entry_index_or_add(key, scope_trigger_channel) : -1;
            if (key == 0)
                setup_.select_object(scope_trigger_channel, 0);
            else if (e >= 0)
                setup_.select_object(scope_trigger_channel, e + 1);
            break;
        }
        case 0x0D:
            take_trigger_level();
            break;
        case 0x0E:
            setup_.trigger_mask = v;
            break;
        default:
            // Subs without a meaning here return before notify.
            return;
    }
    notify();
}

void ScopeAcquisition::take_mapping(int sub) {
    // The mapping answers are only taken in order 1 to 6; an answer out of turn is ignored until
    // the count comes back to it.
    if (sub != cap_.scope_map_answers + 1) return;
    const auto v = static_cast<std::uint32_t>(link_.get_rx_data(type_u32));
    cap_.scope_map_readback[static_cast<std::size_t>(sub - 1)] = static_cast<std::int32_t>(v >> 8);
    if (++cap_.scope_map_answers == 6) apply_mappings();
}

void ScopeAcquisition::apply_mappings() {
    auto& rb = cap_.scope_map_readback;
    auto& ch = setup_.channels;
    // A 32-bit object takes the ticked one of its pair, the first one when neither is ticked.
    for (int pair = 0; pair < 2; ++pair) {
        // Subs 5 and 6 hold the 32-bit objects of the channel pairs 0 and 1 and 2 and 3. For
        // example, a non-zero rb[4] with channel 0 off and channel 1 on replaces rb[1].
        const std::int32_t wide = rb[static_cast<std::size_t>(4 + pair)];
        if (wide == 0) continue;
        const int a = pair * 2, b = a + 1;
        const int to = ch[static_cast<std::size_t>(a)].enabled   ? a
                       : ch[static_cast<std::size_t>(b)].enabled ? b
                                                                 : a;
        rb[static_cast<std::size_t>(to)] = wide;
    }
    for (int i = 0; i < scope_channel_count; ++i) {
        ScopeChannel& c = ch[static_cast<std::size_t>(i)];
        // Channels whose list changed since the read are left alone.
        if (c.list_index != setup_.scope_last_listindex[static_cast<std::size_t>(i)]) continue;
        const std::int32_t key = rb[static_cast<std::size_t>(i)];
        if (key == 0) {
            c.enabled = false;
            continue;
        }
        const int e = setup_.entry_index_or_add(key, i);
        if (e < 0) continue;  // an object the dictionary lacks is not shown
        c.enabled = true;
        setup_.select_object(i, e + 1);
    }
    // The count starts again so the next round of six answers is applied once more.
    cap_.scope_map_answers = 0;
}

void ScopeAcquisition::take_trigger_control(std::uint8_t b) {
    setup_.trigger_control = b;
    // Bit 0x08 wins over bit 0x01: a value with both bits set shows both edges.
    setup_.edge = (b & 0x08)   ? EdgePicture::both
                  : (b & 0x01) ? EdgePicture::rising
                               : EdgePicture::falling;
    const std::uint8_t mode = (b & 0x02) ? 1 : 0;
    if (mode != setup_.trigger_compare_mode) {
        setup_.comparison_index = mode;
        setup_.trigger_compare_mode = mode;
    }
    const double m = hex_to_value(setup_.mask_text);
    const double mask = setup_.trigger_mask;
    // With bit 0x04 the mask is in use: an empty box takes the drive's mask, and a mask not yet
    // enabled is enabled and shown. Without 0x04 and 0x02, a differing mask is shown, and an equal
    // one turns the mask off. With 0x02 alone the mask is left as it is.
    if (b & 0x04) {
        if (m == 0 && mask != 0) setup_.mask_text = hex_of(mask);
        if (!setup_.mask_enabled) {
            setup_.mask_in_use = true;
            setup_.mask_enabled = true;
            if (mask != m) setup_.mask_text = hex_of(mask);
        }
    } else if (!(b & 0x02)) {
        if (mask != m) {
            setup_.mask_text = hex_of(mask);
        } else if (setup_.mask_enabled) {
            setup_.mask_in_use = false;
            setup_.mask_enabled = false;
        }
    }
}

void ScopeAcquisition::take_trigger_level() {
    const ScopeChannel& t = setup_.channels[scope_trigger_channel];
    const OdEntry* e = t.shown_entry();
    if (!e || t.unit_index < 0) return;
    // The type name is a fixed-length field, so its padding is cut before it is compared. Any type
    // other than the six listed leaves code 0 and reads a value of 0.
    const QString type = trim_tail(e->type_name);
    std::uint8_t code = 0;
    if (type == "int8")
        code = type_i8;
    else if (type == "uint8")
        code = type_u8;
    else if (type == "int16")
        code = type_i16;
    else if (type == "uint16")
        code = type_u16;
    else if (type == "int32")
        code = type_i32;
    else if (type == "uint32")
        code = type_u32;
    const double value = code ? link_.get_rx_data(code) : 0;
    const std::uint8_t size = code ? static_cast<std::uint8_t>(code % 10) : 0;
    // A value that cannot be shown in the channel's unit puts not_convertible_text in the level
    // box.
    const Calc<QString> text = raw_to_display(value, t.unit(), e->unit_text, size, st_.ref_values);
    set_box(SetupBox::level, setup_.trigger_level_text,
            text.ok() ? text.value : not_convertible_text);
}

}  // namespace tavro
