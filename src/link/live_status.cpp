/*
 * The picture setters emit toolbar_changed only on a real change, and mark_read keeps one bit per
 * LiveWord for the latest epoch only.
 */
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

void LiveStatus::mark_read(std::uint32_t epoch, LiveWord w) {
    // Another epoch forgets all earlier reads, so has_read for the old epoch then gives false.
    if (read_epoch_ != epoch) {
        read_epoch_ = epoch;
        read_words_ = 0;
    }
    read_words_ |= static_cast<std::uint8_t>(1u << static_cast<int>(w));
}

}  // namespace tavro
