#pragma once
// A simulated drive on a real pty, with the program's own QSerialPort-backed port and DriveLink
// on the other end. Every wait polls the port in a bounded loop; nothing sleeps as an assertion.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "dictionary/od_source.h"
#include "link/drive_link.h"
#include "platform/serial_port.h"
#include "sim/pty_drive.h"

namespace tavro::sim::testing {

inline OdSourceObject od(std::uint16_t index, std::uint8_t sub, const char* type,
                         const char* access, const char* value, int line = 0) {
    OdSourceObject o;
    o.index = index;
    o.subindex = sub;
    o.type_word = type;
    o.access = access;
    o.default_value = value;
    o.source_line = line;
    return o;
}

// A small dictionary with one object of every kind the drive serves.
inline std::vector<OdSourceObject> test_objects() {
    return {
        od(0x6041, 0x00, "Unsigned16", "RH", "0x0237"),
        od(0x6040, 0x00, "Unsigned16", "RW", "0"),
        od(0x6060, 0x00, "Integer8", "RW", "-3"),
        od(0x2000, 0x01, "Unsigned8", "RW", "200"),
        od(0x2000, 0x02, "Integer16", "RW", "-1234"),
        od(0x607A, 0x00, "Integer32", "RW", "-100000"),
        od(0x6064, 0x00, "Integer32", "RL", "123456"),
        od(0x1018, 0x01, "Unsigned32", "R", "0xDEADBEEF"),
        od(0x1008, 0x00, "Visible String", "R", "TAVRO-X200"),
        od(0x1009, 0x00, "Visible String", "R", "HW-0007"),
        od(0x100A, 0x00, "Visible String", "R", ""),
        od(0x2FFF, 0x00, "Unsigned16", "W", "0"),
    };
}

// Eight SDO bytes from hex text ("4001260000000000"); missing bytes are 0.
inline SdoBytes sdo(const char* hex) {
    const QByteArray b = QByteArray::fromHex(hex);
    SdoBytes s{};
    for (int i = 0; i < 8 && i < b.size(); ++i) s[i] = static_cast<std::uint8_t>(b[i]);
    return s;
}

inline std::int32_t address(std::int32_t key, std::uint8_t size_code) {
    return object_address(key, size_code);
}

// QSerialPort wants an application object on the thread that uses it.
inline void ensure_qt_app() {
    static int argc = 1;
    static char name[] = "sim_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The program's own port, made as the program makes it, for the link to be built over.
inline std::unique_ptr<SerialPort> program_port() {
    ensure_qt_app();
    return make_qt_serial_port();
}

class SimPort : public ::testing::Test {
  public:  // the fault table's checks reach in from outside
    void SetUp() override {
        ensure_qt_app();
        drive.seed(test_objects());
        std::string error;
        ASSERT_TRUE(drive.start(&error)) << error;
        port->set_port_name(QString::fromStdString(drive.slave_path()));
        ASSERT_EQ(port->open(), comm_ok);
    }
    void TearDown() override {
        if (port) port->close();
        drive.stop();
    }

    // Polls until `n` bytes wait at the port, for at most `timeout_ms`.
    bool wait_bytes(int n, int timeout_ms = 2000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (port->in_buffer_count() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Polls until the drive has taken `n` request frames in all.
    bool wait_requests(std::uint64_t n, int timeout_ms = 2000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (drive.requests_seen() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Reads the next whole frame through the program's frame reader.
    std::uint8_t read_frame() {
        if (!wait_bytes(10)) return rx_short;
        return link.Dataread();
    }
    // Sends the eight SDO bytes as the program frames them and returns the answer's SDO bytes.
    SdoBytes ask(const SdoBytes& request) {
        EXPECT_TRUE(link.Datawrite(request));
        EXPECT_EQ(read_frame(), rx_ok);
        return link.rx_data;
    }
    void write_raw(const QByteArray& bytes) { EXPECT_EQ(port->output(bytes), comm_ok); }

    PtyDrive drive;
    std::unique_ptr<SerialPort> port = program_port();
    DriveLink link{port.get()};
};

}  // namespace tavro::sim::testing
