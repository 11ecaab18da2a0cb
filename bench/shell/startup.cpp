// Start-up time: from the start of the program's process to its main window shown, with the
// project's dictionary and with a generated one of 5,000 objects (the project's objects and
// filler records), each over the project's page key files. Each run is a fresh process, so
// loading the libraries counts too. Ceiling: 0.5 s with 5,000 objects.
//   ./build/bench/shell/bench_startup [runs]
// TAVRO_BENCH_PHASES=1 prints where each run's time went.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. The processor time beside each figure
// shows how much of the wall time a busy machine added.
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

using namespace tavro;

namespace {

constexpr double ceiling_ms = 500;
constexpr int large_count = 5000;

// The child: the program's own start-up, timed from the process's start to the window shown.
int run_child(int argc, char** argv, const QString& folder) {
    QElapsedTimer phase;
    phase.start();
    QApplication app(argc, argv);
    const qint64 app_ms = phase.restart();
    set_program_folder(folder);
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    MDIForm1 w;
    const qint64 windows_ms = phase.restart();
    if (!w.MDIForm_Load()) {
        std::fprintf(stderr, "start-up failed: %s\n",
                     sink.messages.empty() ? "" : sink.messages[0].text.toStdString().c_str());
        return 1;
    }
    w.resize(1024, 720);
    const qint64 load_ms = phase.restart();
    w.show();
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("TAVRO_BENCH_PHASES"))
        std::fprintf(stderr,
                     "    application %lld ms, windows %lld ms, load %lld ms, show %lld ms\n",
                     app_ms, windows_ms, load_ms, static_cast<long long>(phase.elapsed()));
    // The window is up: that is the figure. Tearing the windows down is not part of it.
    std::fflush(nullptr);
    std::_Exit(0);
}

bool copy_sys(const QString& to) {
    const QDir from(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR "/sys"));
    if (!QDir(to).mkpath("sys")) return false;
    for (const QString& f : from.entryList(QDir::Files))
        if (f != "sys.ini" && !QFile::copy(from.filePath(f), to + "/sys/" + f)) return false;
    return true;
}

bool make_folder(const QString& to, int count, std::string& error) {
    std::vector<OdSourceObject> objects;
    if (!read_od_source(TAVRO_OD_SOURCE, objects, error)) return false;
    for (int i = 0; static_cast<int>(objects.size()) < count; ++i) {
        OdSourceObject o = objects[static_cast<std::size_t>(i) % 100 + 50];
        o.index = static_cast<std::uint16_t>(0x5000 + i / 200);
        o.subindex = static_cast<std::uint8_t>(i % 200 + 1);
        objects.push_back(o);
    }
    return copy_sys(to) && write_od_database(objects, (to + "/tavro.dat").toStdString(), error);
}

double children_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall time of one child process in milliseconds (its processor time in `cpu_ms`); negative
// when it failed.
double time_child(const QString& self, const QString& folder, double& cpu_ms) {
    const double cpu_before = children_cpu_ms();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    child.start(self, {"--child", folder});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return -1;
    cpu_ms = children_cpu_ms() - cpu_before;
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") {
        return run_child(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString self = QString::fromLocal8Bit(argv[0]);

    std::printf("start-up to the main window, best and median of %d fresh processes\n", runs);
    struct Setup {
        const char* what;
        int count;  // 0: the project's dictionary as it is
    } setups[] = {{"project dictionary", 0}, {"5,000 objects", large_count}};
    bool within = true;
    for (const Setup& s : setups) {
        QTemporaryDir dir;
        std::string error;
        if (!make_folder(dir.path(), s.count, error)) {
            std::fprintf(stderr, "%s: %s\n", s.what, error.c_str());
            return 1;
        }
        std::vector<double> ms, cpu;
        for (int i = 0; i < runs; ++i) {
            double c = 0;
            const double t = time_child(self, dir.path(), c);
            cpu.push_back(c);
            if (t < 0) {
                std::fprintf(stderr, "%s: the program did not start\n", s.what);
                return 1;
            }
            ms.push_back(t);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        const double median = ms[ms.size() / 2];
        std::printf(
            "  %-20s best %7.1f ms  median %7.1f ms  = %.2f of the %.0f ms ceiling"
            "  (processor time, median %.1f ms)\n",
            s.what, ms.front(), median, median / ceiling_ms, ceiling_ms, cpu[cpu.size() / 2]);
        if (s.count == large_count) within = median <= ceiling_ms;
    }
    std::printf("%s\n", within ? "within the ceiling" : "ABOVE the ceiling");
    return 0;
}
