/*
 * Runs one list of drive objects through the scheduler one row at a time. start() records the rows
 * and sets bulk_pointer and bulk_mode in the shared LinkState. next_request() sends the request
 * for the row at bulk_pointer, and take_answer() matches answers by object key, reports them to
 * the rows and advances the pointer. advance() reports progress and ends the run at end_row(),
 * while finish() clears the mode and the rows before telling the list and emitting run_ended; link
 * loss, device errors and port closes reach it through link_ended.
 */
#include "link/bulk_transfer.h"

#include "link/comm_settings.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
// Counts consecutive aborts for the same position-table item; each accepted answer resets the
// count to zero.
constexpr int aborts_that_end_a_run = 10;

// An echo carrying one of these request commands is not an answer, so take_answer passes it over.
bool is_request_command(std::uint8_t c) {
    return c == sdo_read || c == sdo_write1 || c == sdo_write2 || c == sdo_write4;
}
bool is_upload_answer(std::uint8_t c) {
    return c == sdo_value1 || c == sdo_value2 || c == sdo_value4;
}
}  // namespace

// Example: "12340220" gives v = 0x12340220, key = 0x123402 and low byte 0x20, so size_code is 4; a
// low byte of 0x18 gives nullopt.
std::optional<BulkAddress> parse_address_text(const QString& text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const QChar ch : text) {
        const int d = hex_digit_value(ch.unicode());
        if (d < 0) return std::nullopt;
        // Each digit shifts four bits in, so the eight digits fill the 32-bit value exactly.
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    BulkAddress a;
    a.key = static_cast<std::int32_t>(v >> 8);
    switch (v & 0xFF) {
        case 0x08:
            a.size_code = 1;
            break;
        case 0x10:
            a.size_code = 2;
            break;
        case 0x20:
            a.size_code = 4;
            break;
        default:
            return std::nullopt;
    }
    return a;
}

QString bulk_busy_text() {
    return lang_text(
        QString::fromUtf8(
            "其他数据交换功能（示波器、扫频、批量读写或下载）正在执行时不能启动传输。"),
        "The transfer can't be started while another data exchange function is "
        "working, e.g. scope, frequency scanning, batch read or write, download");
}

QString bulk_no_link_text() {
    return lang_text(QString::fromUtf8("请先打开通信连接!"), "Please Set the Communication first!");
}

BulkTransfer::BulkTransfer(DriveLink& link, LinkState& state) : link_(link), st_(state) {}

void BulkTransfer::attach(LinkScheduler& scheduler, CommSettings& form) {
    scheduler.set_bulk(this);
    connect(&scheduler, &LinkScheduler::link_lost, this, &BulkTransfer::link_ended);
    connect(&scheduler, &LinkScheduler::device_error, this, &BulkTransfer::link_ended);
    connect(&form, &CommSettings::port_closed, this, &BulkTransfer::link_ended);
}

bool BulkTransfer::running() const {
    return st_.bulk_mode != bulk_none;
}

QString BulkTransfer::refusal() const {
    // Without a host, only the scope phase tells whether a capture runs.
    const bool capture = st_.scope_phase != ScopePhase::idle || (host_ && host_->capture_running());
    if (running() || capture || st_.tuner_active == SweepState::running ||
        st_.download_active != DownloadState::idle)
        return bulk_busy_text();
    // The busy check comes first, so a busy link gets the busy message even with its port closed.
    if (!link_.port_open()) return bulk_no_link_text();
    return {};
}

bool BulkTransfer::start(BulkMode mode, BulkRows& rows) {
    const QString why = refusal();
    if (!why.isEmpty()) {
        msg_box(why, spaced_notice_title());
        return false;
    }
    // bulk_mode is set last, after the rows and the pointer it works on, because running() reads
    // bulk_mode alone.
    rows_ = &rows;
    bulk_abort_count = 0;
    st_.bulk_warmup = 0;
    st_.bulk_pointer = rows.first_row();
    st_.bulk_mode = mode;
    return true;
}

void BulkTransfer::link_ended() {
    if (running()) finish(BulkEnd::link_ended);
}

bool BulkTransfer::table_mode() const {
    return st_.bulk_mode == bulk_table_read || st_.bulk_mode == bulk_table_write;
}

void BulkTransfer::finish(BulkEnd how) {
    st_.bulk_mode = bulk_none;
    bulk_abort_count = 0;
    // rows_ is cleared before ended() is called, so a handler that calls start() again keeps its
    // new list and finds running() false.
    BulkRows* rows = rows_;
    rows_ = nullptr;
    if (rows) rows->ended(how);
    emit run_ended(how);
}

void BulkTransfer::advance(int p) {
    st_.bulk_pointer = p + 1;
    // Example: with end_row 50, an answered row 24 moves the pointer to 25, which is 50 percent.
    rows_->progress(st_.bulk_pointer * 100.0 / rows_->end_row());
    // Progress is reported before finish, so the list sees 100 percent before ended().
    if (st_.bulk_pointer >= rows_->end_row()) finish(BulkEnd::finished);
}

// A row that cannot be asked for: a configuration row is marked refused and the run goes on; the
// position table is validated before a run, so there the run stops rather than skip an item.
void BulkTransfer::row_unusable(int p) {
    if (table_mode()) {
        finish(BulkEnd::bad_request);
        return;
    }
    rows_->row_answered(p, false, nullptr);
    advance(p);
}

void BulkTransfer::next_request() {
    // Without a row list, no request can be built; the mode is cleared without ended() or
    // run_ended.
    if (!rows_) {
        st_.bulk_mode = bulk_none;
        return;
    }
    int p = st_.bulk_pointer;
    if (p >= rows_->end_row()) {
        finish(BulkEnd::finished);
        return;
    }
    // A skipped row costs one call, sends nothing and reports no progress; only the configuration
    // lists skip rows.
    if ((st_.bulk_mode == bulk_config_write || st_.bulk_mode == bulk_config_read) &&
        rows_->skip_row(p)) {
        st_.bulk_pointer = ++p;
        if (p >= rows_->end_row()) finish(BulkEnd::finished);
        return;
    }
    const auto address = parse_address_text(rows_->address_text(p));
    if (!address) {
        row_unusable(p);
        return;
    }
    const bool write = st_.bulk_mode == bulk_config_write || st_.bulk_mode == bulk_table_write;
    if (!write) {
        // The send result is not checked: if no frame left, bulk_pointer stays put and the next
        // call asks for the same row again.
        link_.sendata2(address->object_address(), 0, 1);
        return;
    }
    const auto value = rows_->write_value(p);
    if (!value) {
        row_unusable(p);
        return;
    }
    // A write through sendata2 also records last_write_index.
    link_.sendata2(address->object_address(), *value, 0);
}

Take BulkTransfer::take_answer(std::int32_t key) {
    if (!rows_) return Take::pass_over;
    const int p = st_.bulk_pointer;
    // The answer is matched against the current row's address parsed again; a frame for any other
    // key is left to the other activities.
    const auto address = parse_address_text(rows_->address_text(p));
    if (!address || address->key != key) return Take::pass_over;
    const std::uint8_t c = link_.rx_data[0];
    // row_answered receives this local copy, not the link's own buffer.
    const SdoBytes answer = link_.rx_data;
    switch (st_.bulk_mode) {
        case bulk_config_write:
        case bulk_config_read: {
            const bool read = st_.bulk_mode == bulk_config_read;
            // In the configuration modes, every non-echo frame with the row's key ends the row, an
            // abort included; `ok` tells whether it is the expected answer.
            if (read ? c == sdo_read : is_request_command(c)) return Take::pass_over;
            rows_->row_answered(p, read ? is_upload_answer(c) : c == sdo_write_done, &answer);
            advance(p);
            return Take::end_tick;
        }
        case bulk_table_read:
        case bulk_table_write: {
            const bool read = st_.bulk_mode == bulk_table_read;
            if (!read && is_request_command(c)) return Take::pass_over;
            if (read ? is_upload_answer(c) : c == sdo_write_done) {
                bulk_abort_count = 0;
                rows_->row_answered(p, true, &answer);
                advance(p);
            } else if (c == sdo_abort && ++bulk_abort_count >= aborts_that_end_a_run) {
                finish(BulkEnd::aborted);
            }
            // A read's answer also goes on to the ordinary dispatch (the last-write filter).
            return read ? Take::next_stage : Take::end_tick;
        }
        default:
            return Take::pass_over;
    }
}

}  // namespace tavro
