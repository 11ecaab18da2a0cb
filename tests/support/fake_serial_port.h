#pragma once
// A serial port in memory: tests queue the bytes the drive "sent" and read what the program wrote.
#include <QByteArray>
#include <functional>
#include <vector>

#include "platform/serial_port.h"

namespace tavro::testing {

class FakeSerialPort : public SerialPort {
  public:
    void set_port_name(const QString& name) override { name_ = name; }
    QString port_name() const override { return name_; }
    bool set_settings(const QString& s) override {
        settings_ = s;
        return true;
    }
    QString settings() const override { return settings_; }
    CommError open() override {
        if (open_error != comm_ok) return open_error;
        open_ = true;
        return comm_ok;
    }
    void close() override {
        open_ = false;
        device_error = comm_ok;  // the sticky error ends with the port
    }
    bool is_open() const override { return open_; }
    int in_buffer_count() override {
        if (on_poll) on_poll(*this);
        return open_ ? static_cast<int>(rx.size()) : 0;
    }
    // No time passes: on_poll may let bytes "arrive" during the wait.
    bool wait_for_input(int n, int timeout_ms) override {
        waits.push_back(timeout_ms);
        return in_buffer_count() >= n;
    }
    int out_buffer_count() override { return out_pending; }
    QByteArray input(int n) override {
        QByteArray b = rx.left(n);
        rx.remove(0, b.size());
        return b;
    }
    CommError output(const QByteArray& bytes) override {
        if (write_error != comm_ok) return write_error;
        tx.append(bytes);
        return comm_ok;
    }
    void discard_input() override { rx.clear(); }
    void discard_output() override { out_pending = 0; }
    CommError error() const override { return device_error; }

    QByteArray rx;           // bytes waiting to be read by the program
    QByteArray tx;           // bytes the program wrote
    int out_pending = 0;     // bytes "not yet sent on the line"
    std::vector<int> waits;  // timeouts of every wait_for_input
    CommError open_error = comm_ok;
    CommError write_error = comm_ok;
    CommError device_error = comm_ok;  // sticky error the port reports
    // Called on every in_buffer_count(), e.g. to let bytes "arrive" during a wait.
    std::function<void(FakeSerialPort&)> on_poll;

  private:
    QString name_;
    QString settings_ = "38400,N,8,1";
    bool open_ = false;
};

}  // namespace tavro::testing
