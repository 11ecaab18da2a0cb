// Start-up time: from the start of a fresh process to its main window up (shown and exposed),
// for the program with the project's dictionary and with a generated one of 5,000 objects (the
// project's objects and filler records), each over the project's page key files, and for the
// floor: a bare Qt main window (bench_startup_floor) timed the same way in the same run. Loading
// the libraries counts too. The three are started in turn, round after round, so that a machine
// whose speed drifts moves them alike; the figures are medians and ratios to the floor's.
// Ceiling: 2.0 times the floor, for both dictionaries.
//   ./build/bench/shell/bench_startup [runs]          (5 rounds by default)
//   ./build/bench/shell/bench_startup --make-folder DIR [objects]
//       writes a program folder (for a profiler: bench_startup --child DIR runs one start-up)
// TAVRO_BENCH_PHASES=1 prints where each of the program's runs went.
// On the display of DISPLAY when there is one (under Xvfb, say), else offscreen; QT_QPA_PLATFORM
// chooses otherwise. The first line says which. The processor time beside each figure shows how
// much of the wall time a busy machine added.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/od_record.h"
#include "dictionary/od_source.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "shell/mdi_form1.h"
#include "window_up.h"

using namespace tavro;

namespace {

constexpr double ceiling_ratio = 2.0;
constexpr int large_count = 5000;

// The child: the program's own start-up, timed from the process's start to the window up.
int run_child(int argc, char** argv, const QString& folder) {
    QElapsedTimer phase;
    phase.start();
    QApplication app(argc, argv);
    const qint64 app_ms = phase.restart();
    set_program_folder(folder);
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    // Made on the heap: the process ends with the window up, tearing down is not start-up.
    auto* w = new MDIForm1;
    const qint64 windows_ms = phase.restart();
    if (!w->start_up()) {
        std::fprintf(stderr, "start-up failed: %s\n",
                     sink.messages.empty() ? "" : sink.messages[0].text.toStdString().c_str());
        return 1;
    }
    w->resize(1024, 720);
    const qint64 load_ms = phase.restart();
    if (qEnvironmentVariableIsSet("TAVRO_BENCH_PHASES"))
        std::fprintf(stderr, "    application %lld ms, windows %lld ms, load %lld ms\n", app_ms,
                     windows_ms, load_ms);
    bench::show_and_end_when_up(*w);
}

bool copy_sys(const QString& to) {
    const QDir from(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR "/sys"));
    if (!QDir(to).mkpath("sys")) return false;
    for (const QString& f : from.entryList(QDir::Files))
        if (f != "sys.ini" && !QFile::copy(from.filePath(f), to + "/sys/" + f)) return false;
    return true;
}

// A program folder: the project's key files and a database of `count` objects (0: the
// project's dictionary as it is).
bool make_folder(const QString& to, int count, std::string& error) {
    std::vector<OdSourceObject> objects;
    if (!read_od_source(TAVRO_OD_SOURCE, objects, error)) return false;
    for (int i = 0; static_cast<int>(objects.size()) < count; ++i) {
        OdSourceObject o = objects[static_cast<std::size_t>(i) % 100 + 50];
        o.index = static_cast<std::uint16_t>(0x5000 + i / 200);
        o.subindex = static_cast<std::uint8_t>(i % 200 + 1);
        objects.push_back(o);
    }
    if (!copy_sys(to)) {
        error = "cannot copy the key files";
        return false;
    }
    return write_od_database(objects, (to + "/tavro.dat").toStdString(), error);
}

double children_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall time of one child process in milliseconds (its processor time in `cpu_ms`); negative
// when it failed.
double time_child(const QString& program, const QStringList& args, double& cpu_ms) {
    const double cpu_before = children_cpu_ms();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    child.start(program, args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    cpu_ms = children_cpu_ms() - cpu_before;
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Subject {
    const char* what;
    QString program;
    QStringList args;
    std::vector<double> ms, cpu;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child")
        return run_child(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::string(argv[1]) == "--make-folder") {
        std::string error;
        const int count = argc > 3 ? std::atoi(argv[3]) : 0;
        if (!QDir().mkpath(QString::fromLocal8Bit(argv[2])) ||
            !make_folder(QString::fromLocal8Bit(argv[2]), count, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString self = QString::fromLocal8Bit(argv[0]);

    QTemporaryDir shipped_dir, large_dir;
    std::string error;
    if (!make_folder(shipped_dir.path(), 0, error) ||
        !make_folder(large_dir.path(), large_count, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Subject subjects[] = {
        {"bare Qt main window", QStringLiteral(TAVRO_STARTUP_FLOOR), {}, {}, {}},
        {"project dictionary", self, {"--child", shipped_dir.path()}, {}, {}},
        {"5,000 objects", self, {"--child", large_dir.path()}, {}, {}},
    };
    std::printf("start-up to the main window up, %d rounds of fresh processes, platform %s%s\n",
                runs, platform.constData(),
                platform == "xcb" ? (" on DISPLAY " + qgetenv("DISPLAY")).constData() : "");
    for (int i = 0; i < runs; ++i)
        for (Subject& s : subjects) {
            double cpu = 0;
            const double ms = time_child(s.program, s.args, cpu);
            if (ms < 0) {
                std::fprintf(stderr, "%s: the program did not start\n", s.what);
                return 1;
            }
            s.ms.push_back(ms);
            s.cpu.push_back(cpu);
        }
    const double floor_ms = median(subjects[0].ms);
    bool within = true;
    for (const Subject& s : subjects) {
        const double m = median(s.ms);
        const double ratio = m / floor_ms;
        std::printf(
            "  %-20s best %7.1f ms  median %7.1f ms  = %.2f x the floor"
            "  (processor time, median %.1f ms)\n",
            s.what, *std::min_element(s.ms.begin(), s.ms.end()), m, ratio, median(s.cpu));
        if (&s != &subjects[0]) within = within && ratio <= ceiling_ratio;
    }
    std::printf("%s %.1f x the floor\n", within ? "both within" : "ABOVE", ceiling_ratio);
    return 0;
}
