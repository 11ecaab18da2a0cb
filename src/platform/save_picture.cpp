#include "platform/save_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "platform/save_file.h"

namespace tavro {

bool save_picture(const QString& path, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    return picture.save(&buffer, "PNG") && save_file(path, png);
}

}  // namespace tavro
