#pragma once
// A picture written as PNG through save_file: the pictures the build tools and the documentation
// make are written as every other file is, whole or not at all. Any thread; keeps no state.
// The save's result, which says why it failed; a picture that cannot be encoded as PNG is
// refused before anything is written, as EINVAL.
#include <QString>

#include "platform/save_file.h"

class QImage;

namespace tavro {

SaveResult save_picture(const QString& path, const QImage& picture);

}  // namespace tavro
