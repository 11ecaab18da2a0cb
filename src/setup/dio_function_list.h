#pragma once
// The digital I/O function list of sys/DigitIOSettings.ini: per direction (inputs, outputs) the
// functions in file order, each with its English name from the file, its built-in Chinese name by
// position and its code (a DioFunctionWord with the one function set), and the groups the codes
// fall into. The DigitalIO window builds its picker boxes from it; the background cycle names a
// row's functions through it (hand it over with BackgroundCycle::set_dio_functions).
//
// The file is validated whole: a missing, unreadable or empty file, a first line other than
// "[DigitIN]", a line without "/" or without a hexadecimal 16-bit code, and more than 36 input or
// 18 output lines all make it "not right"; the program cannot build the window without it.
//
// Threading: user-interface thread (captions read cur_lang). Immutable after loading except for
// the edition.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/dio_functions.h"

namespace tavro {

inline constexpr const char* dio_list_file_name = "DigitIOSettings.ini";
inline constexpr const char* dio_list_not_right = "DigitIOSettings.ini is not right";
inline constexpr int dio_max_inputs = 36;
inline constexpr int dio_max_outputs = 18;

struct DioFunction {
    QString english;
    QString chinese;
    std::int32_t code = 0;
};

class DioFunctionList : public DioFunctions {
  public:
    // Nullopt when the text is not a right function list.
    static std::optional<DioFunctionList> parse(const QByteArray& file_text);
    // Through the program's bounded reader: a device, a FIFO or a huge file is not right either.
    static std::optional<DioFunctionList> load(const QString& path);

    // The start-up's load: the list at `path` (empty: the sys folder's), or the message
    // "DigitIOSettings.ini is not right" (title "Notice") and nullopt, after which the program
    // ends.
    static std::optional<DioFunctionList> load_or_say(const QString& path = {});

    // In the partner edition some functions are reserved: their boxes read "Reserved"/"保留" and
    // are disabled.
    void set_partner(bool partner) { partner_ = partner; }
    bool partner() const { return partner_; }
    bool reserved(bool output, int j) const;

    int entry_count(bool output) const { return static_cast<int>(entries_[output].size()); }
    const DioFunction& entry(bool output, int j) const { return entries_[output][j]; }
    // The box's LangTag: Chinese name "/" English name.
    QString lang_tag(bool output, int j) const;

    // The public lookups under their own names.
    int getubouddin() const { return group_count(false); }
    std::int32_t getcheckboxdinvalue(int g) const { return group_last_code(false, g); }
    std::int32_t getcheckboxdinvalue1(int j) const { return entry_code(false, j); }
    int getcboxgroupsdin(int g) const { return group_first_entry(false, g); }
    int getubouddout() const { return group_count(true); }
    std::int32_t getcheckboxdoutvalue(int g) const { return group_last_code(true, g); }
    std::int32_t getcheckboxdoutvalue1(int j) const { return entry_code(true, j); }
    int getcboxgroupsdout(int g) const { return group_first_entry(true, g); }

    // DioFunctions. Indices outside their ranges give 0 (and an empty caption).
    int group_count(bool output) const override;
    std::int32_t group_last_code(bool output, int g) const override;
    int group_first_entry(bool output, int g) const override;
    std::int32_t entry_code(bool output, int j) const override;
    // The box's caption in the current language ("Reserved"/"保留" when reserved).
    QString entry_caption(bool output, int j) const override;

    // Place of box j in its picker panel (twips): inputs in two columns of 17 rows and a further
    // row for the 35th and 36th, outputs in two columns of nine.
    static QPoint box_position(bool output, int j);
    // The input panel scrolls by one row (275 twips) when it holds more than 34 boxes.
    bool input_scroll_needed() const { return entry_count(false) > 34; }

  private:
    std::array<std::vector<DioFunction>, 2> entries_;
    std::array<std::vector<int>, 2> groups_;  // first entry of each group, then the entry count
    bool partner_ = false;
};

}  // namespace tavro
