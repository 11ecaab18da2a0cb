/*
 * Implements SerialPort on QSerialPort without running an event loop: before counting or reading,
 * pump moves what the OS holds into Qt's buffer by a zero-time waitForReadyRead, and on Linux
 * first asks the driver whether anything waits at all. Settings are parsed into members, applied
 * at open and again whenever they change while the port is open. Errors Qt raises along the way
 * are folded by note_error into the sticky error_, which only open and close reset.
 */
#include <QDeadlineTimer>
#include <QSerialPort>
#include <QStringList>

#ifdef __linux__
#include <sys/ioctl.h>
#include <termios.h>
#endif

#include "platform/serial_port.h"

namespace tavro {
namespace {

// A timeout is no fault: waitForReadyRead sets it whenever a wait ends without new bytes.
CommError map_error(QSerialPort::SerialPortError e) {
    switch (e) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
            return comm_ok;
        case QSerialPort::DeviceNotFoundError:
            return comm_port_not_found;
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return comm_port_in_use;
        default:
            return comm_device_error;
    }
}

class QtSerialPort : public SerialPort {
  public:
    void set_port_name(const QString& name) override { port_.setPortName(name); }
    QString port_name() const override { return port_.portName(); }

    // Exactly four comma-separated fields, as "9600, e, 7, 2": a positive baud rate, parity N, E
    // or O in either case, 5 to 8 data bits, stop bits 1 or 2. Nothing is stored until all four
    // pass, so a rejected text leaves the old settings in force.
    bool set_settings(const QString& settings) override {
        QStringList f = settings.split(',');
        if (f.size() != 4) return false;
        bool ok = false;
        int baud = f[0].trimmed().toInt(&ok);
        if (!ok || baud <= 0) return false;
        QSerialPort::Parity parity;
        QString p = f[1].trimmed().toUpper();
        if (p == "N")
            parity = QSerialPort::NoParity;
        else if (p == "E")
            parity = QSerialPort::EvenParity;
        else if (p == "O")
            parity = QSerialPort::OddParity;
        else
            return false;
        int bits = f[2].trimmed().toInt(&ok);
        if (!ok || bits < 5 || bits > 8) return false;
        QString stop = f[3].trimmed();
        if (stop != "1" && stop != "2") return false;
        // Only the ends are trimmed, so settings() gives back "9600, e, 7, 2" with its inner
        // blanks and lower case.
        settings_ = settings.trimmed();
        baud_ = baud;
        parity_ = parity;
        // QSerialPort's Data5 to Data8 have the values 5 to 8, so the checked count casts straight
        // across.
        bits_ = static_cast<QSerialPort::DataBits>(bits);
        stop_ = stop == "1" ? QSerialPort::OneStop : QSerialPort::TwoStop;
        if (port_.isOpen()) apply();
        return true;
    }
    QString settings() const override { return settings_; }

    CommError open() override {
        // Opening a port already open reports comm_port_in_use and leaves it open.
        if (port_.isOpen()) return comm_port_in_use;
        error_ = comm_ok;
        if (!port_.open(QIODevice::ReadWrite)) {
            CommError e = map_error(port_.error());
            port_.clearError();
            // A failed open that Qt leaves without a known error still reports a failure.
            return e == comm_ok ? comm_device_error : e;
        }
        // Settings go to the port only once it is open; flow control is always switched off.
        apply();
        port_.clearError();
        return comm_ok;
    }
    void close() override {
        if (port_.isOpen()) port_.close();
        port_.clearError();
        error_ = comm_ok;
    }
    bool is_open() const override { return port_.isOpen(); }

    int in_buffer_count() override {
        if (!pump()) return 0;
        return static_cast<int>(port_.bytesAvailable());
    }
    bool wait_for_input(int n, int timeout_ms) override {
        if (!pump()) return false;
        // Each waitForReadyRead may return as soon as any byte arrives, short of n, so the loop
        // waits again on the time that is left.
        const QDeadlineTimer deadline(timeout_ms, Qt::PreciseTimer);
        while (port_.bytesAvailable() < n) {
            const qint64 left_ns = deadline.remainingTimeNSecs();
            if (left_ns <= 0) break;
            // Qt waits in whole milliseconds; an early return for new bytes ends the wait at once.
            port_.waitForReadyRead(static_cast<int>((left_ns + 999'999) / 1'000'000));
            note_error();
            // A port that closed or failed during the wait ends it at once with false.
            if (!port_.isOpen() || error_ != comm_ok) return false;
        }
        return port_.bytesAvailable() >= n;
    }
    int out_buffer_count() override {
        if (!port_.isOpen()) return 0;
        // flush hands Qt's pending bytes to the OS first; what Qt still holds is then added to
        // what the driver holds.
        port_.flush();
        note_error();
        return static_cast<int>(port_.bytesToWrite()) + driver_out_count();
    }
    QByteArray input(int n) override {
        if (!port_.isOpen() || n <= 0) return {};
        // The bytes counted a moment ago are in Qt's buffer already: no need to ask the OS again.
        if (port_.bytesAvailable() < n && !pump()) return {};
        // Fewer than n bytes come back when fewer wait.
        return port_.read(n);
    }
    CommError output(const QByteArray& bytes) override {
        if (!port_.isOpen()) return comm_device_error;
        // A short or failed write reports the error noted, or comm_device_error when Qt gave none.
        if (port_.write(bytes) != bytes.size()) {
            note_error();
            return error_ == comm_ok ? comm_device_error : error_;
        }
        // error_ is sticky, so a write that went through still reports an earlier device failure.
        port_.flush();
        note_error();
        return error_;
    }
    void discard_input() override {
        if (!pump()) return;
        // Then readAll takes away whatever Qt's buffer still holds after the clear.
        port_.clear(QSerialPort::Input);
        port_.readAll();
    }
    void discard_output() override {
        if (port_.isOpen()) port_.clear(QSerialPort::Output);
    }
    CommError error() const override { return error_; }

  private:
    void apply() {
        port_.setBaudRate(baud_);
        port_.setParity(parity_);
        port_.setDataBits(bits_);
        port_.setStopBits(stop_);
        port_.setFlowControl(QSerialPort::NoFlowControl);
    }
    // Reads what the OS holds into Qt's buffer without running an event loop.
    bool pump() {
        if (!port_.isOpen()) return false;
#ifdef __linux__
        // Nothing waiting: one question to the driver instead of Qt's poll, read and notifier
        // round. A port that failed does not answer it, and the full round then finds the fault.
        int waiting = 0;
        if (port_.handle() >= 0 && ::ioctl(port_.handle(), FIONREAD, &waiting) == 0 && waiting == 0)
            return true;
#endif
        // A zero timeout takes what is ready and returns; false only when the port is no longer
        // open afterwards.
        port_.waitForReadyRead(0);
        note_error();
        return port_.isOpen();
    }
    // Bytes the driver still holds for the line (a pty reports none).
    int driver_out_count() {
#ifdef __linux__
        int n = 0;
        if (port_.handle() >= 0 && ::ioctl(port_.handle(), TIOCOUTQ, &n) == 0) return n;
#endif
        return 0;
    }
    void note_error() {
        const QSerialPort::SerialPortError raw = port_.error();
        if (raw == QSerialPort::NoError) return;
        // Every error that maps to a fault is kept as comm_device_error; a timeout is cleared
        // without marking the port.
        if (map_error(raw) != comm_ok) error_ = comm_device_error;
        // Clearing looks up the translated text of "no error": only when there is one to clear.
        port_.clearError();
    }

    QSerialPort port_;
    // The defaults match the text "38400,N,8,1", so settings() and the values applied agree before
    // any set_settings.
    QString settings_ = "38400,N,8,1";
    int baud_ = 38400;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::DataBits bits_ = QSerialPort::Data8;
    QSerialPort::StopBits stop_ = QSerialPort::OneStop;
    CommError error_ = comm_ok;
};

}  // namespace

// Each call makes a new, closed port with the default settings and no port name.
std::unique_ptr<SerialPort> make_qt_serial_port() {
    return std::make_unique<QtSerialPort>();
}

}  // namespace tavro
