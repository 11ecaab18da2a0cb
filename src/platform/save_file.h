#pragma once
// The one way the program writes a file: every document the user saves (.qmrx, .scope, .bode,
// .pft, .cdi), sys.ini, the files the build tools make and the documentation's pictures
// (save_picture) go through save_file. Any thread; keeps no state. The caller tells the user when
// it fails, with its own message leading into file_not_saved (the file and why, in the language
// shown).
//
// What it guarantees: the new bytes are written to a temporary file beside the target, checked
// at every write, flushed and synced, given the old file's permission bits and, where the user
// may set them, its owner and group; only then is it renamed into the target's place and the
// folder synced, so a save that reports success survives a power cut. On any failure before the
// rename (a full file system, a file-size limit, a folder that cannot be written) the temporary
// file is removed and the target stays as it was, byte for byte. The one failure after the
// rename is a folder that cannot be synced: the new file is in place but may not outlive a power
// cut, and the save reports it.
//
// A target that exists but is no regular file (a FIFO, a device, a directory, a link to one) is
// refused without opening it: nothing blocks on a FIFO and no file takes a device's place. A file
// without any write permission bit is refused as read-only whoever runs the program (root too),
// and so is one the user may not write. A link the user keeps stays a link; the file it names
// takes the bytes.
//
// A file-size limit (RLIMIT_FSIZE) fails a write only once the process ignores SIGXFSZ, which the
// program and the build tools do at start-up (ignore_file_size_signal); otherwise the signal ends
// the process.
#include <QByteArray>
#include <QString>

namespace tavro {

// Why a save failed.
enum class SaveFault {
    none,
    not_regular,     // the target is there but no regular file
    read_only_file,  // the target has no write permission bit
    system,          // a call failed with `system_error`
};

struct SaveResult {
    bool ok = false;
    SaveFault fault = SaveFault::none;
    int system_error = 0;  // errno, for SaveFault::system
    QString error;         // why, in English ("No space left on device"), for the build tools

    explicit operator bool() const { return ok; }
};

SaveResult save_file(const QString& path, const QByteArray& bytes);

// Why a save failed, in the language shown: the common reasons (no space, a file-size limit, no
// permission, a read-only file system or file, no regular file, a missing folder) in either
// language, any other in the system's own words.
QString why_not_saved(const SaveResult& saved);

// The file and why it was not saved, in the language shown: "/a/b.pft (No space left on device)"
// or "/a/b.pft（磁盘空间不足）".
QString file_not_saved(const QString& path, const SaveResult& saved);

// Makes a write beyond the file-size limit fail with EFBIG, as a full disk does, rather than end
// the process by SIGXFSZ. The program and the build tools call it at start-up, before anything is
// written.
void ignore_file_size_signal();

}  // namespace tavro
