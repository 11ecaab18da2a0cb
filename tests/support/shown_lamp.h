#pragma once
// Which error lamp a label shows, told from the pixels the user sees; none when it shows no lamp.
#include <QLabel>
#include <QPixmap>
#include <optional>

#include "link/live_status.h"
#include "setup/ui/setup_pictures.h"

namespace tavro::testing {

inline std::optional<Lamp> shown_lamp(const QLabel* image) {
    const QImage shown = image->pixmap().toImage();
    for (Lamp l : {Lamp::grey, Lamp::green, Lamp::red})
        if (!shown.isNull() && shown == lamp_picture(l).toImage()) return l;
    return std::nullopt;
}

}  // namespace tavro::testing
