#pragma once
// The text control interface of the simulated drive: one command per line, from the stdin of
// tavro-drivesim or its control socket, or from a test. Answers start with "ok" or "error:".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/pty_drive.h"

namespace tavro::sim {

struct ControlResult {
    std::string text;  // one or more lines, each ended by '\n'
    bool quit = false;
};

// Runs one command line against the drive. Any thread (PtyDrive is thread-safe).
ControlResult run_control_command(PtyDrive& drive, std::string_view line);

// "6000:01", "0x6000:01" or "600001" (six hex digits: index, then subindex).
std::optional<std::int32_t> parse_object_key(std::string_view text);

extern const char* const control_help;

}  // namespace tavro::sim
