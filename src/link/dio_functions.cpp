/*
 * Names the digital I/O functions set in a word. The word's group is found from the groups' last
 * codes, then the captions of that group's entries sharing bits with the word are joined.
 */
#include "link/dio_functions.h"

namespace tavro {

int dio_group_of(const DioFunctions& f, bool output, std::int32_t w) {
    const int n = f.group_count(output);
    for (int g = 1; g <= n; ++g) {
        const std::int32_t last = f.group_last_code(output, g);
        // Example: a last code of 0x9004 gives a bound of 0x9FFF, so the word 0x9010 falls in that
        // group.
        const std::int32_t bound = last < 0x8000 ? 0x7FFF : (last | 0x0FFF);
        if (w <= bound) return g - 1;
    }
    return -1;
}

bool dio_entry_in_word(std::int32_t code, std::int32_t w) {
    const std::int32_t mask = w <= 0x8000 ? 0x7FFF : 0x0FFF;
    return (mask & code & w) != 0;
}

QString function_text(const DioFunctions& f, bool output, std::int32_t w, bool* found) {
    *found = false;
    const int group = dio_group_of(f, output, w);
    if (group < 0) return {};
    *found = true;
    QString text;
    for (int j = f.group_first_entry(output, group); j < f.group_first_entry(output, group + 1);
         ++j)
        if (dio_entry_in_word(f.entry_code(output, j), w)) text += "+" + f.entry_caption(output, j);
    return text.mid(1);
}

}  // namespace tavro
