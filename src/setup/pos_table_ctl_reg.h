#pragma once
// CtlReg, the 16-bit control word of one position-table segment, and its ten bit fields:
//   0 next index (bits 0-4), 1..7 single bits 5..11, 8 MODE (bits 12-13), 9 start condition (14-15)
// Pure functions; the texts are those of the segment grid's CTL Reg column.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tavro {

inline constexpr int ctl_field_count = 10;
using CtlFields = std::array<int, ctl_field_count>;

CtlFields split_ctl_reg(std::uint16_t reg);
std::uint16_t compose_ctl_reg(const CtlFields& fields);  // each field masked to its width

// Upper-case hexadecimal, no leading zeros ("0" for zero).
QString ctl_reg_text(std::uint16_t reg);
// A CTL Reg cell: one to four hexadecimal digits, either case, nothing else; nullopt otherwise.
std::optional<std::uint16_t> parse_ctl_reg(const QString& text);
// The hexadecimal digits up to the first other character, as 16 bits (none gives 0): how a cell
// that somehow holds more is read for the bit-field row.
std::uint16_t ctl_reg_prefix_value(const QString& text);

// Names of MODE (0 "A", 1 "RN", 2 "RA") and of the start condition in the current language
// (0 "Ignore"/"忽略", 1 "Wait"/"等待", 2 "Interrupt"/"中断"); 3 has no name.
QString mode_name(int mode);
QString start_name(int start, std::uint8_t lang);
QString start_name(int start);  // in cur_lang

}  // namespace tavro
