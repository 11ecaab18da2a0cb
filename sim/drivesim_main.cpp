// tavro-drivesim: the simulated drive as a program. Opens a pty, prints its path on the first
// line of stdout and serves the drive there until SIGINT/SIGTERM, "quit", or the end of stdin.
// Commands on stdin (and on the optional control socket) are those of control_commands.h.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/od_source.h"
#include "sim/control_commands.h"
#include "sim/default_engines.h"
#include "sim/pty_drive.h"

namespace {

using tavro::sim::PtyDrive;

// The default object source path is a string-literal macro joined into the text. The usage goes to
// stdout for --help and to stderr after an unknown option.
const char* const usage =
    "usage: tavro-drivesim [options]\n"
    "  --od FILE        object source to seed the drive from (default: " TAVRO_SIM_DEFAULT_OD
    ")\n"
    "  --node N         node id to answer as (1..255, default 127)\n"
    "  --link PATH      also place a symlink to the pty at PATH (replaces an old symlink only)\n"
    "  --control PATH   accept control commands on a unix socket at PATH (mode 0600)\n"
    "  --no-stdin       ignore stdin; run until SIGINT/SIGTERM or \"quit\" on the socket\n"
    "  --quiet          no notes on odd records of the object source\n"
    "The first line of stdout is the pty path. Type \"help\" for the control commands.\n";

// A self-pipe: the signal handler writes one byte and the main poll wakes on the read end. Both
// ends stay -1 until pipe2 succeeds, and the handlers are installed only after that.
int signal_pipe[2] = {-1, -1};

extern "C" void on_signal(int) {
    const char c = 's';
    // write is safe to call in a signal handler, and its result is ignored: the pipe is
    // non-blocking, and a full pipe already means a wake-up is pending.
    [[maybe_unused]] auto n = ::write(signal_pipe[1], &c, 1);
}

void say(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // Flushed at once so a reader on a pipe sees the pty path line without waiting for buffered
    // output.
    std::fflush(stdout);
}

void warn(const std::string& text) {
    std::fprintf(stderr, "tavro-drivesim: %s\n", text.c_str());
}

void write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // Interrupted writes are retried and short writes continue from where they stopped; any
        // other error or a zero write gives up without a report.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Points `path` at `target`. An existing symlink is replaced; anything else there is left alone.
bool place_link(const std::string& path, const std::string& target, std::string& error) {
    struct stat st {};
    // lstat treats a dangling symlink as a symlink that may be replaced, while a regular file or
    // directory is refused.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = path + " exists and is not a symlink; not replaced";
        return false;
    }
    // The link is made under a temporary name that includes the pid and then renamed over the
    // path, so the path always names either the old link or the new one. A leftover temporary is
    // removed first because symlink fails on an existing name.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot place the link " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void remove_link(const std::string& path, const std::string& target) {
    char buf[4096];
    // readlink does not add a NUL, so its length is used. The link is removed only if it still
    // points at our pty, so a link placed by someone else since is kept.
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == target) ::unlink(path.c_str());
}

// A unix stream socket only we may use. A stale socket at the path is replaced, nothing else.
int open_control_socket(const std::string& path, std::string& error) {
    sockaddr_un addr{};
    // sun_path must also hold the terminating NUL, which the zeroed addr supplies.
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        error = "control socket path too long";
        return -1;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket; not replaced";
            return -1;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    // A umask of 077 while binding gives the socket file mode 0600; the old mask is restored right
    // after.
    const mode_t old = ::umask(077);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (bound != 0 || ::listen(fd, 4) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// pending holds the bytes received after the last newline of this source.
struct LineSource {
    int fd = -1;
    std::string pending;
    bool is_stdin = false;
};

bool parse_node(const char* text, int& node) {
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and leading-zero octal: "0x7F" gives 127. An empty string
    // parses as 0 and is refused by the range check.
    const long v = std::strtol(text, &end, 0);
    if (!end || *end || v < 1 || v > 255) return false;
    node = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string od_path = TAVRO_SIM_DEFAULT_OD;
    std::string link_path, control_path;
    int node = 127;
    bool use_stdin = true, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and advances i past it; a missing value
        // exits with status 2.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                warn(std::string(name) + " needs a value");
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--od") {
            od_path = value("--od");
        } else if (a == "--node") {
            if (!parse_node(value("--node"), node)) {
                warn("--node wants a number 1..255");
                return 2;
            }
        } else if (a == "--link") {
            link_path = value("--link");
        } else if (a == "--control") {
            control_path = value("--control");
        } else if (a == "--no-stdin") {
            use_stdin = false;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--help" || a == "-h") {
            say(usage);
            return 0;
        } else {
            warn("unknown option " + a);
            std::fputs(usage, stderr);
            return 2;
        }
    }

    // The drive is seeded and given its engines before start opens the pty.
    PtyDrive drive(static_cast<std::uint8_t>(node));
    {
        std::vector<tavro::OdSourceObject> source;
        std::string error;
        if (!tavro::read_od_source(od_path, source, error)) {
            warn("cannot read the object source " + od_path + ": " + error);
            return 1;
        }
        std::vector<std::string> notes;
        drive.seed(source, &notes);
        if (!quiet)
            for (const auto& n : notes) warn("note: " + n);
    }

    tavro::sim::add_default_engines(drive);

    std::string error;
    if (!drive.start(&error)) {
        warn("cannot open a pty: " + error);
        return 1;
    }
    const std::string slave = drive.slave_path();
    // The link can be placed only after start, when the pty's path is known.
    if (!link_path.empty() && !place_link(link_path, slave, error)) {
        warn(error);
        return 1;
    }

    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        warn("pipe failed");
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    int listener = -1;
    if (!control_path.empty()) {
        listener = open_control_socket(control_path, error);
        if (listener < 0) {
            warn(error);
            // The link placed above is removed, so a failed start leaves no link pointing at a
            // dead pty.
            if (!link_path.empty()) remove_link(link_path, slave);
            return 1;
        }
    }
    // The path goes out last: whoever reads it finds the link and the socket in place.
    say(slave + "\n");
    // Without a link, both added strings are empty and the line ends after the pty path.
    std::fprintf(stderr, "tavro-drivesim: node %d on %s%s%s; \"help\" lists the commands\n", node,
                 slave.c_str(), link_path.empty() ? "" : ", link ", link_path.c_str());

    std::vector<LineSource> sources;
    if (use_stdin) sources.push_back({STDIN_FILENO, {}, true});
    bool quit = false;
    while (!quit) {
        // fds is rebuilt on every pass because sources change: index 0 is the signal pipe, index 1
        // is the listener when there is one, then the sources in order from first_source.
        std::vector<pollfd> fds;
        fds.push_back({signal_pipe[0], POLLIN, 0});
        if (listener >= 0) fds.push_back({listener, POLLIN, 0});
        const std::size_t first_source = fds.size();
        for (const auto& s : sources) fds.push_back({s.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the signal pipe ends the loop; the pipe is not drained.
        if (fds[0].revents) break;  // SIGINT or SIGTERM
        if (listener >= 0 && (fds[1].revents & POLLIN)) {
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) sources.push_back({c, {}, false});
        }
        // Walking backwards keeps the indexes not yet visited valid when a source is erased. A
        // client accepted on this pass has no entry in fds and is skipped by the bound check.
        for (std::size_t i = sources.size(); i-- > 0;) {
            if (first_source + i >= fds.size() || !fds[first_source + i].revents) continue;
            LineSource& s = sources[i];
            char buf[1024];
            const ssize_t n = ::read(s.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) s.pending.append(buf, static_cast<std::size_t>(n));
            // At end of input, a trailing line without a newline is given one so it still runs.
            if (n == 0 && !s.pending.empty()) s.pending += '\n';  // a last line without its end
            std::size_t eol;
            // Once a command asks to quit, the remaining buffered lines are not run.
            while (!quit && (eol = s.pending.find('\n')) != std::string::npos) {
                const std::string line = s.pending.substr(0, eol);
                s.pending.erase(0, eol + 1);
                const auto r = tavro::sim::run_control_command(drive, line);
                if (s.is_stdin)
                    say(r.text);
                else
                    write_all(s.fd, r.text);
                quit = r.quit;
            }
            // End of input, a read error, or more than 64 KiB without a newline ends the source:
            // stdin ending quits the program, and a socket client is closed and removed.
            if (n <= 0 || s.pending.size() > 65536) {
                if (s.is_stdin) {
                    quit = true;  // whoever drove us through stdin is gone
                } else {
                    ::close(s.fd);
                    sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
    }

    // Control clients are closed, the socket file is unlinked, the link is removed, and the drive
    // is stopped last.
    for (const auto& s : sources)
        if (!s.is_stdin) ::close(s.fd);
    if (listener >= 0) {
        ::close(listener);
        ::unlink(control_path.c_str());
    }
    if (!link_path.empty()) remove_link(link_path, slave);
    drive.stop();
    return 0;
}
