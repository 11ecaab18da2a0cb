#pragma once
// sys.ini access with the semantics the program relies on: section and key names compare without
// regard to letter case, a missing key gives the default, values are cut to the caller's size, and
// a write changes one line while keeping every other line of the file byte for byte (its text in
// the system's code page, GBK, and its line ends). The file is read through read_program_file and
// written through save_file, so a failed write leaves it as it was.
//
// A UTF-8 byte-order mark is read past and kept, and makes the file's text UTF-8. A file in
// UTF-16 or UTF-32 (marked, or holding NUL bytes) is not text in the code page, and a file that
// is no regular file (a FIFO, a device, a directory), far too large or unreadable is no settings
// file: either reads as a missing one and is never written. The user is told once per run and
// kind of fault, naming the file; likewise when a write fails (a full file system), with the
// system's reason in the language shown.
#include <QString>

namespace tavro {

// Reads [section] key from the file; missing file, section or key gives `fallback`. The result is
// cut to at most size - 1 characters (the room a caller's fixed buffer leaves for its NUL).
QString get_private_profile_string(const QString& section, const QString& key,
                                   const QString& fallback, int size, const QString& path);

// Sets [section] key=value, adding the section or key when missing; a value already set leaves the
// file untouched. Returns false when the file cannot be written, or exists but cannot be read (it
// is then left as it is), or when the file's text cannot hold the section, key or value (a
// character outside its code page is not written as "?"). The first two are told here, once.
// A caller with a message of its own passes `why`: then nothing is told here, and `why` receives
// the reason in the language shown, for that one message.
bool write_private_profile_string(const QString& section, const QString& key, const QString& value,
                                  const QString& path, QString* why = nullptr);

}  // namespace tavro
