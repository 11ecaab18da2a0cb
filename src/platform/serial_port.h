#pragma once
// The serial port as the link uses it: a name, "baud,N,8,1" settings, open and close, bytes
// waiting in and out, read N bytes, write, discard input. Only qt_serial_port.cpp knows
// QSerialPort; tests hand the link a pty-backed QtSerialPort or a fake of this interface.
//
// Threading: used from the user-interface thread only. Failures are reported with the three
// error numbers the program knows.
#include <QByteArray>
#include <QString>
#include <memory>

namespace tavro {

enum CommError : int {
    comm_ok = 0,
    comm_port_not_found = 8002,  // no such port
    comm_port_in_use = 8005,     // already open elsewhere, or no permission
    comm_device_error = 8021,    // device failed or vanished (USB serial unplugged)
};

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    virtual void set_port_name(const QString& name) = 0;
    virtual QString port_name() const = 0;
    // "38400,N,8,1"; false when the text cannot be understood (settings are then unchanged).
    virtual bool set_settings(const QString& settings) = 0;
    virtual QString settings() const = 0;

    // Returns comm_ok or the error; the port stays closed on error.
    virtual CommError open() = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    // Bytes that have arrived and not been read. Pulls in what the OS holds first, so a plain
    // sleep between two calls is enough to see new bytes.
    virtual int in_buffer_count() = 0;
    // Waits until at least n bytes wait or timeout_ms has passed, whichever comes first, and
    // returns whether n bytes wait. Returns as soon as they are there; it does not sleep it out.
    virtual bool wait_for_input(int n, int timeout_ms) = 0;
    // Bytes written and not yet sent on the line (also those the driver still holds).
    virtual int out_buffer_count() = 0;
    // Takes up to n waiting bytes.
    virtual QByteArray input(int n) = 0;
    virtual CommError output(const QByteArray& bytes) = 0;
    virtual void discard_input() = 0;
    virtual void discard_output() = 0;

    // Sticky: comm_device_error once the device failed, until the port is closed.
    virtual CommError error() const = 0;
};

std::unique_ptr<SerialPort> make_qt_serial_port();

}  // namespace tavro
