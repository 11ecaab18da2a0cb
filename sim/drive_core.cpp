/*
 * Runs one simulated drive node with no I/O of its own. receive() feeds bytes into the frame
 * splitter, or, in text mode, to the engine that asked for it. take_frame() logs each request,
 * gets an answer from the engines or the object store, and then applies the fault switches: abort,
 * per-object mute, silent, delay, echo, wrong node, checksum and split. Answers are queued as
 * Outgoing entries with due times, and the caller collects them with take_output() after receive()
 * or tick(). Segmented uploads keep their state in upload_ between requests.
 */
#include "sim/drive_core.h"

#include <algorithm>
#include <cstdio>

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {

std::uint32_t data_of(const SdoBytes& sdo) {
    // Bytes 4..7 of the SDO hold the data, least significant first.
    return sdo[4] | (sdo[5] << 8) | (static_cast<std::uint32_t>(sdo[6]) << 16) |
           (static_cast<std::uint32_t>(sdo[7]) << 24);
}

// Returns 0 for any command that is not an expedited write, which answer() uses to tell writes
// from everything else.
int write_size(std::uint8_t command) {
    switch (command) {
        case sdo_write1:
            return 1;
        case sdo_write2:
            return 2;
        case sdo_write4:
            return 4;
        default:
            return 0;
    }
}

std::string key_text(std::int32_t key) {
    char b[16];
    std::snprintf(b, sizeof b, "%04X:%02X", static_cast<unsigned>(key >> 8) & 0xFFFFu,
                  static_cast<unsigned>(key) & 0xFFu);
    return b;
}

}  // namespace

// The splitter is given the node as well, and set_node keeps the two in step.
DriveCore::DriveCore(std::uint8_t node) : node_(node), splitter_(node) {}
DriveCore::~DriveCore() = default;

void DriveCore::set_node(std::uint8_t node) {
    node_ = node;
    splitter_.set_node(node);
}

void DriveCore::add_engine(std::unique_ptr<DriveEngine> engine) {
    // A null engine is ignored, so the engine loops never need a null check.
    if (engine) engines_.push_back(std::move(engine));
}

void DriveCore::receive(std::string_view bytes, std::int64_t now_us) {
    now_us_ = now_us;
    // In text mode the splitter is bypassed completely until leave_text_mode is called.
    if (text_engine_) {
        feed_text_engine(bytes);
        return;
    }
    splitter_.append(bytes);
    for (;;) {
        std::string skipped;
        std::optional<SdoFrame> frame = splitter_.next(skipped);
        // Bytes the splitter had to discard are logged even when no frame follows.
        if (!skipped.empty()) log_.add(now_us_, LogKind::skipped, std::move(skipped));
        if (!frame) break;
        take_frame(*frame);
        // An engine may switch to text mode while handling this frame. The bytes still buffered
        // after it then belong to that engine, not to frame parsing.
        if (text_engine_) {
            std::string rest = splitter_.take_rest();
            if (!rest.empty()) feed_text_engine(rest);
            break;
        }
    }
}

void DriveCore::tick(std::int64_t now_us) {
    now_us_ = now_us;
    // Engines tick in the order they were added, each with the core as its context.
    for (auto& e : engines_) e->tick(*this);
}

std::optional<std::string> DriveCore::engine_control(std::string_view line) {
    for (auto& e : engines_)
        if (auto r = e->control(line)) return r;
    return std::nullopt;
}

std::vector<Outgoing> DriveCore::take_output() {
    std::vector<Outgoing> out;
    // Swapping hands over the queue and leaves out_ empty for the next round.
    out.swap(out_);
    return out;
}

void DriveCore::send_raw(std::string_view bytes) {
    // Raw text is due at once, with no delay, split or other fault applied.
    if (!bytes.empty()) out_.push_back({std::string(bytes), now_us_, LogKind::text_tx});
}

void DriveCore::enter_text_mode(DriveEngine* engine) {
    text_engine_ = engine;
}
void DriveCore::leave_text_mode() {
    text_engine_ = nullptr;
}

void DriveCore::feed_text_engine(std::string_view bytes) {
    log_.add(now_us_, LogKind::text_rx, std::string(bytes));
    text_engine_->on_raw_bytes(*this, bytes);
}

void DriveCore::note(std::string text) {
    log_.add(now_us_, LogKind::note, std::move(text));
}

void DriveCore::take_frame(const SdoFrame& frame) {
    // Frame layout as used here: byte 0, the eight SDO bytes at 1..8, and the checksum at 9.
    const std::string raw(reinterpret_cast<const char*>(frame.data()), frame.size());
    log_.add(now_us_, LogKind::rx, raw);
    ++requests_;
    SdoBytes request;
    std::copy(frame.begin() + 1, frame.begin() + 9, request.begin());

    const bool segment = request[0] == sdo_segment_toggle0 || request[0] == sdo_segment_toggle1;
    // Segment requests carry no object key, so during an upload they count as requests for the
    // uploading object. This lets abort and mute faults catch them too.
    const std::int32_t key = segment && upload_.active ? upload_.key : sdo_object_key(request);
    std::optional<SdoBytes> reply;
    if (auto it = faults_.abort_objects.find(key); it != faults_.abort_objects.end()) {
        // An injected abort ends any upload in progress.
        if (!segment || upload_.active) upload_ = {};
        reply = abort_answer(key, it->second);
        note("abort fault for " + key_text(key));
        // With a count, each abort uses one up. For example, "abort K C 2" aborts two requests,
        // then both map entries are removed and K answers normally.
        if (auto t = faults_.abort_times.find(key);
            t != faults_.abort_times.end() && --t->second <= 0) {
            faults_.abort_objects.erase(it);
            faults_.abort_times.erase(t);
        }
    } else {
        reply = answer(request);
    }
    // Requests that get no answer consume no mute or silent count.
    if (!reply) return;
    // The per-object mute is tested first, so a muted answer uses up none of silent_requests.
    // Negative counts never change, and a count that reaches 0 stops muting.
    if (auto q = faults_.silent_objects.find(key); q != faults_.silent_objects.end() && q->second) {
        if (q->second > 0) --q->second;
        note("silent on " + key_text(key) + ": answer dropped");
        return;
    }
    if (faults_.silent) {
        note("silent: answer dropped");
        return;
    }
    if (faults_.silent_requests > 0) {
        --faults_.silent_requests;
        note("silent: answer dropped, " + std::to_string(faults_.silent_requests) + " to go");
        return;
    }
    // Delay is in ms and due times in µs; a negative delay counts as 0.
    const std::int64_t due = now_us_ + std::int64_t{std::max(faults_.delay_ms, 0)} * 1000;
    // The echo has the same due time as the answer and is queued first, so it leaves first.
    if (faults_.echo_request) out_.push_back({raw, due, LogKind::tx});
    SdoFrame f = make_frame(faults_.answer_node.value_or(node_), *reply);
    // Adding 1 to the checksum byte wraps modulo 256, so the checksum is always wrong.
    if (faults_.corrupt_checksum) f[9] = static_cast<std::uint8_t>(f[9] + 1);
    std::string bytes(reinterpret_cast<const char*>(f.data()), f.size());
    // Split 5 with gap 50 queues bytes 0..4 at the due time and 5..9 at due + 50000 µs. The range
    // check keeps both pieces non-empty.
    if (faults_.split && faults_.split_at > 0 && faults_.split_at < 10) {
        const auto at = static_cast<std::size_t>(faults_.split_at);
        const std::int64_t gap = std::int64_t{std::max(faults_.split_gap_ms, 0)} * 1000;
        out_.push_back({bytes.substr(0, at), due, LogKind::tx});
        out_.push_back({bytes.substr(at), due + gap, LogKind::tx, gap});
    } else {
        out_.push_back({std::move(bytes), due, LogKind::tx});
    }
}

std::optional<SdoBytes> DriveCore::answer(const SdoBytes& request) {
    const std::uint8_t command = request[0];
    const std::int32_t key = sdo_object_key(request);
    if (command == sdo_read) {
        // A new read drops any unfinished upload, even one an engine goes on to answer.
        upload_ = {};  // every initiate starts afresh
        for (auto& e : engines_) {
            if (auto r = e->on_read(*this, key)) {
                // The first engine that returns a reply decides the answer. Kind none means no
                // answer at all, and later engines and the store are not asked.
                switch (r->kind) {
                    case EngineReply::Kind::answer:
                        return r->sdo;
                    case EngineReply::Kind::upload:
                        return start_upload(key, std::move(r->upload));
                    case EngineReply::Kind::none:
                        return std::nullopt;
                }
            }
        }
        return read_request(key);
    }
    if (const int size = write_size(command); size != 0) {
        // The write value is masked to its size before engines see it, so a one-byte write only
        // ever carries 0..0xFF.
        const std::uint32_t value = data_of(request) & size_mask(size);
        for (auto& e : engines_) {
            if (auto r = e->on_write(*this, key, value, size)) {
                if (r->kind == EngineReply::Kind::none) return std::nullopt;
                if (r->kind == EngineReply::Kind::answer) return r->sdo;
                // Engines that return an upload reply to a write get a general abort back.
                return abort_answer(key, abort_general);  // an upload cannot answer a write
            }
        }
        return write_request(request, key, size);
    }
    if (command == sdo_segment_toggle0 || command == sdo_segment_toggle1)
        return segment_request(request);
    return abort_answer(key, abort_bad_command);
}

std::uint32_t DriveCore::missing_object_code(std::int32_t key) const {
    // The abort code tells a missing index apart from a missing subindex of an index that exists.
    return store_.has_index(static_cast<std::uint16_t>(key >> 8)) ? abort_no_subindex
                                                                  : abort_no_object;
}

std::optional<SdoBytes> DriveCore::read_request(std::int32_t key) {
    const SimObject* o = store_.find(key);
    if (!o) return abort_answer(key, missing_object_code(key));
    if (!o->readable) return abort_answer(key, abort_read_write_only);
    // Text objects always answer with a segmented upload, even when they are short or empty.
    if (o->is_text()) return start_upload(key, o->text);
    return value_answer(key, o->size, o->value);
}

std::optional<SdoBytes> DriveCore::write_request(const SdoBytes& request, std::int32_t key,
                                                 int size) {
    SimObject* o = store_.find(key);
    if (!o) return abort_answer(key, missing_object_code(key));
    if (!o->writable) return abort_answer(key, abort_write_read_only);
    // The write size must equal the object size exactly: a two-byte write to a four-byte object
    // aborts with a length mismatch.
    if (o->is_text() || o->size != size) return abort_answer(key, abort_length_mismatch);
    o->value = data_of(request) & size_mask(size);
    return write_done_answer(request);
}

SdoBytes DriveCore::start_upload(std::int32_t key, std::string data) {
    upload_ = {};
    upload_.active = true;
    upload_.key = key;
    upload_.data = std::move(data);
    // The initiate answer carries the total length; segment_request then sends the data.
    return upload_follows_answer(key, static_cast<std::uint32_t>(upload_.data.size()));
}

SdoBytes DriveCore::segment_request(const SdoBytes& request) {
    // Bit 4 of the command is the toggle, which must alternate 0, 1, 0, and so on, starting at 0.
    const int toggle = (request[0] >> 4) & 1;
    if (!upload_.active) return abort_answer(sdo_object_key(request), abort_bad_command);
    // The answer to this toggle was lost: send the same segment again.
    if (upload_.have_last && toggle == upload_.last_toggle) {
        note("segment repeated");
        return upload_.last;
    }
    // After the segment marked last, any further segment request aborts and ends the upload.
    const bool finished = upload_.have_last && (upload_.last[0] & 1);
    if (finished || (!upload_.have_last && toggle != 0)) {
        const std::int32_t key = upload_.key;
        upload_ = {};
        return abort_answer(key, finished ? abort_bad_command : abort_toggle_not_alternated);
    }
    // At most seven data bytes per segment. Example: for ten bytes, the first segment (toggle 0)
    // carries 7 and its command byte is 0x00. The second (toggle 1) carries 3 and its command is
    // 0x10 | (4 << 1) | 1 = 0x19. Empty text gives a single segment of 0x0F.
    const std::size_t n = std::min<std::size_t>(7, upload_.data.size() - upload_.offset);
    const bool last = upload_.offset + n == upload_.data.size();
    SdoBytes seg{};
    seg[0] = static_cast<std::uint8_t>(toggle << 4 | (7 - n) << 1 | (last ? 1 : 0));
    for (std::size_t i = 0; i < n; ++i)
        seg[1 + i] = static_cast<std::uint8_t>(upload_.data[upload_.offset + i]);
    upload_.offset += n;
    // The segment is kept so a repeated toggle can resend it unchanged.
    upload_.have_last = true;
    upload_.last_toggle = toggle;
    upload_.last = seg;
    return seg;
}

}  // namespace tavro::sim
