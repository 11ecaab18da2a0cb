#pragma once
// The plug-in shape of the drive's own behaviours beyond a plain object store: the oscilloscope
// capture, the frequency sweep, the boot loader's text dialogue, store/initialise/reboot, live
// I/O and error words, the position table, the fault history. Each is one file implementing
// DriveEngine, added with DriveCore::add_engine (or PtyDrive::add_engine).
//
// Calls come from the drive core, on the thread that serves the line (PtyDrive's serving thread),
// with PtyDrive's lock held: an engine needs no locks of its own, must not block, and must not
// call PtyDrive. Engines are asked in the order they were added; the first that answers wins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/sdo_frame.h"
#include "sim/object_store.h"

namespace tavro::sim {

class DriveEngine;

// What an engine may touch of the drive.
class DriveContext {
  public:
    virtual ObjectStore& store() = 0;
    virtual std::uint8_t node() const = 0;
    virtual std::int64_t now_us() const = 0;
    // Writes bytes to the line as they are (text answers of the boot loader).
    virtual void send_raw(std::string_view bytes) = 0;
    // From now on every received byte goes to `engine`'s on_raw_bytes instead of the frame reader,
    // until leave_text_mode(). Bytes already received after the current frame follow at once.
    virtual void enter_text_mode(DriveEngine* engine) = 0;
    virtual void leave_text_mode() = 0;

  protected:
    ~DriveContext() = default;
};

// An engine's answer to a request it takes over.
struct EngineReply {
    enum class Kind { answer, upload, none };
    Kind kind = Kind::none;
    SdoBytes sdo{};      // Kind::answer: sent as it is (value, 0x60, abort...)
    std::string upload;  // Kind::upload: answered 0x41 and served by segmented upload

    static EngineReply answer(const SdoBytes& sdo) { return {Kind::answer, sdo, {}}; }
    static EngineReply upload_of(std::string data) { return {Kind::upload, {}, std::move(data)}; }
    static EngineReply no_answer() { return {}; }
};

class DriveEngine {
  public:
    virtual ~DriveEngine() = default;
    // A write request (expedited, `size` 1, 2 or 4 bytes), before the store sees it. Returning a
    // reply takes the request over (the store is not written unless the engine does it); nullopt
    // leaves it to the next engine and then to the store.
    virtual std::optional<EngineReply> on_write(DriveContext&, std::int32_t /*key*/,
                                                std::uint32_t /*value*/, int /*size*/) {
        return std::nullopt;
    }
    // A read request (0x40), before the store sees it; same rules as on_write.
    virtual std::optional<EngineReply> on_read(DriveContext&, std::int32_t /*key*/) {
        return std::nullopt;
    }
    // Received bytes while this engine holds text mode.
    virtual void on_raw_bytes(DriveContext&, std::string_view /*bytes*/) {}
    // Called about every PtyDrive::tick_ms while the drive runs (captures, sweeps, timers).
    virtual void tick(DriveContext&) {}
    // A control command line that no built-in command took: the answer ("ok ..." or "error: ...",
    // each line ended by '\n') when the command is this engine's, else nullopt.
    virtual std::optional<std::string> control(std::string_view /*line*/) { return std::nullopt; }
};

}  // namespace tavro::sim
