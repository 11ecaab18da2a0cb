// The program's QSerialPort-backed port through a real pseudo-terminal pair.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <chrono>
#include <thread>

#include "link/drive_link.h"
#include "platform/serial_port.h"

using namespace tavro;

namespace {
// Fixture that opens a pseudo-terminal pair. The port under test opens the slave by its path,
// while each test reads and writes the master fd itself to act as the drive.
struct Pty : ::testing::Test {
    int master = -1, slave = -1;
    std::string path;
    void SetUp() override {
        char name[256];
        // openpty writes the slave's device path into name, and that path becomes the port name
        // the tests open.
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        path = name;
        termios t{};
        tcgetattr(master, &t);
        // Raw mode on the master means bytes cross unchanged, with no echo and no line editing
        // that would alter the frames being compared.
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
    }
    void TearDown() override {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    QByteArray read_master(int want) {
        QByteArray got;
        // Makes at most 200 attempts with a 5 ms sleep after each empty read, about one second in
        // all. It returns whatever has arrived, which may be fewer than want bytes.
        for (int i = 0; i < 200 && got.size() < want; ++i) {
            char buf[64];
            // Non-blocking, so read returns at once when nothing is waiting instead of stalling
            // the loop.
            fcntl(master, F_SETFL, O_NONBLOCK);
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
};
}  // namespace

TEST_F(Pty, FramesCrossTheRealPortByteExact) {
    auto port = make_qt_serial_port();
    port->set_port_name(QString::fromStdString(path));
    ASSERT_TRUE(port->set_settings("38400,N,8,1"));
    ASSERT_EQ(port->open(), comm_ok);
    DriveLink link(port.get());

    ASSERT_TRUE(link.sendata2(0x23000701, 1, 0));
    EXPECT_EQ(read_master(10), QByteArray::fromHex("7f2f0023070100000027"));

    const QByteArray answer = QByteArray::fromHex("7f4b01260034120000");
    QByteArray a = answer;
    unsigned sum = 0;
    for (char c : a) sum += static_cast<std::uint8_t>(c);
    // Adds the checksum byte that makes all ten bytes sum to 0 modulo 256, the same rule the sent
    // frame above follows.
    a.append(static_cast<char>((0u - sum) & 0xFF));
    ASSERT_EQ(::write(master, a.constData(), a.size()), 10);
    std::uint8_t status = rx_short;
    // Dataread reports rx_short until a whole frame has arrived, so it is called again up to 200
    // times.
    for (int i = 0; i < 200 && status == rx_short; ++i) status = link.Dataread();
    EXPECT_EQ(status, rx_ok);
    // Bytes 01 26 00 of the answer give key 0x260100, and data bytes 34 12 read little-endian give
    // 0x1234.
    EXPECT_EQ(link.get_rx_od(), 0x260100);
    EXPECT_EQ(link.get_rx_data(2), 0x1234);
    port->close();
}

TEST_F(Pty, OpenErrorsAreTheProgramsThreeKinds) {
    auto port = make_qt_serial_port();
    port->set_port_name("/dev/tavro-no-such-port");
    EXPECT_EQ(port->open(), comm_port_not_found);
    EXPECT_FALSE(port->is_open());
    EXPECT_FALSE(port->set_settings("fast"));
    EXPECT_FALSE(port->set_settings("9600,X,8,1"));
}

TEST_F(Pty, AVanishedDeviceIsADeviceErrorNotACrash) {
    auto port = make_qt_serial_port();
    port->set_port_name(QString::fromStdString(path));
    ASSERT_EQ(port->open(), comm_ok);
    DriveLink link(port.get());
    // Closing both ends removes the device from under the still-open port.
    close(master);
    master = -1;
    close(slave);
    slave = -1;
    // Repeated reads and writes on the dead device must end in a device error status, with no
    // crash along the way.
    for (int i = 0; i < 5; ++i) {
        (void)link.Dataread();
        (void)link.sendata2(0x26010002, 0, 1);
    }
    EXPECT_EQ(port->error(), comm_device_error);
    port->close();
    EXPECT_FALSE(port->is_open());
}
