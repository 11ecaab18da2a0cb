// The build tools under a file-size limit (as `ulimit -f` sets, or a full file system): each
// says which file it could not write and why, and exits with a failure, rather than being ended
// by SIGXFSZ; the files it would have replaced stay as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "program_folder_copy.h"

namespace {

struct Finished {
    bool exited = false;  // by exit(), not by a signal
    int exit_code = -1;
    int signal = 0;
    std::string output;  // standard output and error
};

// Runs `program` in a child whose regular files cannot grow past `limit` bytes. The limit and
// the default disposition of SIGXFSZ are set between fork and exec, so the tool starts as it
// would from a shell with `ulimit -f`: what it does about the signal is its own doing.
Finished run_limited(const std::string& program, const std::vector<std::string>& args,
                     rlim_t limit) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;

    Finished f;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return f;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls here.
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return f;
    }
    // A tool that hangs is ended after a while rather than holding up the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            f.output += "\n<killed: no end after two minutes>";
            break;
        }
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        f.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    f.exited = WIFEXITED(status);
    f.exit_code = f.exited ? WEXITSTATUS(status) : -1;
    f.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return f;
}

// Every file of a folder, hidden ones too (a temporary file left behind), with its bytes.
QMap<QString, QByteArray> folder_contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

// The names of the files that changed, came or went between two looks at a folder.
QStringList changed(const QMap<QString, QByteArray>& before,
                    const QMap<QString, QByteArray>& after) {
    QStringList names;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key(), "<gone>") != it.value()) names << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) names << it.key();
    return names;
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Copies the files of one folder into another.
bool copy_files(const QString& from, const QString& to, const QStringList& patterns) {
    const QDir source(from);
    const QStringList names = source.entryList(patterns, QDir::Files);
    if (names.isEmpty()) return false;
    for (const QString& name : names)
        if (!QFile::copy(source.filePath(name), to + '/' + name)) return false;
    return true;
}

struct Tool {
    const char* name;
    const char* program;
    // Fills the output folder with an earlier run's files (the ones a run replaces) and gives the
    // arguments that write into it; `scratch` is for anything else the tool needs.
    std::function<bool(const QString& out, const QString& scratch, std::vector<std::string>& args)>
        prepare;
};

void PrintTo(const Tool& t, std::ostream* os) {
    *os << t.name;
}

const Tool tools[] = {
    {"od_gen", TAVRO_OD_GEN,
     [](const QString& out, const QString&, std::vector<std::string>& args) {
         args = {TAVRO_OD_SOURCE, out.toStdString()};
         return put(out + "/tavro.dat", "an earlier database");
     }},
    {"homing_pics", TAVRO_HOMING_PICS,
     [](const QString& out, const QString&, std::vector<std::string>& args) {
         args = {out.toStdString()};
         return copy_files(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR "/HomingPics"), out,
                           {"*.png", "*.txt"});
     }},
    {"screenshots", TAVRO_SCREENSHOTS,
     [](const QString& out, const QString& scratch, std::vector<std::string>& args) {
         // A program folder of its own: the tool saves the language it switches to in sys.ini.
         tavro::testing::copy_program_folder(scratch);
         args = {"--program-dir", scratch.toStdString(), out.toStdString()};
         return copy_files(QStringLiteral(TAVRO_DOCS_DIR), out, {"*.png"});
     }},
};

struct UnderAFileSizeLimit : ::testing::TestWithParam<Tool> {};

TEST_P(UnderAFileSizeLimit, TheToolFailsSayingWhyAndLeavesTheOldFiles) {
    const Tool& tool = GetParam();
    QTemporaryDir out, scratch;
    std::vector<std::string> args;
    ASSERT_TRUE(tool.prepare(out.path(), scratch.path(), args));
    const QMap<QString, QByteArray> before = folder_contents(out.path());

    const Finished f = run_limited(tool.program, args, 0);
    ASSERT_TRUE(f.exited) << tool.name << " ended by signal " << f.signal << " ("
                          << (f.signal ? ::strsignal(f.signal) : "") << "):\n"
                          << f.output;
    EXPECT_NE(f.exit_code, 0) << f.output;
    EXPECT_NE(f.exit_code, 127) << "not started: " << f.output;
    // The folder it writes into and the system's words for a write past the limit.
    EXPECT_NE(f.output.find(out.path().toStdString()), std::string::npos) << f.output;
    EXPECT_NE(f.output.find(std::strerror(EFBIG)), std::string::npos) << f.output;
    const QStringList touched = changed(before, folder_contents(out.path()));
    EXPECT_TRUE(touched.isEmpty()) << touched.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryTool, UnderAFileSizeLimit, ::testing::ValuesIn(tools),
                         [](const ::testing::TestParamInfo<Tool>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
