/*
 * Relays bytes between a pty the program opens and the device, holding back each byte until a line
 * at the set baud would have carried it. start opens the pty, makes both ends raw, opens the
 * device non-blocking, makes an eventfd and runs run on its own thread. stop sets the flag, wakes
 * the thread through the eventfd, joins it and closes every descriptor. run keeps one Lane per
 * direction: a read stamps each byte with the time its last bit crosses, and a byte is written on
 * once that time has passed.
 */
#include "paced_relay.h"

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
#include <deque>

namespace tavro::bench {
namespace {

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool make_raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// One direction of the line: bytes with the time their last bit has crossed.
struct Lane {
    Lane(int from_fd, int to_fd) : from(from_fd), to(to_fd) {}
    int from;
    int to;
    std::deque<std::pair<char, long long>> bytes;
    long long line_free_ns = 0;

    void take(long long byte_ns) {
        char buf[512];
        const ssize_t n = ::read(from, buf, sizeof buf);
        const long long now = now_ns();
        for (ssize_t i = 0; i < n; ++i) {
            // A byte starts when the line is free or now, whichever is later. At 115200 baud
            // byte_ns is 86805, so three bytes read together at t are due at t+86805, t+173610 and
            // t+260415.
            line_free_ns = std::max(line_free_ns, now) + byte_ns;
            bytes.emplace_back(buf[i], line_free_ns);
        }
    }
    void deliver() {
        const long long now = now_ns();
        char buf[512];
        std::size_t n = 0;
        for (auto it = bytes.begin(); it != bytes.end() && it->second <= now && n < sizeof buf;
             ++it)
            buf[n++] = it->first;
        if (n == 0) return;
        const ssize_t w = ::write(to, buf, n);
        // Only the bytes the write accepted leave the queue; the rest stay for the next pass.
        if (w > 0) bytes.erase(bytes.begin(), bytes.begin() + w);
    }
    long long next_due() const { return bytes.empty() ? -1 : bytes.front().second; }
};

}  // namespace

bool PacedRelay::start(const std::string& device_path, int baud, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        // Any failure closes whatever was already opened, through stop.
        stop();
        return false;
    };
    char name[128];
    if (openpty(&program_master_, &program_slave_, name, nullptr, nullptr) != 0)
        return fail("openpty");
    if (!make_raw(program_slave_)) return fail("tcsetattr");
    program_path_ = name;
    device_ = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device_ < 0 || !make_raw(device_)) return fail(device_path.c_str());
    fcntl(program_master_, F_SETFL, fcntl(program_master_, F_GETFL) | O_NONBLOCK);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) return fail("eventfd");
    byte_ns_ = 10'000'000'000LL / baud;
    stop_ = false;
    thread_ = std::thread(&PacedRelay::run, this);
    return true;
}

void PacedRelay::stop() {
    stop_ = true;
    if (wake_ >= 0) {
        const std::uint64_t one = 1;
        // Wakes a ppoll that waits with no timeout, so the thread sees stop_ and ends.
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    for (int* fd : {&program_master_, &program_slave_, &device_, &wake_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void PacedRelay::run() {
    Lane out{program_master_, device_};  // program -> drive
    Lane in{device_, program_master_};   // drive -> program
    while (!stop_) {
        out.deliver();
        in.deliver();
        long long due = -1;
        for (long long d : {out.next_due(), in.next_due()})
            if (d >= 0) due = due < 0 ? d : std::min(due, d);
        timespec timeout{};
        timespec* wait = nullptr;
        if (due >= 0) {
            // A due time already past gives a zero timeout, so the loop delivers at once.
            const long long left = std::max(0LL, due - now_ns());
            timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
            wait = &timeout;
        }
        pollfd fds[3] = {{program_master_, POLLIN, 0}, {device_, POLLIN, 0}, {wake_, POLLIN, 0}};
        // With no byte due, wait is null and ppoll blocks until input or the eventfd arrives; any
        // error other than EINTR ends the thread.
        if (::ppoll(fds, 3, wait, nullptr) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) out.take(byte_ns_);
        if (fds[1].revents & POLLIN) in.take(byte_ns_);
    }
}

}  // namespace tavro::bench
