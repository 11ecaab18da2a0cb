#pragma once
// The five reference values that unit formulas use, each with its known-flag. The link's identity
// list fills them after every connection (and clears the flags on every reset of the link state);
// the sweep rewrites the first two, an oscilloscope file import all five. Header-only so that any
// layer from the link down can hold one. User-interface thread only.
#include <array>
#include <cmath>
#include <cstdint>

namespace tavro {

// In the order the program lists them.
enum class RefToken : std::uint8_t {
    ref_64100320,  // 0x6410:03, signed 32-bit
    ref_65100310,  // 0x6510:03, 16-bit object held in 32 bits
    ref_30400710,  // 0x3040:07, signed 32-bit
    ref_60F61310,  // 0x60F6:13, signed 32-bit
    ref_60F61110,  // 0x60F6:11, signed 32-bit
};
inline constexpr int ref_token_count = 5;

inline constexpr std::array<RefToken, ref_token_count> all_ref_tokens = {
    RefToken::ref_64100320, RefToken::ref_65100310, RefToken::ref_30400710, RefToken::ref_60F61310,
    RefToken::ref_60F61110};

// The token as it stands in a formula.
constexpr const char* ref_token_text(RefToken t) {
    switch (t) {
        case RefToken::ref_64100320:
            return "[64100320]";
        case RefToken::ref_65100310:
            return "[65100310]";
        case RefToken::ref_30400710:
            return "[30400710]";
        case RefToken::ref_60F61310:
            return "[60F61310]";
        case RefToken::ref_60F61110:
            return "[60F61110]";
    }
    return "";
}

// The ObjectKey (index << 8 | subindex) of the object behind a token.
constexpr std::int32_t ref_token_key(RefToken t) {
    switch (t) {
        case RefToken::ref_64100320:
            return 0x641003;
        case RefToken::ref_65100310:
            return 0x651003;
        case RefToken::ref_30400710:
            return 0x304007;
        case RefToken::ref_60F61310:
            return 0x60F613;
        case RefToken::ref_60F61110:
            return 0x60F611;
    }
    return 0;
}

struct RefValues {
    std::array<std::int32_t, ref_token_count> value{};
    std::array<bool, ref_token_count> known{};

    std::int32_t get(RefToken t) const { return value[static_cast<int>(t)]; }
    bool is_known(RefToken t) const { return known[static_cast<int>(t)]; }

    // Stores a decoded value when it is whole and fits signed 32 bits, and with `mark_known` sets
    // its flag; "[65100310]", a 16-bit object read unsigned, is held in 32 bits like the others so
    // that 32768..65535 do not overflow. A value that does not fit leaves value and flag as they
    // were and gives false.
    bool store(RefToken t, double v, bool mark_known = true) {
        if (!(v >= -2147483648.0 && v <= 2147483647.0) || std::floor(v) != v) return false;
        value[static_cast<int>(t)] = static_cast<std::int32_t>(v);
        if (mark_known) known[static_cast<int>(t)] = true;
        return true;
    }

    void clear_known() { known.fill(false); }
};

// The program's reference values.
inline RefValues& ref_values() {
    static RefValues values;
    return values;
}

}  // namespace tavro
