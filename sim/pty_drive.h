#pragma once
// The simulated drive on a pseudo-terminal. start() opens a pty in raw mode and serves the drive
// core on the master side from a thread of its own; the program (or a test) opens slave_path()
// like any serial port.
//
// Threading: the serving thread owns the pty and does all reading and writing; it runs the core
// under one lock. Every public member may be called from any thread; each takes that lock
// briefly. with_core() runs a function on the core under the lock: keep it short and do not call
// PtyDrive from inside. Engines run on the serving thread (see drive_engine.h).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/drive_core.h"
#include "sim/line_queue.h"

namespace tavro::sim {

class PtyDrive {
  public:
    static constexpr int tick_ms = 10;  // engine tick period

    explicit PtyDrive(std::uint8_t node = 127);
    ~PtyDrive();  // stops
    PtyDrive(const PtyDrive&) = delete;
    PtyDrive& operator=(const PtyDrive&) = delete;

    // Opens the pty and starts serving. False with `error` set when the pty cannot be had.
    bool start(std::string* error = nullptr);
    // Stops serving and closes the pty. Safe to call twice.
    void stop();
    bool running() const;
    // The device the program opens, e.g. /dev/pts/3; empty before start().
    std::string slave_path() const;

    // Closes the pty master while the drive object lives on: the port side sees the device fail,
    // as when a USB adapter is pulled. Returns when the pty is closed.
    void vanish();
    bool vanished() const;

    template <class F>
    auto with_core(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(core_);
    }

    void seed(const std::vector<OdSourceObject>& source, std::vector<std::string>* notes = nullptr);
    void add_engine(std::unique_ptr<DriveEngine> engine);

    bool set_value(std::int32_t key, std::int64_t value);
    std::optional<std::int64_t> value(std::int32_t key) const;
    bool set_text(std::int32_t key, const std::string& text);
    std::optional<std::string> text(std::int32_t key) const;

    SimFaults faults() const;
    void set_faults(const SimFaults& faults);
    void clear_faults() { set_faults(SimFaults{}); }

    std::vector<FrameLogEntry> frame_log() const;
    void clear_log();
    // Waits until nothing has come in for `quiet_ms`, at most `max_ms`; false if bytes still came.
    // Bytes the program wrote just before closing its port can still sit in the pty: a test that
    // clears the log after a close waits for them first, so they do not count as written later.
    bool wait_until_quiet(int quiet_ms = 150, int max_ms = 5000);
    std::uint64_t requests_seen() const;
    // Microseconds since this object was made, the clock of the log.
    std::int64_t now_us() const;

  private:
    void serve();
    void wake();
    void close_fds();
    void write_due(std::int64_t now);
    int poll_timeout_ms(std::int64_t now) const;

    mutable std::mutex mutex_;
    DriveCore core_;
    LineQueue line_;
    bool line_full_ = false;  // the head item is due but the pty took no more
    std::thread thread_;
    int master_ = -1;
    int slave_ = -1;
    int wake_fd_ = -1;
    bool stop_requested_ = false;
    bool running_ = false;
    bool vanished_ = false;
    std::string slave_path_;
    std::int64_t next_tick_us_ = 0;
    std::int64_t last_receive_us_ = 0;
    const std::int64_t epoch_ns_;
};

}  // namespace tavro::sim
