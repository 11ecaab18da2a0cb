#include "setup/drive_keys.h"

#include "link/comm_settings.h"
#include "platform/ini_file.h"

namespace tavro {
namespace {
constexpr int setting_size = 16;

std::uint16_t key_setting(const char* key, std::uint16_t fallback) {
    return parse_key_setting(
        get_private_profile_string("drive", key, "", setting_size, CommSettings::sys_ini_path()),
        fallback);
}
}  // namespace

std::uint16_t parse_key_setting(const QString& text, std::uint16_t fallback) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return fallback;
    bool ok = false;
    const bool hex = t.startsWith("0x", Qt::CaseInsensitive);
    const uint v = hex ? t.mid(2).toUInt(&ok, 16) : t.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF) return fallback;
    return static_cast<std::uint16_t>(v);
}

std::uint16_t reboot_key() {
    return key_setting("rebootkey", default_reboot_key);
}

std::uint16_t boot_key() {
    return key_setting("bootkey", default_boot_key);
}

}  // namespace tavro
