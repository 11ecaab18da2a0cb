#pragma once
// The one way the program writes a file: every document the user saves (.qmrx, .scope, .bode,
// .pft, .cdi), sys.ini, the files the build tools make and the documentation's pictures
// (save_picture) go through save_file. Any thread; keeps no state. The caller tells the user when
// it fails, with its own message.
//
// What it guarantees: the new bytes are written to a temporary file beside the target, flushed,
// synced and checked, and only then put in the target's place. On any failure (a full file
// system, a file-size limit, a folder that cannot be written) the temporary file is removed and
// the target stays as it was, byte for byte. The toolkit's own commit is not trusted for this:
// Qt 6.4 reports success after a buffered write failed and puts the empty file in place.
//
// A target that exists but is no regular file (a FIFO, a device, a directory, a link to one) is
// refused without opening it: nothing blocks on a FIFO and no file takes a device's place.
#include <QByteArray>
#include <QString>

namespace tavro {

struct SaveResult {
    bool ok = false;
    QString error;  // why it failed, in the system's words ("No space left on device")

    explicit operator bool() const { return ok; }
};

SaveResult save_file(const QString& path, const QByteArray& bytes);

}  // namespace tavro
