/*
 * Converts the 16-bit control word to and from its ten fields and its hexadecimal cell text, and
 * gives the names shown for MODE and the start condition. split_ctl_reg and compose_ctl_reg use
 * the same bit positions, so composing a split word gives the word back.
 */
#include "setup/pos_table_ctl_reg.h"

#include "platform/language.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
constexpr int ctl_max_digits = 4;
}

CtlFields split_ctl_reg(std::uint16_t reg) {
    CtlFields f{};
    f[0] = reg & 0x1F;
    // Field i (1 to 7) is bit 4 + i, so field 1 is bit 5 and field 7 is bit 11; for 0x5023, field
    // 0 is 3, field 1 is 1, MODE is 1 and start is 1.
    for (int i = 1; i <= 7; ++i) f[i] = (reg >> (4 + i)) & 1;
    f[8] = (reg >> 12) & 3;
    f[9] = (reg >> 14) & 3;
    return f;
}

std::uint16_t compose_ctl_reg(const CtlFields& f) {
    unsigned v = static_cast<unsigned>(f[0]) & 0x1F;
    for (int i = 1; i <= 7; ++i) v |= (static_cast<unsigned>(f[i]) & 1) << (4 + i);
    v |= (static_cast<unsigned>(f[8]) & 3) << 12;
    v |= (static_cast<unsigned>(f[9]) & 3) << 14;
    return static_cast<std::uint16_t>(v);
}

QString ctl_reg_text(std::uint16_t reg) {
    return QString::fromStdString(hex_text(reg));
}

std::optional<std::uint16_t> parse_ctl_reg(const QString& text) {
    // At most four digits are allowed, so v never exceeds 0xFFFF and the cast loses nothing.
    if (text.isEmpty() || text.size() > ctl_max_digits) return std::nullopt;
    unsigned v = 0;
    for (const QChar ch : text) {
        const int d = hex_digit_value(ch.unicode());
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(v);
}

std::uint16_t ctl_reg_prefix_value(const QString& text) {
    unsigned v = 0;
    for (const QChar ch : text) {
        const int d = hex_digit_value(ch.unicode());
        if (d < 0) break;
        // The 20-bit mask keeps v from growing without bound on long input; the final 16-bit mask
        // then keeps the last four digits, so "12345" gives 0x2345.
        v = (v << 4 | static_cast<unsigned>(d)) & 0xFFFFF;
    }
    return static_cast<std::uint16_t>(v & 0xFFFF);
}

QString mode_name(int mode) {
    static const char* const names[] = {"A", "RN", "RA"};
    return mode >= 0 && mode < 3 ? QString::fromLatin1(names[mode]) : QString();
}

QString start_name(int start, std::uint8_t lang) {
    static const char* const en[] = {"Ignore", "Wait", "Interrupt"};
    static const char* const zh[] = {"忽略", "等待", "中断"};
    if (start < 0 || start >= 3) return {};
    // Language 0 picks the Chinese names; any other value picks the English ones.
    return lang == 0 ? QString::fromUtf8(zh[start]) : QString::fromLatin1(en[start]);
}

QString start_name(int start) {
    return start_name(start, cur_lang);
}

}  // namespace tavro
