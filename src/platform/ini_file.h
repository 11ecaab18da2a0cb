#pragma once
// sys.ini access with the semantics the program relies on: section and key names compare without
// regard to letter case, a missing key gives the default, values are cut to the caller's size, and
// a write changes one key while keeping every other line of the file as it was.
#include <QString>

namespace tavro {

// Reads [section] key from the file; missing file, section or key gives `fallback`. The result is
// cut to at most size - 1 characters (the room a caller's fixed buffer leaves for its NUL).
QString get_private_profile_string(const QString& section, const QString& key,
                                   const QString& fallback, int size, const QString& path);

// Sets [section] key=value, adding the section or key when missing. Returns false when the file
// cannot be written.
bool write_private_profile_string(const QString& section, const QString& key, const QString& value,
                                  const QString& path);

}  // namespace tavro
