/*
 * Emits released only for a left-button release inside the enabled label, after QLabel's handling.
 */
#include "setup/ui/click_picture.h"

#include <QMouseEvent>

namespace tavro {

void ClickPicture::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit released();
}

}  // namespace tavro
