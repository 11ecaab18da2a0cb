/*
 * Maps each of the 208 transfer items to its kind and grid row, and converts between the items'
 * raw wire values and the window's cell texts. pos_item is the single index-to-cell mapping.
 * pos_item_write_value reads cells and scales them with the encoder resolution R for a write.
 * pos_item_store reverses that scaling on a read answer, writes the cells, and derives MODE and
 * StartCond. from a read CTL word.
 */
#include "setup/pos_table_items.h"

#include "platform/language.h"
#include "platform/number_rules.h"
#include "setup/pos_table.h"

namespace tavro {
namespace {
constexpr double acc_scale = 65536.0;
constexpr double acc_base = 1000.0 * 4000.0;
constexpr double speed_scale = 512.0;
constexpr double speed_base = 1875.0;

double cell_number(const QString& text) {
    return val(text.toStdString());
}

// Converts first and then checks the range on the converted value; a value that cannot be
// converted gives nullopt.
std::optional<std::int32_t> whole_in(double v, double low, double high) {
    const auto r = to_int32(v);
    if (!r || *r < low || *r > high) return std::nullopt;
    return r;
}

// Every kind not listed, index_byte included, maps to the Acc idx column, which is the column
// pos_item_name uses for the index byte.
int seg_col_of(PosItemKind k) {
    switch (k) {
        case PosItemKind::pos:
            return PosTable::col_pos;
        case PosItemKind::speed:
            return PosTable::col_speed;
        case PosItemKind::delay:
            return PosTable::col_delay;
        case PosItemKind::ctl:
            return PosTable::col_ctl;
        case PosItemKind::loops:
            return PosTable::col_loops;
        default:
            return PosTable::col_acc;
    }
}
}  // namespace

PosItem pos_item(int n) {
    // Items come in runs: n = 50 falls in 48 to 79, so it is Speed of segment row 50 - 47 = 3.
    // There is no upper check, so any n from 176 up is taken as an index byte.
    if (n < 8) return {PosItemKind::acc, n + 1};
    if (n < 16) return {PosItemKind::dec, n - 7};
    if (n < 48) return {PosItemKind::pos, n - 15};
    if (n < 80) return {PosItemKind::speed, n - 47};
    if (n < 112) return {PosItemKind::delay, n - 79};
    if (n < 144) return {PosItemKind::ctl, n - 111};
    if (n < 176) return {PosItemKind::loops, n - 143};
    return {PosItemKind::index_byte, n - 175};
}

std::uint8_t pos_item_type(int n) {
    // Items below 80 are 32-bit, items 80 to 175 are 16-bit, and items from 176 up are 8-bit.
    return n < 80 ? type_i32 : n < 176 ? type_u16 : type_u8;
}

int pos_item_size(int n) {
    return n < 80 ? 4 : n < 176 ? 2 : 1;
}

QString pos_item_name(int n) {
    const PosItem it = pos_item(n);
    if (it.kind == PosItemKind::acc || it.kind == PosItemKind::dec) {
        const int col = it.kind == PosItemKind::acc ? PosTable::pair_acc : PosTable::pair_dec;
        return PosTable::pair_heading(col) + lang_text(QString::fromUtf8(" 组"), " of pair ") +
               QString::number(it.row - 1);
    }
    return PosTable::seg_heading(seg_col_of(it.kind)) +
           lang_text(QString::fromUtf8(" 段"), " of segment ") + QString::number(it.row - 1);
}

std::optional<std::int32_t> pos_item_write_value(const PosTable& t, int n, double R) {
    const PosItem it = pos_item(n);
    switch (it.kind) {
        case PosItemKind::acc:
        case PosItemKind::dec: {
            const int col = it.kind == PosItemKind::acc ? PosTable::pair_acc : PosTable::pair_dec;
            // For Acc 10 and R 10000: 10 × 65536 × 10000 / 1000 / 4000 = 1638.4; to_int32 then
            // decides the whole value and whether it fits.
            return to_int32(cell_number(t.pair(it.row, col)) * acc_scale * R / 1000 / 4000);
        }
        case PosItemKind::pos:
            return to_int32(cell_number(t.seg(it.row, PosTable::col_pos)));
        case PosItemKind::speed:
            // For 3000 and R 10000: 3000 × 512 × 10000 / 1875 = 8192000.
            return to_int32(cell_number(t.seg(it.row, PosTable::col_speed)) * speed_scale * R /
                            speed_base);
        case PosItemKind::delay:
            return whole_in(cell_number(t.seg(it.row, PosTable::col_delay)), 0, 65535);
        case PosItemKind::loops:
            return whole_in(cell_number(t.seg(it.row, PosTable::col_loops)), 0, 65535);
        case PosItemKind::ctl: {
            const auto reg = parse_ctl_reg(t.seg(it.row, PosTable::col_ctl));
            if (!reg) return std::nullopt;
            // The drive takes the 16-bit pattern; from 8000 up it travels as a negative number.
            return static_cast<std::int16_t>(*reg);
        }
        case PosItemKind::index_byte: {
            const auto acc = whole_in(cell_number(t.seg(it.row, PosTable::col_acc)), 0, 15);
            const auto dec = whole_in(cell_number(t.seg(it.row, PosTable::col_dec)), 0, 15);
            if (!acc || !dec) return std::nullopt;
            // For Acc idx 3 and Dec idx 5, the byte is 3 × 16 + 5 = 53; each index is checked
            // against 0 to 15, the range of its four bits.
            return *acc * 16 + *dec;
        }
    }
    return std::nullopt;
}

QString two_decimals(double v) {
    return QString::fromStdString(format_pattern(v, "0.00"));
}

void pos_item_store(PosTable& t, int n, const SdoBytes& answer, double R) {
    // The answer is decoded with the item's type code from pos_item_type.
    const double raw = sdo_value(answer, pos_item_type(n));
    const PosItem it = pos_item(n);
    switch (it.kind) {
        case PosItemKind::acc:
        case PosItemKind::dec: {
            const int col = it.kind == PosItemKind::acc ? PosTable::pair_acc : PosTable::pair_dec;
            // Reverses the write scaling: a raw 1638 with R 10000 gives 1638 × 4000000 / 65536 /
            // 10000, about 9.998, shown with two decimals.
            t.set_pair(it.row, col, two_decimals(raw * acc_base / acc_scale / R));
            break;
        }
        case PosItemKind::speed:
            t.set_seg(it.row, PosTable::col_speed,
                      two_decimals(raw * speed_base / speed_scale / R));
            break;
        case PosItemKind::pos:
        case PosItemKind::delay:
        case PosItemKind::loops:
            // The integer cast drops any fraction before the text is made.
            t.set_seg(it.row, seg_col_of(it.kind), QString::number(static_cast<std::int64_t>(raw)));
            break;
        case PosItemKind::ctl: {
            // The word is stored as hex text and its MODE and start fields are named at the same
            // time, so the three cells agree.
            const auto reg = static_cast<std::uint16_t>(raw);
            const CtlFields f = split_ctl_reg(reg);
            t.set_seg(it.row, PosTable::col_ctl, ctl_reg_text(reg));
            t.set_seg(it.row, PosTable::col_mode, mode_name(f[8]));
            t.set_seg(it.row, PosTable::col_start, start_name(f[9]));
            break;
        }
        case PosItemKind::index_byte: {
            // The high four bits become Acc idx and the low four become Dec idx, so 53 gives 3 and
            // 5.
            const auto b = static_cast<unsigned>(raw);
            t.set_seg(it.row, PosTable::col_acc, QString::number((b >> 4) & 0xF));
            t.set_seg(it.row, PosTable::col_dec, QString::number(b & 0xF));
            break;
        }
    }
}

}  // namespace tavro
