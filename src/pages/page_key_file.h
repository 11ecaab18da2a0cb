#pragma once
// Page key files (sys/<page>.ini): two header lines, then one object per line whose last six
// characters are its ObjectKey in hexadecimal (a shorter line is taken whole), up to the end of
// the file or the first empty line. UI-free; user-interface thread.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

class Dictionary;
class PageGrid;

inline const QString missing_file_text = QStringLiteral("Missing file ");

// More key lines than page polling can count through (its row pointer is signed 16-bit) are not
// read; no real page comes near it.
inline constexpr int max_page_keys = 32000;

// The keys of a key file in file order; nullopt when the file cannot be opened or read, or is no
// regular file or far beyond any sane size (read_program_file). Then `why`, when given, receives
// what the user is told: "Missing file " and the path, in English whatever the language, for a
// file that is not there; otherwise the file and why it was not read, in the current language.
std::optional<std::vector<std::int32_t>> read_page_keys(const QString& path,
                                                        QString* why = nullptr);

// Fills `keys` with the file's n keys and a spare 0 at index n, so that the highest index is the
// number of keys. A file without key lines leaves `keys` as it was. False when the file cannot be
// read, with `why` as read_page_keys gives it: the caller decides what that means.
bool load_ini_keys(std::vector<std::int32_t>& keys, const QString& path, QString* why = nullptr);

// Appends one PageRow per key to `grid`. A file that cannot be read gives false after the message
// of read_page_keys, titled "Notice" as the start-up's other messages, which for a file that is
// there also says that the program is about to quit: it then ends (the caller exits with a
// failure status).
bool load_page_grid(const QString& path, PageGrid& grid, const Dictionary& dict);

}  // namespace tavro
