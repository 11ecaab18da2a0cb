#pragma once
// popup_page: the page and row under the grid popup menu, written by a right press on a page grid
// and read by the popup menu's items and the dictionary picker. User-interface thread only.
#include <cstdint>

namespace tavro {

struct PopupPage {
    std::uint8_t form = 0;  // the page's meindex
    std::int16_t row = 0;   // the grid row pressed
};

inline PopupPage popup_page;

}  // namespace tavro
