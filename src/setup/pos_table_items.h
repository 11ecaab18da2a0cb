#pragma once
// The 208 transfer items of the position table, in transfer order, and how each travels:
//   0-7     acc/dec row n + 1, Acc      signed 32  raw = v × 65536 × R / 1000 / 4000
//   8-15    acc/dec row n - 7, Dec      signed 32  as 0-7
//   16-47   segment row n - 15, Pos     signed 32  raw = v
//   48-79   segment row n - 47, Speed   signed 32  raw = v × 512 × R / 1875
//   80-111  segment row n - 79, Delay   unsigned 16
//   112-143 segment row n - 111, CTL    unsigned 16, hexadecimal; also MODE and StartCond.
//   144-175 segment row n - 143, Loops  unsigned 16
//   176-207 segment row n - 175, index byte: Acc idx × 16 + Dec idx
// R is the encoder resolution "[64100320]"; read values of Acc, Dec and Speed are shown with two
// decimals. Pure functions over a PosTable.
#include <QString>
#include <cstdint>
#include <optional>

#include "link/sdo_frame.h"

namespace tavro {

class PosTable;

inline constexpr int pos_item_count = 208;

enum class PosItemKind { acc, dec, pos, speed, delay, ctl, loops, index_byte };

struct PosItem {
    PosItemKind kind;
    int row;  // row of the acc/dec grid (acc, dec) or of the segment grid
};
PosItem pos_item(int n);
// TypeCode of the item's value in an answer (14, 2 or 1), and its size on the wire in bytes.
std::uint8_t pos_item_type(int n);
int pos_item_size(int n);
// Where a message names the item, e.g. "Speed rpm of segment 3" or "Acc rps/s of pair 2".
QString pos_item_name(int n);

// The raw value written for item n from its cells; nullopt when it does not fit the item.
std::optional<std::int32_t> pos_item_write_value(const PosTable& table, int n, double R);
// Stores the value of an accepted read answer into the item's cells.
void pos_item_store(PosTable& table, int n, const SdoBytes& answer, double R);

// Two decimals: 12.5 as "12.50", -3 as "-3.00".
QString two_decimals(double v);

}  // namespace tavro
