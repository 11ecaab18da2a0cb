// Round trips per second through the simulated drive: over a real pty with the program's port and
// frame layer (expedited reads, and whole segmented uploads of a 10-character text), and through
// the drive core alone. The ceiling is the program's own request rate: sendata2 pauses 5 ms before
// every request, so the program never asks more than 200 times a second; a ratio above 1 means
// the simulated drive is never what limits a test.
//   ./build/bench/sim/bench_sim_roundtrip [seconds per measurement]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "link/drive_link.h"
#include "platform/serial_port.h"
#include "sim/drive_core.h"
#include "sim/pty_drive.h"
#include "sim_port.h"

using namespace tavro;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double program_ceiling = 200.0;  // requests per second, set by sendata2's 5 ms pause

std::vector<OdSourceObject> objects() {
    OdSourceObject word;
    word.index = 0x6041;
    word.type_word = "Unsigned16";
    word.access = "RW";
    word.default_value = "567";
    OdSourceObject name = word;
    name.index = 0x1008;
    name.type_word = "Visible String";
    name.default_value = "TAVRO-X200";
    return {word, name};
}

bool wait_frame(SerialPort& port) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (port.in_buffer_count() < 10)
        if (Clock::now() > deadline) return false;
    return true;
}

// One request and its answer through the frame layer, without the 5 ms pause.
bool round_trip(DriveLink& link, std::uint8_t command, std::int32_t address) {
    link.Datawrite(make_sdo(command, address, 0));
    return wait_frame(*link.port()) && link.Dataread() == rx_ok;
}

void report(const char* what, long count, double seconds, const char* unit, double per_request) {
    const double rate = count / seconds;
    std::printf("%-34s %9.0f %s/s  (%5.1f us each)  ratio to the program's %g requests/s: %.1f\n",
                what, rate, unit, 1e6 / rate, program_ceiling,
                rate * per_request / program_ceiling);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(0.2, std::atof(argv[1])) : 2.0;
    const auto span = std::chrono::duration<double>(seconds);

    sim::PtyDrive drive;
    auto port = bench::open_sim_port(drive, objects());
    if (!port) return 1;
    DriveLink link(port.get());

    // Expedited reads over the pty.
    long reads = 0;
    auto start = Clock::now();
    while (Clock::now() - start < span) {
        if (!round_trip(link, sdo_read, object_address(0x604100, 2))) return 1;
        ++reads;
    }
    report("pty: expedited read", reads,
           std::chrono::duration<double>(Clock::now() - start).count(), "reads", 1);

    // Whole uploads of a 10-character text: initiate and two segments.
    long uploads = 0;
    const std::int32_t text = object_address(0x100800, 6);
    start = Clock::now();
    while (Clock::now() - start < span) {
        if (!round_trip(link, sdo_read, text) || !round_trip(link, sdo_segment_toggle0, text) ||
            !round_trip(link, sdo_segment_toggle1, text))
            return 1;
        ++uploads;
    }
    report("pty: 10-character upload", uploads,
           std::chrono::duration<double>(Clock::now() - start).count(), "uploads", 3);
    port->close();
    drive.stop();

    // The drive core alone: bytes in, answer out, no pty and no threads.
    sim::DriveCore core;
    core.store().seed(objects());
    const SdoFrame f = make_frame(127, make_sdo(sdo_read, object_address(0x604100, 2), 0));
    const std::string request(reinterpret_cast<const char*>(f.data()), f.size());
    long frames = 0;
    start = Clock::now();
    while (Clock::now() - start < span) {
        for (int i = 0; i < 1000; ++i) {
            core.receive(request, frames);
            core.take_output();
            ++frames;
        }
        core.log().clear();
    }
    report("core: request to answer", frames,
           std::chrono::duration<double>(Clock::now() - start).count(), "frames", 1);
    return 0;
}
