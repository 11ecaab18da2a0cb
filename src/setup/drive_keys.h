#pragma once
// The two 16-bit keys written to 0x2FFF:00: the reboot key restarts the drive, the boot key sends
// its running firmware into the boot loader for a firmware download. They belong to the drive's
// firmware, so they are settings (sys.ini [drive] rebootkey and bootkey, decimal or 0x-hex) with
// these defaults, which the simulated drive shares. A setting that is there but no 16-bit number
// gives no key at all: the command that needs it is refused, never sent with another key.
#include <QString>
#include <cstdint>
#include <optional>

namespace tavro {

inline constexpr std::int32_t reboot_object = 0x2FFF00;  // ObjectKey of 0x2FFF:00
inline constexpr std::uint16_t default_reboot_key = 0x5AA5;
inline constexpr std::uint16_t default_boot_key = 0xB007;

// The keys as sys.ini gives them: the default when the setting is missing or empty, nullopt when
// its value is no key.
std::optional<std::uint16_t> reboot_key();
std::optional<std::uint16_t> boot_key();

// The same, telling the user (the setting, its value and the file) when the value is no key.
std::optional<std::uint16_t> reboot_key_or_say();
std::optional<std::uint16_t> boot_key_or_say();

// One key of a settings text: "0x..." hexadecimal or decimal, 0..65535; an empty text gives
// `fallback`; anything else nullopt.
std::optional<std::uint16_t> parse_key_setting(const QString& text, std::uint16_t fallback);

}  // namespace tavro
