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
// regular file or far beyond any sane size (read_program_file).
std::optional<std::vector<std::int32_t>> read_page_keys(const QString& path);

// Fills `keys` with the file's n keys and a spare 0 at index n, so that the highest index is the
// number of keys. A file without key lines leaves `keys` as it was. False when the file cannot be
// read: the caller decides what that means.
bool load_ini_keys(std::vector<std::int32_t>& keys, const QString& path);

// Appends one PageRow per key to `grid`. A missing, unreadable or refused file shows "Missing file
// " and the path, titled "Notice", in English whatever the language, and gives false: the program
// then ends (the caller exits with a failure status).
bool load_page_grid(const QString& path, PageGrid& grid, const Dictionary& dict);

}  // namespace tavro
