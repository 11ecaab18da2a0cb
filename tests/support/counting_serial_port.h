#pragma once
// A serial port that passes everything on to another one and keeps the keys of the write requests
// the program sends through it. The program's own record of what it sent is whole the moment it
// sends; the drive's frame log has a frame only once the pty has passed it on, which a loaded
// machine may do many ticks later.
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "link/sdo_frame.h"
#include "platform/serial_port.h"

namespace tavro::testing {

// The object key (index << 8 | subindex) of a 10-byte write request, or none for another frame.
inline std::optional<std::int32_t> write_request_key(const std::uint8_t* frame) {
    SdoBytes sdo;
    std::copy_n(frame + 1, sdo.size(), sdo.begin());
    switch (sdo[0]) {
        case sdo_write1:
        case sdo_write2:
        case sdo_write4:
        case 0x27:  // three bytes
            return sdo_object_key(sdo);
        default:
            return std::nullopt;
    }
}

class CountingSerialPort : public SerialPort {
  public:
    explicit CountingSerialPort(std::unique_ptr<SerialPort> inner) : inner_(std::move(inner)) {}

    // The keys of the write requests handed to the port without an error, in order.
    const std::vector<std::int32_t>& written_keys() const { return written_; }

    void set_port_name(const QString& name) override { inner_->set_port_name(name); }
    QString port_name() const override { return inner_->port_name(); }
    bool set_settings(const QString& s) override { return inner_->set_settings(s); }
    QString settings() const override { return inner_->settings(); }
    CommError open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    bool is_open() const override { return inner_->is_open(); }
    int in_buffer_count() override { return inner_->in_buffer_count(); }
    bool wait_for_input(int n, int timeout_ms) override {
        return inner_->wait_for_input(n, timeout_ms);
    }
    int out_buffer_count() override { return inner_->out_buffer_count(); }
    QByteArray input(int n) override { return inner_->input(n); }
    CommError output(const QByteArray& bytes) override {
        const CommError e = inner_->output(bytes);
        if (e == comm_ok && bytes.size() == 10)
            if (const auto key =
                    write_request_key(reinterpret_cast<const std::uint8_t*>(bytes.constData())))
                written_.push_back(*key);
        return e;
    }
    void discard_input() override { inner_->discard_input(); }
    void discard_output() override { inner_->discard_output(); }
    CommError error() const override { return inner_->error(); }

  private:
    std::unique_ptr<SerialPort> inner_;
    std::vector<std::int32_t> written_;
};

}  // namespace tavro::testing
