#include "link/link_scheduler.h"

#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/clock.h"

namespace tavro {
namespace {
constexpr int pause_at_silent_ticks = 200;
constexpr int pause_ms = 150;
constexpr int warmup_ticks = 3;
constexpr int bytes_for_another_frame = 4;
}  // namespace

LinkScheduler::LinkScheduler(DriveLink& link, LinkState& state, LiveStatus& live)
    : link_(link), st_(state), live_(live), background_(link, state, live, host_) {
    timer_->setObjectName(QStringLiteral("scheduler_timer"));
    timer_->set_interval(st_.sys_tick);
    connect(timer_.get(), &TickTimer::timeout, this, &LinkScheduler::tick);
}

void LinkScheduler::set_timer_enabled(bool on) {
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void LinkScheduler::set_timer_period(int ms) {
    timer_->set_interval(ms);
}

void LinkScheduler::tick() {
    // A nested tick (from a message box opened inside a tick) is turned away.
    if (st_.timer1_in == -1) return;
    st_.timer1_in = -1;
    tick_body();
    st_.timer1_in = 0;
}

void LinkScheduler::flush_port() {
    if (!link_.port_open()) return;
    link_.port()->discard_input();
    link_.port()->discard_output();
}

void LinkScheduler::tick_body() {
    if (st_.download_active == DownloadState::running && st_.download_step < download_hello) {
        st_.download_step = static_cast<DownloadStep>(st_.download_step + 1);
        flush_port();
        st_.sendmod = TickHalf::send;
        return;
    }
    if (st_.bulk_mode != bulk_none && st_.bulk_warmup < warmup_ticks) {
        ++st_.bulk_warmup;
        flush_port();
        st_.sendmod = TickHalf::send;
        return;
    }
    if (st_.tuner_active == SweepState::running) {
        if (static_cast<int>(st_.tuner_step) < tuner_warmup_ticks) {
            st_.tuner_step = next_step(st_.tuner_step);
            flush_port();
            st_.sendmod = TickHalf::send;
            return;
        }
        if (st_.tuner_step == TunerStep::write_buffer_address ||
            st_.tuner_step == TunerStep::read_buffer) {
            const int waiting = link_.port_open() ? link_.port()->in_buffer_count() : 0;
            if (waiting >= 8 && st_.tuner_rx_grace < 3) {
                st_.sendmod = TickHalf::receive;
                ++st_.tuner_rx_grace;
            } else {
                st_.tuner_rx_grace = 0;
            }
        }
    }
    if (st_.sendmod == TickHalf::send)
        send_half();
    else if (st_.sendmod == TickHalf::receive)
        receive_half();
    if (device_failed()) on_device_error();
}

bool LinkScheduler::output_pending() {
    return link_.port_open() && link_.port()->out_buffer_count() > 0;
}

void LinkScheduler::send_half() {
    st_.sendmod = TickHalf::receive;
    ++send_ticks_;
    const bool download_dialogue = st_.download_active == DownloadState::running &&
                                   st_.download_step >= download_hello &&
                                   st_.download_step <= download_go;
    // At a slow baud rate a request never queues behind one still leaving the port: the send
    // half waits for the next send tick, so the answer latency stays bounded. The boot loader's
    // text dialogue paces itself.
    if (!download_dialogue && output_pending()) return;
    if (st_.bulk_mode != bulk_none) {
        if (bulk_) bulk_->next_request();
    } else if (st_.tuner_active == SweepState::running) {
        if (sweep_) sweep_->next_request();
    } else if (download_dialogue) {
        if (download_) download_->download_next_request();
    } else if (st_.send_half_owner() == SendHalf::page_polling) {
        if (page_) page_->next_request();
    } else if (st_.send_half_owner() == SendHalf::background_cycle) {
        background_.next_request();
    }
}

void LinkScheduler::receive_half() {
    // Silence counts only when a request went out since the last receive half: an idle send
    // half, or a request already counted once, is not silence of the drive.
    const bool awaited = link_.frames_sent != sent_at_last_receive_;
    sent_at_last_receive_ = link_.frames_sent;
    if (st_.download_active == DownloadState::running && st_.download_step >= download_hello &&
        st_.download_step <= download_go) {
        if (download_) download_->download_take_answer();
        return;
    }
    st_.sendmod = TickHalf::send;
    for (;;) {
        const std::uint8_t status = link_.Dataread();
        if (device_failed()) return;
        if (status != rx_ok) {
            if (!awaited) return;
            ++st_.no_response_cnts;
            if (st_.no_response_cnts == pause_at_silent_ticks) wait_clock().sleep_ms(pause_ms);
            if (st_.no_response_cnts >= st_.Comm_Over_Time_Cnts) declare_link_lost();
            return;
        }
        st_.no_response_cnts = 0;
        ++frames_accepted_;
        const std::int32_t key = link_.get_rx_od();
        const std::uint8_t command = link_.rx_data[0];

        if (st_.tuner_active == SweepState::running) {
            if (sweep_) sweep_->take_answer(key);
            return;
        }
        if (st_.bulk_mode != bulk_none && bulk_) {
            const Take t = bulk_->take_answer(key);
            if (t == Take::pass_over) continue;
            if (t == Take::end_tick) return;
        }
        // The first upload answer for the object written last shows the old value: drop it.
        // Division toward zero: -1 (already dropped) stands for object 0x0000:00.
        if (link_.last_write_index / 256 == key && (command & 0xF0) == 0x40) {
            link_.last_write_index = -1;
            return;
        }
        Take t = Take::next_stage;
        if (st_.send_half_owner() == SendHalf::page_polling) {
            if (command == sdo_read) continue;
            if (page_) t = page_->take_answer(key);
        } else if (st_.send_half_owner() == SendHalf::background_cycle) {
            t = background_.take_answer(key);
        }
        if (t == Take::end_tick) return;
        if (t == Take::pass_over) continue;
        if (!link_.port_open() || link_.port()->in_buffer_count() < bytes_for_another_frame) return;
    }
}

bool abandon_capture(LinkHost* host, DriveLink& link, LinkState& state) {
    if (!host || !host->capture_running()) return false;
    host->stop_capture_ui();
    link.reset_upload();
    state.scope_phase = ScopePhase::idle;
    return true;
}

void LinkScheduler::declare_link_lost() {
    live_.set_link_picture(LinkPicture::Commerrorpic);
    if (abandon_capture(host_, link_, st_)) st_.set_entry(0);
    if (host_) host_->Communication();
    if (link_.port_open()) link_.port()->discard_input();
    emit link_lost();
}

bool LinkScheduler::device_failed() {
    return link_.port() && link_.port()->error() == comm_device_error;
}

void LinkScheduler::on_device_error() {
    // The port stays open; the next click on OPEN closes it before opening it again.
    live_.set_link_picture(LinkPicture::Commerrorpic);
    set_timer_enabled(false);
    // A capture cannot go on without the port: it ends now, as at a link loss, instead of
    // showing itself running and picking up again once the port is reopened.
    if (abandon_capture(host_, link_, st_)) st_.set_entry(0);
    emit device_error();
    emit device_error_handled();
}

void LinkScheduler::re_read_reset() {
    if (host_) host_->mark_all_must_fresh();
    st_.restart_background();
    st_.no_response_cnts = 0;
}

}  // namespace tavro
