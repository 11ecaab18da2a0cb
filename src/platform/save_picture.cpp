/*
 * Encodes the picture to PNG in memory first, then hands the bytes to save_file, so no file is
 * touched when encoding fails.
 */
#include "platform/save_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cerrno>

namespace tavro {

SaveResult save_picture(const QString& path, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!picture.save(&buffer, "PNG"))
        return {false, SaveFault::system, EINVAL,
                QStringLiteral("the picture cannot be encoded as PNG")};
    return save_file(path, png);
}

}  // namespace tavro
