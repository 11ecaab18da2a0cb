#include "platform/tick_timer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "platform/tick_grid.h"

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace tavro {
namespace {

std::int64_t monotonic_ns() {
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock the timerfd is armed on.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shared by both backends: the grid, the interval and the on/off state.
class GridTimer : public TickTimer {
  public:
    void start() override {
        grid_.start(monotonic_ns(), interval_ms_ * 1'000'000LL);
        active_ = true;
        arm();
    }
    void stop() override {
        active_ = false;
        disarm();
    }
    bool is_active() const override { return active_; }
    void set_interval(int ms) override {
        interval_ms_ = ms > 0 ? ms : 1;
        if (active_) start();
    }
    int interval() const override { return interval_ms_; }

  protected:
    virtual void arm() = 0;  // wait until grid_.next_due_ns()
    virtual void disarm() = 0;
    void woke() {
        if (!active_) return;
        const bool due = grid_.on_wake(monotonic_ns());
        arm();  // before the tick: a tick that stops or restarts the timer has the last word
        if (due) emit timeout();
    }
    TickGrid grid_;

  private:
    int interval_ms_ = 3;
    bool active_ = false;
};

// A precise single-shot QTimer towards each due point; QTimer rounds to whole milliseconds, the
// grid absorbs the rounding (an early wake-up waits again for the rest).
class QtTickTimer : public GridTimer {
  public:
    QtTickTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { woke(); });
    }

  protected:
    void arm() override {
        const std::int64_t left_ns = grid_.next_due_ns() - monotonic_ns();
        const auto ms = left_ns <= 0 ? 0 : static_cast<int>((left_ns + 999'999) / 1'000'000);
        timer_.start(ms);
    }
    void disarm() override { timer_.stop(); }

  private:
    QTimer timer_;
};

#ifdef __linux__
class FdTickTimer : public GridTimer {
  public:
    explicit FdTickTimer(int fd) : fd_(fd), notifier_(fd, QSocketNotifier::Read) {
        notifier_.setEnabled(false);
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Any number of expirations is one wake-up; the grid decides whether a tick is due.
            [[maybe_unused]] auto n = ::read(fd_, &expirations, sizeof expirations);
            woke();
        });
    }
    ~FdTickTimer() override {
        notifier_.setEnabled(false);
        ::close(fd_);
    }

  protected:
    void arm() override {
        itimerspec due_at{};
        const std::int64_t due = grid_.next_due_ns();
        due_at.it_value.tv_sec = static_cast<time_t>(due / 1'000'000'000);
        due_at.it_value.tv_nsec = static_cast<long>(due % 1'000'000'000);
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &due_at, nullptr);
        notifier_.setEnabled(true);
    }
    void disarm() override {
        itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
        notifier_.setEnabled(false);
        std::uint64_t stale = 0;
        [[maybe_unused]] auto n = ::read(fd_, &stale, sizeof stale);  // an expiry not yet taken
    }

  private:
    int fd_;
    QSocketNotifier notifier_;
};
#endif

}  // namespace

std::unique_ptr<TickTimer> make_tick_timer(TickBackend backend) {
#ifdef __linux__
    if (backend == TickBackend::best) {
        const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0) return std::make_unique<FdTickTimer>(fd);
    }
#endif
    return std::make_unique<QtTickTimer>();
}

}  // namespace tavro
