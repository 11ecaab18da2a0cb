// The link's receive side over arbitrary answers: the frame reader, its checksum and node checks,
// the matching of answers to requests and the background cycle's decoding of what arrives
// (identity and monitor lists), tick after tick. Each record of the input is one tick's answer:
//   op 0: raw bytes; op 1: a well-formed frame of any SDO bytes; op 2: a well-formed answer to the
//   request last written, with command and data from the input; op 3: silence.
#include <cstddef>
#include <cstdint>

#include "fake_serial_port.h"
#include "fuzz_support.h"
#include "link/drive_link.h"
#include "link/link_host.h"
#include "link/link_scheduler.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/clock.h"

using namespace tavro;

namespace {

struct QuietHost : LinkHost {
    void Communication() override {}
    bool capture_running() const override { return false; }
    void stop_capture_ui() override {}
    bool scope_visible() const override { return false; }
    void mark_all_must_fresh() override {}
};

class Input {
  public:
    Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool empty() const { return i_ >= n_; }
    std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }

  private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t i_ = 0;
};

void append_frame(testing::FakeSerialPort& port, std::uint8_t node, const SdoBytes& sdo) {
    const SdoFrame f = make_frame(node, sdo);
    port.rx.append(reinterpret_cast<const char*>(f.data()), 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silence_messages();
    ManualClock clock;
    ScopedClock scoped(clock);
    testing::FakeSerialPort port;
    DriveLink link(&port);
    RefValues refs;
    LinkState state(refs);
    LiveStatus live;
    LinkScheduler sched(link, state, live);
    QuietHost host;
    sched.set_host(&host);
    port.open();

    Input in(data, size);
    for (int tick = 0; tick < 4000 && !in.empty(); ++tick) {
        const std::uint8_t op = in.byte();
        switch (op & 3) {
        case 0: {
            const int n = in.byte() % 24;
            for (int k = 0; k < n; ++k) port.rx.append(static_cast<char>(in.byte()));
            break;
        }
        case 1: {
            SdoBytes sdo{};
            for (auto& b : sdo) b = in.byte();
            append_frame(port, (op & 4) ? in.byte() : link.COMM_ID, sdo);
            break;
        }
        case 2: {
            // Answer the request last written (its object bytes), so answers get matched.
            SdoBytes sdo{};
            if (port.tx.size() >= 10) {
                const QByteArray last = port.tx.right(10);
                for (int k = 0; k < 8; ++k) sdo[k] = static_cast<std::uint8_t>(last[k + 1]);
            }
            sdo[0] = in.byte();
            for (int k = 4; k < 8; ++k) sdo[k] = in.byte();
            append_frame(port, link.COMM_ID, sdo);
            break;
        }
        default:
            break;
        }
        if (port.tx.size() > 4096) port.tx = port.tx.right(10);
        sched.tick();
        clock.now += 3;
    }
    return 0;
}
