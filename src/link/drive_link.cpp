/*
 * Frames single-object requests for the serial port and reads 10-byte answers. sendata2 and
 * sendata pick the command from the size code in the low byte of Index. Datawrite adds the node id
 * and checksum to eight SDO bytes and counts frames_sent. Dataread checks length, checksum and
 * node before handing good frames to answer_watcher.
 */
#include "link/drive_link.h"

#include "platform/clock.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
constexpr int request_wait_ms = 5;
constexpr int retry_wait_ms = 2;
constexpr int frame_length = 10;

std::uint8_t command_for(std::int32_t Index, std::uint8_t wr, UploadStep str_read_step) {
    const auto size_code = static_cast<std::uint8_t>(Index & 0xFF);
    return wr == 0 ? write_command(size_code) : read_command(size_code, str_read_step);
}
}  // namespace

bool DriveLink::sendata2(std::int32_t Index, double DATA, std::uint8_t wr) {
    auto value = to_int32(DATA);
    if (!value) return false;
    wait_clock().sleep_ms(request_wait_ms);
    // This is recorded before the write, so it changes even when Datawrite fails.
    if (wr == 0) last_write_index = Index;
    return Datawrite(make_sdo(command_for(Index, wr, str_read_step), Index, *value));
}

bool DriveLink::sendata(std::int32_t Index, double DATA, std::uint8_t wr) {
    auto value = to_int32(DATA);
    if (!value || !port_) return false;
    // The request is held back only when both input and output are pending.
    if (port_->in_buffer_count() > 0 && port_->out_buffer_count() > 0) return false;
    const std::uint8_t command = command_for(Index, wr, str_read_step);
    if (wr != 0 && (Index & 0xFF) == type_text && str_read_step != UploadStep::idle) {
        // Trace from zero: 0→1 sends, 1→2 holds, 2→3 holds, 3→0 sends, 0→1 sends; so segment
        // requests go out two, then pause for two.
        if (seg_pace_count == 1 || seg_pace_count == 2) {
            ++seg_pace_count;
            return false;
        }
        seg_pace_count = seg_pace_count == 0 ? 1 : 0;
    }
    return Datawrite(make_sdo(command, Index, *value));
}

bool DriveLink::Datawrite(const SdoBytes& cc) {
    if (!port_open()) return false;
    const SdoFrame f = make_frame(COMM_ID, cc);
    // A failed write loses the frame; the scheduler notices the silence.
    if (port_->output(QByteArray(reinterpret_cast<const char*>(f.data()), frame_length)) != comm_ok)
        return false;
    ++frames_sent;
    return true;
}

CommError DriveLink::Datawrite_str(const QByteArray& sss) {
    if (!port_open()) return comm_ok;
    const CommError e = port_->output(sss);
    if (e == comm_ok) ++frames_sent;
    return e;
}

std::uint8_t DriveLink::Dataread() {
    if (!port_open()) return rx_short;
    // One retry: wait up to 2 ms on the port, ending as soon as the tenth byte is there.
    if (port_->in_buffer_count() < frame_length &&
        !port_->wait_for_input(frame_length, retry_wait_ms))
        return rx_short;
    const QByteArray f = port_->input(frame_length);
    if (f.size() != frame_length) return rx_short;  // the port failed mid-read
    const auto* b = reinterpret_cast<const std::uint8_t*>(f.constData());
    for (int i = 0; i < 8; ++i) rx_data[i] = b[i + 1];
    std::uint8_t status = rx_ok;
    if (frame_checksum(b) != b[9]) status = rx_bad_checksum;
    // A wrong node id overrides a bad checksum as the status.
    if (b[0] != COMM_ID) {
        status = rx_wrong_node;
        port_->discard_input();  // re-aligns the byte stream after a stray byte
    }
    // Only rx_ok frames reach the watcher; rx_data is filled whatever the status.
    if (status == rx_ok && answer_watcher) answer_watcher(rx_data);
    return status;
}

}  // namespace tavro
