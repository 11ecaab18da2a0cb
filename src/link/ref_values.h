#pragma once
// The five reference values that unit formulas use, each with its known-flag. Read by the
// identity list after every reset of the link state; the sweep and a scope file import rewrite
// some of them. Order is that of the scope file: "[64100320]", "[65100310]", "[30400710]",
// "[60F61310]", "[60F61110]".
#include <array>
#include <cstdint>
#include <string_view>

namespace tavro {

enum RefToken : int {
    ref_6410_03 = 0,  // "[64100320]"
    ref_6510_03 = 1,  // "[65100310]"
    ref_3040_07 = 2,  // "[30400710]"
    ref_60F6_13 = 3,  // "[60F61310]"
    ref_60F6_11 = 4,  // "[60F61110]"
    ref_count = 5,
};

struct RefValues {
    std::array<std::int64_t, ref_count> value{};
    std::array<bool, ref_count> known{};

    static constexpr std::array<std::string_view, ref_count> tokens{
        "[64100320]", "[65100310]", "[30400710]", "[60F61310]", "[60F61110]"};

    void clear_flags() { known.fill(false); }
    void set(RefToken t, std::int64_t v) {
        value[t] = v;
        known[t] = true;
    }
};

}  // namespace tavro
