// The port list: which of the system's ttys are offered, the extra ports (TAVRO_EXTRA_PORTS) that
// are, and that finding out opens none of them.
#include "link/port_list.h"

#include <fcntl.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSerialPortInfo>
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

namespace {
// A kernel tty class in a folder: each tty a link into a devices tree, as sysfs lays it out.
struct TtyClass : ::testing::Test {
    QTemporaryDir root;
    QString tty_class() const { return root.filePath("class/tty"); }
    // A tty at `device_dir` (below devices/), its parent's driver and attributes.
    void add(const QString& name, const QString& device_dir, const QString& driver = {},
             const QByteArray& type = {}, const QByteArray& devname = {}) {
        const QString dev = root.filePath("devices/" + device_dir + "/" + name);
        ASSERT_TRUE(QDir().mkpath(dev));
        ASSERT_TRUE(QDir().mkpath(tty_class()));
        ASSERT_TRUE(QFile::link("../../devices/" + device_dir + "/" + name,
                                tty_class() + "/" + name));
        write(dev + "/uevent", "MAJOR=4\nMINOR=64\nDEVNAME=" + (devname.isEmpty() ? name.toLocal8Bit() : devname) + "\n");
        if (!type.isEmpty()) write(dev + "/type", type + "\n");
        if (!driver.isEmpty()) {
            // device -> the parent, whose driver links into the bus's drivers.
            const QString parent = QFileInfo(dev).path() + "/..";
            ASSERT_TRUE(QDir().mkpath(root.filePath("bus/drivers/" + driver)));
            ASSERT_TRUE(QFile::link(parent, dev + "/device"));
            ASSERT_TRUE(QFile::link(root.filePath("bus/drivers/" + driver), parent + "/driver") ||
                        QFileInfo(parent + "/driver").isSymLink());
        }
    }
    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};
}  // namespace

TEST_F(TtyClass, LinesWithAParentDeviceAndTheVirtualSerialLinesAreOffered) {
    add("console", "virtual/tty");
    add("ptmx", "virtual/tty");
    add("tty0", "virtual/tty");
    add("tty12", "virtual/tty");
    add("ttyS0", "platform/serial8250/tty", "serial8250", "4");  // a 16550A UART
    add("ttyS1", "platform/serial8250/tty", "serial8250", "0");  // no UART behind it
    add("ttyS4", "pnp0/00:05/tty", "serial", "4");
    add("ttyUSB0", "pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0/tty", "ftdi_sio");
    add("ttyACM0", "pci0000:00/usb1/1-2/1-2:1.0/tty", "cdc_acm");
    add("rfcomm0", "virtual/tty");
    add("rfcommX", "virtual/tty");
    add("tnt0", "virtual/tty");
    add("ttyGS0", "virtual/tty");
    add("ttyprintk", "virtual/tty");
    add("ttyAMA0", "platform/uart/tty", "uart-pl011", {}, "serial/ttyAMA0");
    EXPECT_EQ(system_serial_ports(tty_class()),
              QStringList({"/dev/rfcomm0", "/dev/serial/ttyAMA0", "/dev/tnt0", "/dev/ttyACM0",
                           "/dev/ttyGS0", "/dev/ttyS0", "/dev/ttyS4", "/dev/ttyUSB0"}));
    EXPECT_TRUE(system_serial_ports(root.filePath("missing")).isEmpty());
}

// On the machine at hand, the same ports as the toolkit's own serial port list names. The toolkit
// opens an 8250 port to ask its type and leaves out one it may not open; the list here reads the
// type without opening, so it may also name a port this user cannot open.
TEST(SystemPorts, AreTheToolkitsPortsOfThisMachine) {
    QStringList toolkit;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        toolkit << info.systemLocation();
    const QStringList ours = system_serial_ports();
    for (const QString& port : toolkit) EXPECT_TRUE(ours.contains(port)) << port.toStdString();
    for (const QString& port : ours) {
        if (toolkit.contains(port)) continue;
        const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
        const int error = errno;
        if (fd >= 0) ::close(fd);
        EXPECT_TRUE(fd < 0 && (error == EACCES || error == EPERM)) << port.toStdString();
    }
}
