#pragma once
// The digital I/O function list as the monitor list reads it to name a row's functions. The
// DigitalIO window provides it from its function list file; `output` picks the output entries.
// Entries are numbered from 0 in file order and fall into groups numbered from 0.
#include <QString>
#include <cstdint>

namespace tavro {

class DioFunctions {
  public:
    virtual ~DioFunctions() = default;
    virtual int group_count(bool output) const = 0;  // getubouddin
    virtual std::int32_t group_last_code(
        bool output, int g) const = 0;  // getcheckboxdinvalue(g): last entry of group g-1
    virtual int group_first_entry(bool output, int g) const = 0;    // getcboxgroupsdin
    virtual std::int32_t entry_code(bool output, int j) const = 0;  // getcheckboxdinvalue1
    virtual QString entry_caption(bool output, int j) const = 0;    // checkboxdin(j).Caption
};

// The group of word `w`, -1 when it falls in none: the first group whose bound is at least w. A
// group's bound is the code of its last entry with the low 12 bits set, except that a group of
// codes below 0x8000 reaches up to 0x7FFF: any union of group-0 functions stays nameable.
int dio_group_of(const DioFunctions& f, bool output, std::int32_t w);
// Whether an entry with `code` is part of `w`: group-0 words (up to 0x8000) compare 15 bits,
// page words their 12 function bits.
bool dio_entry_in_word(std::int32_t code, std::int32_t w);

// Names of the functions of word `w` joined by "+", or nullopt-like `found` false when the word
// falls in no group (the row keeps its text).
QString function_text(const DioFunctions& f, bool output, std::int32_t w, bool* found);

}  // namespace tavro
