#pragma once
// The simulated drive's behaviour without any I/O: bytes in, timed bytes out. It finds request
// frames, answers them from the object store (expedited reads and writes, segmented upload,
// aborts), lets engines take requests over, applies the fault switches and logs the traffic.
//
// Single-threaded: PtyDrive calls it from its serving thread under its lock; tests and the
// benchmark may drive it directly. Times are microseconds on the caller's clock.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/drive_engine.h"
#include "sim/frame_log.h"
#include "sim/frame_splitter.h"
#include "sim/object_store.h"
#include "sim/sim_faults.h"

namespace tavro::sim {

// Bytes to write to the line no earlier than `due_us`, and no earlier than
// `gap_after_previous_us` after the item before has left. The writer keeps them in order: an item
// never overtakes the one before it.
struct Outgoing {
    std::string bytes;
    std::int64_t due_us = 0;
    LogKind kind = LogKind::tx;
    std::int64_t gap_after_previous_us = 0;
};

class DriveCore : private DriveContext {
  public:
    explicit DriveCore(std::uint8_t node = 127);
    ~DriveCore();
    DriveCore(const DriveCore&) = delete;
    DriveCore& operator=(const DriveCore&) = delete;

    std::uint8_t node() const override { return node_; }
    void set_node(std::uint8_t node);
    ObjectStore& store() override { return store_; }
    const ObjectStore& store() const { return store_; }
    SimFaults& faults() { return faults_; }
    const SimFaults& faults() const { return faults_; }
    FrameLog& log() { return log_; }
    const FrameLog& log() const { return log_; }
    void add_engine(std::unique_ptr<DriveEngine> engine);
    bool has_engines() const { return !engines_.empty(); }

    // Bytes from the line, received at `now_us`.
    void receive(std::string_view bytes, std::int64_t now_us);
    // Lets the engines advance.
    void tick(std::int64_t now_us);
    // A control command for the engines: the first engine's answer, nullopt when none knows it.
    std::optional<std::string> engine_control(std::string_view line);
    // What is to be written since the last call, in order.
    std::vector<Outgoing> take_output();

    // The answer to one request, faults aside (nullopt: no answer). Carries the request out.
    std::optional<SdoBytes> answer(const SdoBytes& request);

    std::uint64_t requests_seen() const { return requests_; }

  private:
    struct Upload {
        bool active = false;
        std::int32_t key = 0;
        std::string data;
        std::size_t offset = 0;
        bool have_last = false;
        int last_toggle = 0;
        SdoBytes last{};
    };

    std::int64_t now_us() const override { return now_us_; }
    void send_raw(std::string_view bytes) override;
    void enter_text_mode(DriveEngine* engine) override;
    void leave_text_mode() override;

    void take_frame(const SdoFrame& frame);
    void feed_text_engine(std::string_view bytes);
    std::optional<SdoBytes> read_request(std::int32_t key);
    std::optional<SdoBytes> write_request(const SdoBytes& request, std::int32_t key, int size);
    SdoBytes start_upload(std::int32_t key, std::string data);
    SdoBytes segment_request(const SdoBytes& request);
    std::uint32_t missing_object_code(std::int32_t key) const;
    void note(std::string text);

    std::uint8_t node_;
    ObjectStore store_;
    SimFaults faults_;
    FrameLog log_;
    FrameSplitter splitter_;
    std::vector<std::unique_ptr<DriveEngine>> engines_;
    DriveEngine* text_engine_ = nullptr;
    Upload upload_;
    std::vector<Outgoing> out_;
    std::int64_t now_us_ = 0;
    std::uint64_t requests_ = 0;
};

}  // namespace tavro::sim
