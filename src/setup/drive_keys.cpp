/*
 * Reads the drive's reboot and boot keys from the [drive] section of sys.ini and turns each into a
 * 16-bit key. A missing or blank setting gives the default key, and a value that is no number from
 * 0 to 65535 gives no key at all. The _or_say variants also show a message naming the file, the
 * setting and its value.
 */
#include "setup/drive_keys.h"

#include "link/comm_settings.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"

namespace tavro {
namespace {
// Passed as the size of the text read for each setting.
constexpr int setting_size = 16;

QString setting_text(const char* key) {
    return get_private_profile_string("drive", key, "", setting_size, CommSettings::sys_ini_path());
}

// Parses the setting's text and, only when it is no key and `say` is set, shows a notice with the
// file path, the key name and the trimmed value. It returns the parse result either way, so
// callers refuse their command on nullopt.
std::optional<std::uint16_t> key_setting(const char* key, std::uint16_t fallback, bool say) {
    const QString text = setting_text(key);
    const std::optional<std::uint16_t> k = parse_key_setting(text, fallback);
    if (!k && say)
        msg_box(lang_text(QString::fromUtf8("%1 中 [drive] %2 的值“%3”不是 0 到 65535 的数"
                                            "（十进制或 0x 十六进制），命令未发送!"),
                          QStringLiteral("The value \"%3\" of [drive] %2 in %1 is not a number from "
                                         "0 to 65535 (decimal or 0x hexadecimal); the command was "
                                         "not sent!"))
                    .arg(CommSettings::sys_ini_path(), QString::fromLatin1(key), text.trimmed()),
                spaced_notice_title());
    return k;
}
}  // namespace

// Trimmed first, so " 0xB007 " reads as 45063; a prefix of "0x" or "0X" parses the rest as
// hexadecimal, and anything else parses as decimal. A bare "0x" leaves nothing to parse and gives
// nullopt.
std::optional<std::uint16_t> parse_key_setting(const QString& text, std::uint16_t fallback) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return fallback;
    bool ok = false;
    const bool hex = t.startsWith("0x", Qt::CaseInsensitive);
    const uint v = hex ? t.mid(2).toUInt(&ok, 16) : t.toUInt(&ok, 10);
    // toUInt accepts values wider than 16 bits, so 70000 gets this far and is refused here.
    if (!ok || v > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

std::optional<std::uint16_t> reboot_key() {
    return key_setting("rebootkey", default_reboot_key, false);
}

std::optional<std::uint16_t> boot_key() {
    return key_setting("bootkey", default_boot_key, false);
}

// The same lookups as above, except that a bad value is also reported to the user.
std::optional<std::uint16_t> reboot_key_or_say() {
    return key_setting("rebootkey", default_reboot_key, true);
}

std::optional<std::uint16_t> boot_key_or_say() {
    return key_setting("bootkey", default_boot_key, true);
}

}  // namespace tavro
