#pragma once
// Which of the digital I/O pictures a label shows, told from the pixels the user sees; none when
// it shows none of them.
#include <QLabel>
#include <QPixmap>
#include <optional>

#include "setup/ui/setup_pictures.h"

namespace tavro::testing {

inline std::optional<DioPicture> shown_dio_picture(const QLabel* image) {
    const QImage shown = image->pixmap().toImage();
    for (DioPicture p : {DioPicture::switch_off, DioPicture::switch_on, DioPicture::state_off,
                         DioPicture::state_on})
        if (!shown.isNull() && shown == dio_picture(p).toImage()) return p;
    return std::nullopt;
}

}  // namespace tavro::testing
