#include "link/live_status.h"

namespace tavro {

void LiveStatus::set_link_picture(LinkPicture p) {
    if (p == link_picture_) return;
    link_picture_ = p;
    emit toolbar_changed();
}

void LiveStatus::set_error_picture(ErrorPicture p) {
    if (p == error_picture_) return;
    error_picture_ = p;
    emit toolbar_changed();
}

}  // namespace tavro
