/*
 * Simulates the drive's boot loader. on_write wakes it on the boot key and switches the context to
 * text mode. on_raw_bytes then cuts the incoming bytes into CR-terminated lines for command, where
 * the stages unlock each other through type_ok_, erased_ and block_next_. Replies pass through
 * send, which can split them and queue pieces in later_; tick sends a pending banner and then at
 * most one queued piece. "go" leaves text mode and sets running_from_us_, and until that time both
 * reads and writes get no answer.
 */
#include "sim/boot_loader_engine.h"

#include <algorithm>

#include "sim/sdo_answers.h"

namespace tavro::sim {
namespace {
// A block line must have exactly this many characters.
constexpr std::size_t block_chars = 4120;

bool lower_hex(const std::string& text) {
    // Upper-case hexadecimal digits fail this check.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

BootLoaderEngine::BootLoaderEngine(std::string product_type, std::uint16_t key)
    : type_(std::move(product_type)), key_(key) {}

bool BootLoaderEngine::starting(const DriveContext& ctx) const {
    return ctx.now_us() < running_from_us_;
}

std::optional<EngineReply> BootLoaderEngine::on_write(DriveContext& ctx, std::int32_t key,
                                                      std::uint32_t value, int size) {
    // no_answer swallows the write; the mismatch case below returns nullopt instead and does not
    // handle it.
    if (starting(ctx)) return EngineReply::no_answer();
    // Only a 2-byte write of the configured key to reboot_object wakes the boot loader.
    if (key != reboot_object || size != 2 || value != key_) return std::nullopt;
    in_boot_loader_ = true;
    // Waking again clears type, erase and block progress; image_ and blocks_ stay as they are
    // until the next erase.
    type_ok_ = erased_ = block_next_ = false;
    line_.clear();
    ctx.enter_text_mode(this);
    // The banner follows the write's answer, at the next tick.
    banner_due_ = switches.silent_at != BootStage::handshake;
    return EngineReply::answer(sdo_answer(sdo_write_done, key, value));
}

std::optional<EngineReply> BootLoaderEngine::on_read(DriveContext& ctx, std::int32_t) {
    if (starting(ctx)) return EngineReply::no_answer();
    return std::nullopt;
}

void BootLoaderEngine::tick(DriveContext& ctx) {
    if (banner_due_) {
        banner_due_ = false;
        // When the handshake is switched wrong, "hello" goes out instead of the banner.
        send(ctx, switches.wrong_at == BootStage::handshake ? "hello\r" : banner());
    }
    if (!later_.empty()) {
        // At most one queued piece per tick, so the halves of a split reply arrive a tick apart.
        ctx.send_raw(later_.front());
        later_.pop_front();
    }
}

void BootLoaderEngine::send(DriveContext& ctx, const std::string& text) {
    // Unsplit text goes out at once only while nothing is queued; otherwise it joins the queue so
    // replies keep their order.
    if (!switches.split_replies || text.size() < 2) {
        if (later_.empty())
            ctx.send_raw(text);
        else
            later_.push_back(text);
        return;
    }
    // For example "right\r" (6 chars) sends "rig" now and "ht\r" at a later tick.
    const std::size_t half = text.size() / 2;
    if (later_.empty())
        ctx.send_raw(text.substr(0, half));
    else
        later_.push_back(text.substr(0, half));
    later_.push_back(text.substr(half));
}

void BootLoaderEngine::reply(DriveContext& ctx, BootStage stage, const std::string& right,
                             const std::string& wrong) {
    if (switches.silent_at == stage) return;
    send(ctx, switches.wrong_at == stage ? wrong : right);
}

void BootLoaderEngine::on_raw_bytes(DriveContext& ctx, std::string_view bytes) {
    // Bytes pile up across calls, so a command may arrive in pieces; the loop stops as soon as
    // "go" leaves the boot loader.
    line_.append(bytes);
    std::size_t cr;
    while (in_boot_loader_ && (cr = line_.find('\r')) != std::string::npos) {
        const std::string line = line_.substr(0, cr);
        line_.erase(0, cr + 1);
        command(ctx, line);
    }
}

void BootLoaderEngine::command(DriveContext& ctx, const std::string& line) {
    // The line after a granted "w" is always taken as block data, whatever it holds, and each "w"
    // grants one block only.
    if (block_next_) {
        block_next_ = false;
        const bool good =
            line.size() == block_chars && lower_hex(line) && switches.wrong_at != BootStage::block;
        // When the block stage is switched silent the line is consumed but neither stored nor
        // answered.
        if (switches.silent_at == BootStage::block) return;
        if (!good) {
            send(ctx, "block error\r");
            return;
        }
        image_ += line;
        ++blocks_;
        send(ctx, "programmed\r");
        return;
    }
    // Whatever came before a command on the line (a frame sent in application mode) is noise.
    if (line.ends_with("hi") && line != type_) {
        reply(ctx, BootStage::handshake, banner(), "hello\r");
    } else if (line == "e") {
        // Refused without consulting the switches.
        if (!type_ok_) return send(ctx, "type first\r");
        erased_ = true;
        image_.clear();
        blocks_ = 0;
        reply(ctx, BootStage::erase, "erased success\r", "erase error\r");
    } else if (line == "w") {
        if (!erased_) return send(ctx, "erase first\r");
        // A block is expected only when "w" gets its right reply.
        block_next_ = switches.silent_at != BootStage::block_mode &&
                      switches.wrong_at != BootStage::block_mode;
        reply(ctx, BootStage::block_mode, "switch to block receive mode\r", "busy\r");
    } else if (line == "go") {
        if (switches.silent_at == BootStage::go) return;
        // Answering the banner here leaves the loader in boot mode, so "go" can be sent again.
        if (switches.banner_after_go || switches.wrong_at == BootStage::go)
            return send(ctx, banner());
        in_boot_loader_ = false;
        line_.clear();
        ++starts_;
        // For example "go" at 5,000,000 µs means frames are answered again from 5,200,000 µs.
        running_from_us_ = ctx.now_us() + std::int64_t{reboot_ms} * 1000;
        ctx.leave_text_mode();
    } else {
        // Any other line is taken as a type, and a wrong one clears type_ok_, so "e" is refused
        // again until the right type is sent.
        type_ok_ = line == type_ && switches.wrong_at != BootStage::type;
        reply(ctx, BootStage::type, type_ok_ ? "right\r" : "wrong type\r", "wrong type\r");
    }
}

}  // namespace tavro::sim
