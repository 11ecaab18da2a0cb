#pragma once
// The drive's boot loader. In application mode it is asleep: only the boot key written to
// 0x2FFF:00 wakes it (answered 0x60, then the banner "<type> bootloader"). In the boot loader the
// line carries text commands ending in CR, answered by fixed texts:
//   "hi"    -> the banner
//   <type>  -> "right" (another type: "wrong type")
//   "e"     -> "erased success" (after a right type)
//   "w"     -> "switch to block receive mode" (after an erase)
//   block   -> 4120 lower-case hexadecimal characters: "programmed", kept in image(); anything
//              else: "block error"
//   "go"    -> starts the application: after reboot_ms of silence it answers frames again
// Switches make it misbehave for tests: withhold a stage's reply, answer it wrongly, split every
// reply in two pieces a tick apart, or come back with the banner after "go".
//
// Runs on PtyDrive's serving thread under its lock: tests read and switch it through with_core.
#include <deque>
#include <string>

#include "setup/drive_keys.h"
#include "sim/drive_engine.h"

namespace tavro::sim {

enum class BootStage { none, handshake, type, erase, block_mode, block, go };

struct BootLoaderSwitches {
    BootStage silent_at = BootStage::none;  // the reply to this stage is withheld
    BootStage wrong_at = BootStage::none;   // this stage is answered with a refusal
    bool split_replies = false;
    bool banner_after_go = false;
};

class BootLoaderEngine : public DriveEngine {
  public:
    static constexpr const char* default_type = "TS200";
    static constexpr int reboot_ms = 200;

    explicit BootLoaderEngine(std::string product_type = default_type,
                              std::uint16_t key = default_boot_key);

    BootLoaderSwitches switches;

    bool in_boot_loader() const { return in_boot_loader_; }
    // The image text of the blocks programmed since the last erase, in order, without CRs.
    const std::string& image() const { return image_; }
    int blocks_programmed() const { return blocks_; }
    // "go" commands that started the application.
    int starts() const { return starts_; }

    std::optional<EngineReply> on_write(DriveContext& ctx, std::int32_t key, std::uint32_t value,
                                        int size) override;
    std::optional<EngineReply> on_read(DriveContext& ctx, std::int32_t key) override;
    void on_raw_bytes(DriveContext& ctx, std::string_view bytes) override;
    void tick(DriveContext& ctx) override;

  private:
    bool starting(const DriveContext& ctx) const;
    void command(DriveContext& ctx, const std::string& line);
    void reply(DriveContext& ctx, BootStage stage, const std::string& right,
               const std::string& wrong);
    void send(DriveContext& ctx, const std::string& text);
    std::string banner() const { return type_ + " bootloader V1.0\r"; }

    std::string type_;
    std::uint16_t key_;
    bool in_boot_loader_ = false;
    bool banner_due_ = false;
    bool type_ok_ = false;
    bool erased_ = false;
    bool block_next_ = false;
    std::string line_;
    std::string image_;
    int blocks_ = 0;
    int starts_ = 0;
    std::int64_t running_from_us_ = 0;
    std::deque<std::string> later_;
};

}  // namespace tavro::sim
