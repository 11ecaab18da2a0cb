#pragma once
// The link scheduler: tick() on a periodic timer that keeps its phase. Ticks alternate between a
// send half (one request of the activity that has priority) and a receive half (read the answer
// frames and offer each to the activities in a fixed order). Silent receive ticks are counted; at
// the limit the link is lost.
//
// Threading: user-interface thread only. Tests switch the timer off and call tick() by hand.
#include <QObject>
#include <cstdint>
#include <memory>

#include "link/activity.h"
#include "link/background_cycle.h"
#include "platform/tick_timer.h"

namespace tavro {

class DriveLink;
class LinkHost;
class LiveStatus;
struct LinkState;

// The firmware download's dialogue reads text replies itself instead of frames.
class DownloadActivity {
  public:
    virtual ~DownloadActivity() = default;
    virtual void download_next_request() = 0;
    virtual void download_take_answer() = 0;  // sets LinkState::sendmod itself
};

// A capture under way is abandoned (link loss and port close): its Start button and state are
// reset and the upload state cleared; nothing is written to the drive. True when one ran.
bool abandon_capture(LinkHost* host, DriveLink& link, LinkState& state);

class LinkScheduler : public QObject {
    Q_OBJECT
  public:
    LinkScheduler(DriveLink& link, LinkState& state, LiveStatus& live);

    void set_host(LinkHost* host) { host_ = host; }
    void set_page(Activity* a) { page_ = a; }
    void set_bulk(Activity* a) { bulk_ = a; }
    void set_sweep(Activity* a) { sweep_ = a; }
    void set_download(DownloadActivity* a) { download_ = a; }
    BackgroundCycle& background() { return background_; }

    // The tick; the timer's key is not looked at.
    void tick();
    // The reset after a reboot command or a finished firmware download.
    void re_read_reset();

    // The scheduler's periodic timer.
    void set_timer_enabled(bool on);
    bool timer_enabled() const { return timer_->is_active(); }
    void set_timer_period(int ms);
    int timer_period() const { return timer_->interval(); }

    // Frames read and send halves run since start, for benchmarks and tests.
    std::uint64_t frames_accepted() const { return frames_accepted_; }
    std::uint64_t send_ticks() const { return send_ticks_; }

  signals:
    // The link was declared lost (after the link picture and the host were told).
    void link_lost();
    // The serial port failed (device error 8021): the timer is off, the port still open.
    void device_error();
    // Right after every receiver of device_error has run, so that a close of the port comes
    // after the activities have ended with their own messages.
    void device_error_handled();

  private:
    void tick_body();
    void send_half();
    void receive_half();
    void declare_link_lost();
    bool device_failed();
    void on_device_error();
    void flush_port();
    bool output_pending();

    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
    LinkHost* host_ = nullptr;
    Activity* page_ = nullptr;
    Activity* bulk_ = nullptr;
    Activity* sweep_ = nullptr;
    DownloadActivity* download_ = nullptr;
    BackgroundCycle background_;
    std::unique_ptr<TickTimer> timer_ = make_tick_timer();
    // Requests sent up to the last receive half; silence counts only for newer ones.
    std::uint64_t sent_at_last_receive_ = 0;
    std::uint64_t frames_accepted_ = 0;
    std::uint64_t send_ticks_ = 0;
};

}  // namespace tavro
