// The port list's extra ports (TAVRO_EXTRA_PORTS): which paths are offered, and that finding out
// opens none of them.
#include "link/port_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavro;

namespace {
struct ExtraPorts : ::testing::Test {
    QTemporaryDir dir;
    int master = -1, slave = -1;
    QString pty;

    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        pty = QString::fromLocal8Bit(name);
    }
    void TearDown() override {
        qunsetenv("TAVRO_EXTRA_PORTS");
        ::close(slave);
        ::close(master);
    }
    QString in_dir(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList offered(const QStringList& extra) {
        qputenv("TAVRO_EXTRA_PORTS", extra.join(':').toLocal8Bit());
        return enum_com_ports();
    }
};
}  // namespace

TEST_F(ExtraPorts, OnlySerialLinesAndPseudoTerminalsAreOffered) {
    ASSERT_EQ(::symlink(pty.toLocal8Bit().constData(), in_dir("drive").toLocal8Bit().constData()),
              0);
    ASSERT_EQ(::symlink(in_dir("gone").toLocal8Bit().constData(),
                        in_dir("dangling").toLocal8Bit().constData()),
              0);
    QFile plain(in_dir("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_EQ(::mkfifo(in_dir("fifo").toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString path;
        bool offered;
    } cases[] = {
        {pty, true},
        {in_dir("drive"), true},  // a symlink to a pty, as ./dev run offers the simulated drive
        {in_dir("dangling"), false},
        {in_dir("missing"), false},
        {in_dir("plain"), false},
        {dir.path(), false},
        {in_dir("fifo"), false},
        {"/dev/null", false},  // a character device, not a terminal
        {"/dev/ptmx", false},  // opening it would make a new pty
        {"/dev/tty", false},   // the controlling terminal, not a line to a drive
    };
    QStringList paths;
    for (const auto& c : cases) paths << c.path;
    const QStringList got = offered(paths);
    for (const auto& c : cases) EXPECT_EQ(got.contains(c.path), c.offered) << c.path.toStdString();
}

TEST_F(ExtraPorts, TheCheckOpensNoDevice) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, pty.toLocal8Bit().constData(), IN_OPEN), 0);
    EXPECT_TRUE(offered({pty}).contains(pty));
    alignas(inotify_event) char buf[4096];
    EXPECT_LE(::read(watch, buf, sizeof buf), 0) << "the pty was opened";
    ::close(watch);
}
