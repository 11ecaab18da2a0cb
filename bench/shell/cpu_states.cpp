// Processor time of the whole program while it stays connected, in three states, each measured
// over the same stretch of time:
//   connected     the link open to the simulated drive, no page open (the background cycle runs)
//   page polling  a page of 40 rows polled at the tick
//   capture       the Scope window capturing without end (Single unticked), four 16-bit channels
// The program is the real one (its main window, the scheduler on its own tick timer, the port on
// the simulated drive's pty); the drive is tavro-drivesim in a process of its own, so its work does
// not count. The figure is the program process's user + system time as a share of one core.
//
// The floor, measured in the same run: an empty Qt event loop with the scheduler's tick timer at
// the same period, once bare and once with the 5 ms wait that every request costs on each second
// tick (the design: one tick every period, a send tick waits 5 ms before its request). A state
// cannot cost less than its floor; each is printed as a ratio of it.
//   ./build/bench/shell/bench_cpu_states [seconds per state]   (60 by default)
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/od_source.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "platform/tick_timer.h"
#include "scope/scope_model.h"
#include "scope/ui/scope_plot.h"
#include "scope/ui/scope_window.h"
#include "shell/mdi_form1.h"

using namespace tavro;

namespace {

constexpr int tick_ms = 3;
constexpr int request_wait_ms = 5;
constexpr int page_rows = 40;
constexpr double goal_percent = 3;

// User and system time of this process, in milliseconds.
double process_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop for `seconds` and returns the process's processor time over it, as a
// percentage of one core.
double cpu_percent_over(double seconds) {
    QElapsedTimer wall;
    const double cpu0 = process_cpu_ms();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (process_cpu_ms() - cpu0) / (wall.nsecsElapsed() / 1e6) * 100;
}

// The floor's loop: the tick timer alone; with `wait_on_send` every second tick also waits the
// 5 ms that a request waits.
class FloorLoop {
  public:
    explicit FloorLoop(bool wait_on_send) : timer_(make_tick_timer()) {
        timer_->set_interval(tick_ms);
        QObject::connect(timer_.get(), &TickTimer::timeout, [this, wait_on_send] {
            if (send_ && wait_on_send) wait_clock().sleep_ms(request_wait_ms);
            send_ = !send_;
        });
    }
    double percent_over(double seconds) {
        timer_->start();
        const double p = cpu_percent_over(seconds);
        timer_->stop();
        return p;
    }

  private:
    std::unique_ptr<TickTimer> timer_;
    bool send_ = true;
};

struct Figure {
    const char* name;
    double percent = 0;        // the program in this state
    double floor_design = 0;   // the timer with the request waits
    double floor_bare = 0;     // the timer alone
};

// The state against its floors, in slices taken in turn, so that a change of load on the machine
// falls on all three alike: the program for `seconds` in all, each floor for half of it, while
// the program's own tick timer is off.
Figure measure(const char* name, LinkScheduler& sched, double seconds) {
    constexpr double slice = 5;
    FloorLoop design(true), bare(false);
    Figure f{name};
    double done = 0;
    while (done < seconds) {
        const double t = std::min(slice, seconds - done);
        f.percent += cpu_percent_over(t) * t;
        sched.set_timer_enabled(false);
        f.floor_design += design.percent_over(t / 2) * t;
        f.floor_bare += bare.percent_over(t / 2) * t;
        sched.set_timer_enabled(true);
        done += t;
    }
    f.percent /= seconds;
    f.floor_design /= seconds;
    f.floor_bare /= seconds;
    return f;
}

// Lets events run until `done`, at most `ms`.
bool run_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void click(QWidget* w) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The built program folder, with the Basic Operation page holding `page_rows` objects that are
// read on every pass.
bool make_program_folder(const QString& to, const QString& pty) {
    const QDir from(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR));
    if (!QFile::copy(from.filePath("tavro.dat"), to + "/tavro.dat")) return false;
    QDir(to).mkdir("sys");
    for (const QString& f : QDir(from.filePath("sys")).entryList(QDir::Files))
        if (f != "sys.ini") QFile::copy(from.filePath("sys/" + f), to + "/sys/" + f);
    std::vector<OdSourceObject> objects;
    std::string error;
    if (!read_od_source(TAVRO_OD_SOURCE, objects, error)) return false;
    QByteArray page = "[BasicOperate]\r\nName                                            Key\r\n";
    int rows = 0;
    for (const OdSourceObject& o : objects) {
        const QString access = QString::fromStdString(o.access);
        if (rows == page_rows || o.type_word.find("String") != std::string::npos ||
            !(access.contains('H') || access.contains('L')))
            continue;
        const QString key = QString("%1%2").arg(o.index, 4, 16, QChar('0')).arg(
            o.subindex, 2, 16, QChar('0'));
        page += QString("Row %1").arg(++rows).leftJustified(48).toLatin1() +
                key.toUpper().toLatin1() + "\r\n";
    }
    QFile f(to + "/sys/BasicOperate.ini");
    if (rows < page_rows || !f.open(QIODevice::WriteOnly)) return false;
    f.write(page);
    f.close();
    const QString ini = to + "/sys/sys.ini";
    write_private_profile_string("com", "comid", pty, ini);
    write_private_profile_string("tick", "systick", QString::number(tick_ms), ini);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60;
    // A profiler's run: TAVRO_BENCH_ONLY=connected|page|capture measures that state alone.
    const QByteArray only = qgetenv("TAVRO_BENCH_ONLY");
    auto wanted = [&](const char* s) { return only.isEmpty() || only == s; };
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);

    // The drive, in a process of its own; the first line it prints is its pty.
    QProcess drive;
    drive.start(QStringLiteral(TAVRO_DRIVESIM), {"--quiet"});
    if (!drive.waitForStarted() || !drive.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the simulated drive did not start\n");
        return 1;
    }
    const QString pty = QString::fromLocal8Bit(drive.readLine()).trimmed();
    // Velocity mode at speed: the captured signals move.
    drive.write("set 6060:00 3\nset 60FF:00 1000\n");

    QTemporaryDir dir;
    if (!make_program_folder(dir.path(), pty)) {
        std::fprintf(stderr, "cannot lay out the program folder\n");
        return 1;
    }
    set_program_folder(dir.path());
    MDIForm1 w;
    if (!w.start_up()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    w.resize(1024, 720);
    w.show();
    w.comm.enumerate_ports = [&] { return QStringList{pty}; };
    w.comm.refresh_ports();
    w.commx->trigger();
    if (!w.serial_port->is_open()) {
        std::fprintf(stderr, "cannot open %s\n", pty.toLocal8Bit().constData());
        return 1;
    }
    const RefValues& refs = w.state.ref_values;
    if (!run_until([&] { return refs.is_known(RefToken::ref_64100320); }, 20000)) {
        std::fprintf(stderr, "the drive does not answer\n");
        return 1;
    }
    std::printf("%.0f s per figure, tick %d ms, on %s\n", seconds, tick_ms, qPrintable(pty));
    std::fflush(stdout);

    std::vector<Figure> states;
    if (wanted("connected"))
        states.push_back(measure("connected, no page open", w.scheduler, seconds));

    w.menu("Basic_Operation")->trigger();
    const FormRef* basic = w.all_forms.find("Basic");
    if (!basic || !basic->window->isVisible()) {
        std::fprintf(stderr, "the page did not open\n");
        return 1;
    }
    run_until([] { return false; }, 1000);  // the first pass reads the rows read once
    if (wanted("page")) states.push_back(measure("page of 40 rows polled", w.scheduler, seconds));
    basic->window->hide();

    w.menu("Scopex")->trigger();
    const FormRef* scope_form = w.all_forms.find("Scope");
    auto* scope = scope_form ? dynamic_cast<ScopeWindow*>(scope_form->window) : nullptr;
    if (!scope) {
        std::fprintf(stderr, "no Scope window\n");
        return 1;
    }
    // Four channels of 16 bits (current, torque, torque demand, status word), 1,024 samples each:
    // the largest capture of 16-bit channels, 8,192 bytes.
    ScopeModel& m = scope->model();
    const std::int32_t keys[4] = {0x607800, 0x607700, 0x607400, 0x604100};
    for (int ch = 0; ch < 4; ++ch) {
        const int at = m.setup.entry_index_or_add(keys[ch], ch) + 1;
        scope->object_list[static_cast<std::size_t>(ch)]->setCurrentIndex(at);
        emit scope->object_list[static_cast<std::size_t>(ch)]->activated(at);
        if (!scope->enable_box[static_cast<std::size_t>(ch)]->isChecked())
            click(scope->enable_box[static_cast<std::size_t>(ch)]);
    }
    m.setup.period_text = "1";
    m.setup.sample_count_text = "1024";
    m.setup.key_press(SetupBox::period, QChar(13));
    m.setup.key_press(SetupBox::sample_count, QChar(13));
    scope->refresh();
    if (scope->Check5->isChecked()) click(scope->Check5);
    run_until([] { return false; }, 2000);  // the read-back settles on what was written
    // Every completed upload is decoded and drawn: count them, and the plot's paints.
    int uploads = 0;
    auto changed = m.display.changed;
    m.display.changed = [&] {
        ++uploads;
        if (changed) changed();
    };
    click(scope->Command6);
    const int draws0 = scope->Picture1->trace_draws();
    if (wanted("capture")) states.push_back(measure("continuous capture", w.scheduler, seconds));
    const int draws = scope->Picture1->trace_draws() - draws0;
    const QString caption = scope->Command6->text();
    click(scope->Command6);

    std::printf("%-26s %8s %10s %10s %8s %8s\n", "state", "cpu %", "floor %", "bare %",
                "/ floor", "/ bare");
    for (const Figure& f : states)
        std::printf("%-26s %8.2f %10.2f %10.2f %8.2f %8.2f\n", f.name, f.percent, f.floor_design,
                    f.floor_bare, f.percent / f.floor_design, f.percent / f.floor_bare);
    std::printf("floor: the %d ms tick timer with the %d ms request wait on every second tick; "
                "bare: the timer alone\n",
                tick_ms, request_wait_ms);
    std::printf("capture: %d uploads of %d bytes drawn, %d plot paints, button \"%s\"\n", uploads,
                m.capture.scope_raw_count[1], draws, qPrintable(caption));
    std::printf("goal: each state under %.0f %% of a core\n", goal_percent);
    for (const Figure& f : states) {
        if (f.percent < goal_percent) {
            std::printf("  %s: under the goal\n", f.name);
        } else if (std::min(f.floor_design, f.floor_bare) >= goal_percent * 0.8) {
            // The design wakes the program every tick whatever it has to do; on this machine
            // that alone is most of the goal or more.
            std::printf("  %s: over the goal, and the floor allows no less: %d wake-ups a second "
                        "(one per %d ms tick) with a %d ms wait before each request cost %.2f %% "
                        "of a core here before the program does anything; the program adds "
                        "%.2f %% above it\n",
                        f.name, 1000 / tick_ms, tick_ms, request_wait_ms,
                        std::min(f.floor_design, f.floor_bare),
                        f.percent - std::min(f.floor_design, f.floor_bare));
        } else {
            std::printf("  %s: over the goal by %.2f %% of a core, %.2f %% above its floor\n",
                        f.name, f.percent - goal_percent, f.percent - f.floor_design);
        }
    }
    drive.closeWriteChannel();
    drive.terminate();
    drive.waitForFinished(3000);
    return 0;
}
