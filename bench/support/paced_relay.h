#pragma once
// A relay between the program and a serial device (the simulated drive's pty) that paces the
// bytes each way as a line at `baud` would: 10 bit times per byte (8N1), one byte after another,
// so a frame arrives whole only once its last byte has crossed. The program opens
// program_path() like any serial port.
//
// Threading: start() and stop() from one thread; the relay runs on a thread of its own.
#include <atomic>
#include <string>
#include <thread>

namespace tavro::bench {

class PacedRelay {
  public:
    PacedRelay() = default;
    ~PacedRelay() { stop(); }
    PacedRelay(const PacedRelay&) = delete;
    PacedRelay& operator=(const PacedRelay&) = delete;

    bool start(const std::string& device_path, int baud, std::string* error);
    void stop();
    const std::string& program_path() const { return program_path_; }

  private:
    void run();

    int program_master_ = -1;
    int program_slave_ = -1;
    int device_ = -1;
    int wake_ = -1;
    long long byte_ns_ = 0;
    std::string program_path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace tavro::bench
