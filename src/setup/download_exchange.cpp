/*
 * Runs a firmware download as a step machine driven by the scheduler's send and receive tick
 * halves. download_next_request sends the current step's text or object write.
 * download_take_answer gathers the reply, then advances, keeps waiting, or takes the step's limit
 * action. Blocks loop back through block mode until all are sent, then "go" follows, after which
 * the exchange waits for the running firmware to answer an identity read; it fails if the boot
 * loader banner comes back or no answer arrives. succeed, fail and break_off all end through
 * finish_common and emit ended. arm prepares each run, and port_closed or a device error breaks
 * off a run under way.
 */
#include "setup/download_exchange.h"

#include <algorithm>
#include <cmath>

#include "link/background_cycle.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/gbk_codec.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/drive_keys.h"
#include "setup/firmware_file.h"

namespace tavro {
namespace {
constexpr int max_read = 60;  // bytes read per receive tick
// Timer periods used while a step waits: 50 ms for erase, 15 ms for blocks, 6 ms for the other
// steps.
constexpr int short_period_ms = 6;
constexpr int erase_period_ms = 50;
constexpr int block_period_ms = 15;
// Comm_Over_Time_Cnts values set per step. link_loss_limit is restored when a download ends.
constexpr std::int16_t erase_over_time = 75;
constexpr std::int16_t block_over_time = 30;
constexpr std::int16_t step_over_time = 300;
constexpr std::int16_t link_loss_limit = 350;
// One answer frame is ten bytes, with its checksum in byte 9.
constexpr std::size_t frame_length = 10;
// Above this many bytes, the wait after go keeps only the last eight frames' worth.
constexpr qsizetype frames_kept = 4096;

// Receive ticks a step reads before its limit action (index: step).
constexpr std::array<std::int16_t, 10> step_limit{0, 0, 0, 300, 300, 280, 280, 258, 258, 228};

// The leading space matters: the banner is looked for as FW_Type followed by this word.
const QByteArray banner_word = " bootloader";

// A block must cross the wire before the drive can program it, which at 9600 baud and below
// takes longer than the block step's 258 ticks. Of those ticks, what a whole block leaves over
// at 38400 baud is the drive's time to program it; a slower line adds its longer time on the wire.
constexpr int bits_per_char = 10;  // start bit, 8 data bits, stop bit

int wire_ticks(qsizetype chars, int baud) {
    // Example: 1000 characters at 9600 baud take 1000 * 1000 * 10 / 9600 ≈ 1041.7 ms, which is
    // about 69.4 block periods and rounds up to 70 ticks. At 38400 baud they take about 260.4 ms,
    // or 18 ticks.
    const double ms = 1000.0 * static_cast<double>(chars) * bits_per_char / baud;
    return static_cast<int>(std::ceil(ms / block_period_ms));
}

std::int16_t block_limit(qsizetype block_chars, const QString& port_settings) {
    const int least = step_limit[download_block];
    // The baud is the first comma-separated field of the port settings. A missing or non-numeric
    // field gives 0, and then the plain step limit applies.
    const int baud = port_settings.section(',', 0, 0).trimmed().toInt();
    if (baud <= 0) return static_cast<std::int16_t>(least);
    // fw_block_chars + 1 characters make a whole block on the wire, so programming is the part of
    // the base limit left after that block's wire time at 38400 baud.
    const int programming = least - wire_ticks(fw_block_chars + 1, 38400);
    return static_cast<std::int16_t>(
        std::clamp(wire_ticks(block_chars, baud) + programming, least, 32000));
}

QByteArray step_word(int step) {
    // Returns the substring a step's reply must contain to count as done. download_go gets none
    // and is judged by the banner and answer checks instead.
    switch (step) {
        case download_hello:
        case download_boot_entry:
            return banner_word;
        case download_type:
            return "right";
        case download_erase:
            return "erased success";
        case download_block_mode:
            return "switch to block r";
        case download_block:
            return "programme";
        default:
            return {};
    }
}

QString failure_title() {
    return lang_text(QString::fromUtf8("下载提示"), "Download Notice");
}

// An ordinary answer of the running firmware: a good frame of our node with a value or an abort.
bool holds_answer(const QByteArray& bytes, std::uint8_t node) {
    // Every offset is tried, because a frame can start anywhere in the received bytes.
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i + static_cast<qsizetype>(frame_length) <= bytes.size(); ++i) {
        const std::uint8_t* f = b + i;
        const std::uint8_t command = f[1];
        // A value is a command with high nibble 0x4 other than sdo_read. Both values and aborts
        // also need our node in byte 0 and a matching checksum.
        const bool value = (command & 0xF0) == 0x40 && command != sdo_read;
        if (f[0] == node && (value || command == sdo_abort) && frame_checksum(f) == f[9])
            return true;
    }
    return false;
}
}  // namespace

DownloadExchange::DownloadExchange(DriveLink& link, LinkState& state, LinkScheduler& scheduler)
    : link_(link), st_(state), sched_(scheduler) {
    // Hands itself to the scheduler and listens for its device errors.
    sched_.set_download(this);
    connect(&sched_, &LinkScheduler::device_error, this, &DownloadExchange::on_device_error);
}

int DownloadExchange::st_step() const {
    return st_.download_step;
}

bool DownloadExchange::running() const {
    return st_.download_active == DownloadState::running;
}

void DownloadExchange::arm(DownloadJob job) {
    // Every per-run field is reset, so a previous run's block pointer, replies or wait do not
    // carry over.
    job_ = std::move(job);
    st_.download_active = DownloadState::running;
    st_.download_step = download_prepare;
    fw_block_ptr_ = 0;
    replies_ = {};
    awaiting_answer_ = false;
    await_ticks_ = 0;
    frames_.clear();
    // The identity list reads the firmware checksum again afterwards.
    st_.fw_crc_known = false;
    st_.g_FW_CRC_OK_overtimes = 0;
}

void DownloadExchange::port_closed() {
    // The port close has already cleared download_active: the job tells whether one was under way.
    const bool was_armed = awaiting_answer_ || !job_.fw_blocks.empty();
    if (!was_armed) return;
    break_off(QString::fromUtf8("通讯已关闭，下载未完成!"),
              "The communication was closed: the download did not finish!");
}

void DownloadExchange::send_text(const QByteArray& text, int period_ms,
                                 std::int16_t over_time_cnts) {
    link_.Datawrite_str(text);
    // A value of zero leaves the current timer period or over-time count as it is.
    if (period_ms > 0) sched_.set_timer_period(period_ms);
    if (over_time_cnts > 0) st_.Comm_Over_Time_Cnts = over_time_cnts;
}

void DownloadExchange::download_next_request() {
    // While waiting after go, each send is a read of the first identity object instead of a step's
    // text.
    if (awaiting_answer_) {
        link_.sendata2(BackgroundCycle::identity_ods[0], 0, 1);
        return;
    }
    switch (st_.download_step) {
        case download_hello:
            send_text("hi\r", short_period_ms, 0);
            break;
        case download_boot_entry:
            // Writes the job's boot_key to reboot_object as 2 bytes.
            link_.sendata2(object_address(reboot_object, 2), job_.boot_key, 0);
            break;
        case download_type:
            send_text(gbk_encode(job_.FW_Type) + '\r', 0, 0);
            break;
        case download_erase:
            send_text("e\r", erase_period_ms, erase_over_time);
            break;
        case download_block_mode:
            send_text("w\r", short_period_ms, step_over_time);
            break;
        case download_block:
            // A pointer past the last block sends nothing.
            if (fw_block_ptr_ >= 0 &&
                static_cast<std::size_t>(fw_block_ptr_) < job_.fw_blocks.size()) {
                const QByteArray& block = job_.fw_blocks[static_cast<std::size_t>(fw_block_ptr_)];
                // The block's tick limit is recomputed from the current port settings before each
                // block.
                block_limit_ = block_limit(block.size(),
                                           link_.port() ? link_.port()->settings() : QString());
                send_text(block, block_period_ms, block_over_time);
            }
            break;
        case download_go:
            send_text("go\r", short_period_ms, step_over_time);
            break;
        default:
            break;
    }
}

bool DownloadExchange::collect() {
    StepReply& r = step_reply();
    const int step = st_.download_step;
    // At the limit it returns false without reading, so the caller takes the step's limit action.
    // Otherwise the count rises by one per tick.
    if (r.cnt >= (step == download_block ? block_limit_ : step_limit[step])) return false;
    ++r.cnt;
    if (SerialPort* port = link_.port(); port && port->is_open()) {
        port->out_buffer_count();  // lets a long block leave while we wait for its answer
        r.text += port->input(max_read);
    }
    return true;
}

void DownloadExchange::download_take_answer() {
    const int step = st_.download_step;
    // Steps outside hello..go are ignored here.
    if (step < download_hello || step > download_go) return;
    if (awaiting_answer_) {
        await_answer();
        return;
    }
    // Out of ticks: hello moves on to boot_entry, go turns to waiting for an answer, and every
    // other step fails.
    if (!collect()) {
        switch (step) {
            case download_hello: {
                StepReply& r = step_reply();
                // The reply is cleared, so boot_entry starts counting from zero.
                r = {};
                st_.download_step = download_boot_entry;
                st_.sendmod = TickHalf::send;
                break;
            }
            case download_boot_entry:
                fail(QString::fromUtf8("握手无回应!"), "Shake hands with no response!");
                break;
            case download_type:
                fail(QString::fromUtf8("固件与bootloader不匹配!"),
                     "Firmware and bootloader not match!");
                break;
            case download_erase:
                // An erase failure also puts the timer back to 6 ms.
                fail(QString::fromUtf8("擦除失败!"), "Erase failed!", short_period_ms);
                break;
            case download_block_mode:
                fail(QString::fromUtf8("切换到块接收模式失败!"),
                     "Can't switch to block receive mode!");
                break;
            case download_block:
                fail(QString::fromUtf8("编程超时!"), "Programing overtime!");
                break;
            case download_go:
                after_go();
                break;
        }
        return;
    }
    const QByteArray& text = step_reply().text;
    // Before go's limit is reached, the only check is for the banner coming back, which fails the
    // run.
    if (step == download_go) {
        if (text.contains(gbk_encode(job_.FW_Type) + banner_word))
            fail(QString::fromUtf8("错误，重启不能退出bootloader模式!"),
                 "Error,can't quit bootloader mode after reboot!", short_period_ms);
        return;
    }
    if (!text.contains(step_word(step))) return;  // the same step receives again
    // On a match, sendmod switches back to send so the next tick sends the next step's request,
    // and the reply is cleared for that step.
    st_.sendmod = TickHalf::send;
    step_reply() = {};
    switch (step) {
        case download_hello:
        // A banner after "hi" and a banner after the reboot write both lead to sending the
        // firmware type.
        case download_boot_entry:
            st_.download_step = download_type;
            break;
        case download_type:
            st_.download_step = download_erase;
            break;
        case download_erase:
            st_.download_step = download_block_mode;
            // After erase, the timer returns from 50 ms to 6 ms.
            sched_.set_timer_period(short_period_ms);
            break;
        case download_block_mode:
            st_.download_step = download_block;
            break;
        case download_block:
            block_done();
            break;
    }
}

void DownloadExchange::block_done() {
    // Each block returns to block mode, so "w" is sent before every block.
    st_.download_step = download_block_mode;
    ++fw_block_ptr_;
    const auto n = static_cast<double>(job_.fw_blocks.size());
    // Example: 3 of 8 blocks gives 300 / 8 = 37.5, shown as 37.
    progress_ = static_cast<int>(fw_block_ptr_ * 100.0 / n);
    emit progress_changed(progress_);
    // After the last block, "go" follows and the pointer resets.
    if (static_cast<std::size_t>(fw_block_ptr_) == job_.fw_blocks.size()) {
        st_.download_step = download_go;
        fw_block_ptr_ = 0;
    }
}

void DownloadExchange::after_go() {
    // No banner after "go": the new firmware should be running. It counts once it answers.
    awaiting_answer_ = true;
    await_ticks_ = 0;
    // Bytes that arrived before go's limit are kept, so an answer already received still counts.
    frames_ = step_reply().text;
    st_.sendmod = TickHalf::send;
}

void DownloadExchange::await_answer() {
    // After answer_after_go_limit ticks with no answer, the run fails.
    if (await_ticks_ >= answer_after_go_limit) {
        fail(QString::fromUtf8("下载后驱动器无应答!"),
             "No answer from the drive after the download!");
        return;
    }
    ++await_ticks_;
    if (SerialPort* port = link_.port(); port && port->is_open())
        frames_ += port->input(port->in_buffer_count());
    if (frames_.contains(gbk_encode(job_.FW_Type) + banner_word)) {
        fail(QString::fromUtf8("错误，重启不能退出bootloader模式!"),
             "Error,can't quit bootloader mode after reboot!", short_period_ms);
        return;
    }
    if (holds_answer(frames_, link_.COMM_ID)) {
        succeed();
        return;
    }
    // Keeps the last 80 bytes, so a frame split across reads can still be found while the buffer
    // stays bounded.
    if (frames_.size() > frames_kept) frames_ = frames_.right(frame_length * 8);
    if (await_ticks_ % answer_after_go_resend == 0) st_.sendmod = TickHalf::send;  // ask once more
}

void DownloadExchange::succeed() {
    st_.sendmod = TickHalf::send;
    msg_box(lang_text(QString::fromUtf8("下载成功!"), "Download Finished!"), notice_title());
    // no_response_cnts is saved and restored around re_read_reset, so the reset does not change
    // it.
    const std::int16_t silence = st_.no_response_cnts;
    sched_.re_read_reset();
    st_.no_response_cnts = silence;
    progress_ = 0;
    emit progress_changed(0);
    finish_common();
    // go's reply is cleared after finish_common, so the next run does not find it.
    replies_[slot(download_go)] = {};
    // Polling returns to the link's normal sys_tick period.
    sched_.set_timer_period(st_.sys_tick);
    if (link_.port_open()) {
        link_.port()->discard_input();
        link_.port()->discard_output();
    }
    emit ended(DownloadEnd::finished);
}

void DownloadExchange::fail(const QString& chinese, const char* english, int period_ms) {
    msg_box(lang_text(chinese, english), failure_title());
    st_.sendmod = TickHalf::send;
    finish_common();
    // Applied after finish_common. Only the erase and go failures pass a period.
    if (period_ms > 0) sched_.set_timer_period(period_ms);
    emit ended(DownloadEnd::failed);
}

void DownloadExchange::break_off(const QString& chinese, const char* english) {
    // What the window's note says to do: the drive waits in its boot loader, which does not
    // answer the link's polling, so Download must follow the connection at once.
    static const QString next_steps_zh =
        QString::fromUtf8("\r\n请先对驱动器重新上电，打开通讯后立即点击[下载]按钮。");
    static const QString next_steps_en =
        "\r\nPlease first power-on again, then connect and press [Download] at once.";
    progress_ = 0;
    emit progress_changed(0);
    msg_box(lang_text(chinese + next_steps_zh, english + next_steps_en), failure_title());
    st_.sendmod = TickHalf::send;
    finish_common();
    sched_.set_timer_period(st_.sys_tick);
    emit ended(DownloadEnd::broken_off);
}

void DownloadExchange::finish_common() {
    // Clearing job_ also makes port_closed see no run under way, and the over-time count returns
    // to link_loss_limit.
    st_.download_active = DownloadState::idle;
    st_.download_step = download_prepare;
    st_.Comm_Over_Time_Cnts = link_loss_limit;
    awaiting_answer_ = false;
    job_ = {};
}

void DownloadExchange::on_device_error() {
    // Device errors outside a run are ignored.
    if (!running()) return;
    break_off(QString::fromUtf8("通讯中断，下载未完成!"),
              "The communication broke: the download did not finish!");
}

}  // namespace tavro
