#pragma once
// The request API and the frame reader of the main window. Every window reads or writes one drive
// object through sendata2; the scheduler's receive half reads answers with Dataread.
//
// Threading: user-interface thread only. Requests leave at once, outside the scheduler's tick
// alternation; there is no queue, an answer is matched by its object. The port is not owned.
#include <QByteArray>
#include <cstdint>
#include <functional>

#include "link/sdo_frame.h"
#include "platform/serial_port.h"

namespace tavro {

// Result of Dataread.
enum RxStatus : std::uint8_t {
    rx_ok = 0,
    rx_bad_checksum = 22,
    rx_short = 33,       // fewer than 10 bytes waiting, also after the retry
    rx_wrong_node = 55,  // all waiting input was discarded
};

class DriveLink {
  public:
    explicit DriveLink(SerialPort* port = nullptr) : port_(port) {}

    SerialPort* port() const { return port_; }
    bool port_open() const { return port_ && port_->is_open(); }

    // Read (wr != 0) or write (wr == 0) of one object. Waits 5 ms first. Returns whether a frame
    // went out: false with the port closed, and false for a value outside the signed 32-bit range,
    // which is refused without sending.
    bool sendata2(std::int32_t Index, double DATA, std::uint8_t wr);
    // Paced twin for the capture upload: no 5 ms wait, no last_write_index, holds back while
    // input is waiting and output is not yet sent, and spaces segment requests by seg_pace_count.
    bool sendata(std::int32_t Index, double DATA, std::uint8_t wr);
    // Frames the eight SDO bytes with the node id and checksum and writes them if the port is open.
    bool Datawrite(const SdoBytes& cc);
    // Writes a text unchanged (boot-loader dialogue); a port failure is returned to the caller.
    CommError Datawrite_str(const QByteArray& sss);

    // Reads one answer frame into rx_data.
    std::uint8_t Dataread();
    std::int32_t get_rx_od() const { return sdo_object_key(rx_data); }
    double get_rx_data(std::uint8_t type_code) const { return sdo_value(rx_data, type_code); }

    // Node id of the drive, as the communication settings window (Form1) sets it: its COMM_ID.
    std::uint8_t COMM_ID = 127;
    // Bytes 1..8 of the frame read last, whatever its status.
    SdoBytes rx_data{};
    // ObjectAddress of the last write request.
    std::int32_t last_write_index = 0;
    // The segmented text upload, the one record of whether an upload runs. Page polling's text
    // rows and the oscilloscope's capture use it; one upload at a time.
    UploadStep str_read_step = UploadStep::idle;
    int seg_pace_count = 0;
    std::uint8_t is_access_str = 0;  // 1 once the drive said segments follow
    QByteArray str_temp_string;      // the bytes collected so far
    std::int32_t str_read_od = 0;    // the ObjectKey uploaded; 0 when none
    // An upload has been started (its initiate sent) and has not yet ended.
    bool upload_running() const {
        return str_read_od != 0 || is_access_str != 0 || str_read_step != UploadStep::idle;
    }
    void begin_upload(std::int32_t key) { str_read_od = key; }
    // Ends an upload where it stands: nothing more is expected of it.
    void reset_upload() {
        str_read_step = UploadStep::idle;
        seg_pace_count = 0;
        is_access_str = 0;
        str_temp_string.clear();
        str_read_od = 0;
    }
    // Sees every good frame Dataread accepts, before any activity does: a one-off command (save,
    // reboot) learns the drive's answer to it without an activity of its own. Must not read or
    // write the port.
    std::function<void(const SdoBytes&)> answer_watcher;
    // Frames and texts written since start; the scheduler tells from it whether an answer is due.
    std::uint64_t frames_sent = 0;

  private:
    SerialPort* port_;
};

}  // namespace tavro
