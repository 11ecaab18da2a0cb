#pragma once
// A picture written as PNG through save_file: the pictures the build tools and the documentation
// make are written as every other file is, whole or not at all. Any thread; keeps no state.
// False when the picture could not be encoded or the file not saved; the caller says so.
#include <QString>

class QImage;

namespace tavro {

bool save_picture(const QString& path, const QImage& picture);

}  // namespace tavro
