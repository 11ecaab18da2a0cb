/*
 * Runs the simulated drive core behind a pseudo-terminal. start() opens the pty and an eventfd,
 * then launches serve() on its own thread; serve() ticks engines every tick_ms, moves the core's
 * answers into a LineQueue, writes those that are due, and feeds bytes read from the master into
 * the core. All shared state (core, queue, descriptors and flags) sits under mutex_, and serve()
 * releases it only around poll() and read(). Other threads break a wait by writing the eventfd
 * through wake().
 */
#include "sim/pty_drive.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace tavro::sim {
namespace {

// Monotonic clock, so log times and tick deadlines do not jump when the wall clock is set.
std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Keeps the descriptor from passing into any program this process execs.
void set_cloexec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

PtyDrive::PtyDrive(std::uint8_t node) : core_(node), epoch_ns_(steady_ns()) {}

PtyDrive::~PtyDrive() {
    stop();
}

// Counts from construction, so the first log entries sit near zero.
std::int64_t PtyDrive::now_us() const {
    return (steady_ns() - epoch_ns_) / 1000;
}

bool PtyDrive::start(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reports the errno of the failed call and closes whatever was already opened, leaving every
    // descriptor at -1 so a later start() can try again.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        close_fds();
        return false;
    };
    // A second start() while serving does nothing and reports success.
    if (running_) return true;
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return fail("openpty");
    set_cloexec(master_);
    set_cloexec(slave_);
    // Raw bytes both ways: no echo, no CR/LF translation, no signal characters. We keep our own
    // slave descriptor open so the master never reads as hung up while no client is connected.
    termios t{};
    if (tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");
    if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) return fail("fcntl");
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
    // The counter other threads write to, which breaks the serving thread out of poll().
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) return fail("eventfd");
    slave_path_ = name;
    stop_requested_ = false;
    vanished_ = false;
    running_ = true;
    // Due at once, so engines added before start() tick on the first turn.
    next_tick_us_ = now_us();
    // The new thread blocks on mutex_ until this function returns and releases it.
    thread_ = std::thread(&PtyDrive::serve, this);
    return true;
}

void PtyDrive::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) return;
        // The lock is released before joining, because serve() takes it on each turn and would
        // otherwise never reach the flag.
        stop_requested_ = true;
    }
    // Without this, the thread could sit in a poll() with no timeout indefinitely.
    wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    close_fds();
    // Answers still queued are dropped, so a restart begins with an empty line.
    line_.clear();
    running_ = false;
}

void PtyDrive::vanish() {
    // After this, running() is false, and a later start() opens a fresh pty and clears vanished_.
    stop();
    std::lock_guard<std::mutex> lock(mutex_);
    vanished_ = true;
    core_.log().add(now_us(), LogKind::note, "vanished: pty closed");
}

bool PtyDrive::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

bool PtyDrive::vanished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return vanished_;
}

std::string PtyDrive::slave_path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slave_path_;
}

// Setting each descriptor to -1 means a second call closes nothing twice.
void PtyDrive::close_fds() {
    for (int* fd : {&master_, &slave_, &wake_fd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void PtyDrive::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wake_fd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_fd_, &one, sizeof one);
}

// Bytes go straight to the master; line_full_ is only set here, and serve() clears it before each
// call.
void PtyDrive::write_due(std::int64_t now) {
    const auto write = [this](const char* data, std::size_t size) -> long {
        return ::write(master_, data, size);
    };
    if (line_.write_due(now, write, core_.log()) == LineQueue::Result::line_full) line_full_ = true;
}

// Returns the smaller of the waits until the next queued item and the next tick, or -1 (block
// until input or wake) when nothing is queued and no engine runs. Example: an item due in 2500 us
// and a tick in 7000 us give 3 ms.
int PtyDrive::poll_timeout_ms(std::int64_t now) const {
    std::int64_t wait_us = -1;
    if (!line_.empty()) wait_us = std::max<std::int64_t>(line_.next_due_us() - now, 0);
    if (core_.has_engines()) {
        const std::int64_t t = std::max<std::int64_t>(next_tick_us_ - now, 0);
        wait_us = wait_us < 0 ? t : std::min(wait_us, t);
    }
    if (wait_us < 0) return -1;
    return static_cast<int>((wait_us + 999) / 1000);  // never wake before the due time
}

void PtyDrive::serve() {
    char buffer[4096];
    for (;;) {
        pollfd fds[2]{};
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_requested_) return;
            const std::int64_t now = now_us();
            // The next tick counts from now, so a late turn pushes later ticks back instead of
            // running the missed ones.
            if (core_.has_engines() && now >= next_tick_us_) {
                core_.tick(now);
                next_tick_us_ = now + tick_ms * 1000;
            }
            // Answers leave in the order the core produced them, each at its own due time.
            for (Outgoing& o : core_.take_output()) line_.push(std::move(o));
            line_full_ = false;
            write_due(now);
            timeout = poll_timeout_ms(now);
            fds[0].fd = master_;
            fds[0].events = POLLIN;
            // Head item due but the line is full: wait for room.
            if (line_full_) {
                fds[0].events |= POLLOUT;
                timeout = -1;
            }
            fds[1].fd = wake_fd_;
            fds[1].events = POLLIN;
        }
        // poll() and the read below run without the lock, so callers on other threads are not held
        // up while the line is idle.
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) {
            std::uint64_t v;
            // Reading resets the eventfd counter, so the next poll() blocks again.
            [[maybe_unused]] auto n = ::read(wake_fd_, &v, sizeof v);
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                // The time of the last received bytes, checked by wait_until_quiet().
                last_receive_us_ = now_us();
                core_.receive(std::string_view(buffer, static_cast<std::size_t>(n)), last_receive_us_);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while we hold the slave open; do not spin on it.
            ::poll(nullptr, 0, tick_ms);
        }
    }
}

void PtyDrive::seed(const std::vector<OdSourceObject>& source, std::vector<std::string>* notes) {
    std::lock_guard<std::mutex> lock(mutex_);
    core_.store().seed(source, notes);
}

void PtyDrive::add_engine(std::unique_ptr<DriveEngine> engine) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        core_.add_engine(std::move(engine));
    }
    // Without this wake, a loop polling with no timeout (no engines yet) would not start ticking
    // until bytes arrived.
    wake();  // the serving loop starts ticking
}

bool PtyDrive::set_value(std::int32_t key, std::int64_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.store().set_value(key, value);
}

std::optional<std::int64_t> PtyDrive::value(std::int32_t key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.store().value(key);
}

bool PtyDrive::set_text(std::int32_t key, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.store().set_text(key, text);
}

std::optional<std::string> PtyDrive::text(std::int32_t key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.store().text(key);
}

SimFaults PtyDrive::faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.faults();
}

void PtyDrive::set_faults(const SimFaults& faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    core_.faults() = faults;
}

std::vector<FrameLogEntry> PtyDrive::frame_log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.log().entries();
}

void PtyDrive::clear_log() {
    std::lock_guard<std::mutex> lock(mutex_);
    core_.log().clear();
}

// Samples last_receive_us_ every 5 ms. Example: with quiet_ms 150 and the last byte at 1.00 s, it
// returns true at the first check after 1.15 s; before any byte arrives, the quiet time counts
// from construction.
bool PtyDrive::wait_until_quiet(int quiet_ms, int max_ms) {
    const std::int64_t start = now_us();
    for (;;) {
        std::int64_t last = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last = last_receive_us_;
        }
        const std::int64_t now = now_us();
        if (now - last >= std::int64_t{quiet_ms} * 1000) return true;
        if (now - start >= std::int64_t{max_ms} * 1000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::uint64_t PtyDrive::requests_seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return core_.requests_seen();
}

}  // namespace tavro::sim
