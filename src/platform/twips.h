#pragma once
// Sizes of the window definitions are in twips (1/1440 inch); the screen is taken at 96 dots per
// inch, 15 twips to the pixel.
namespace tavro {

constexpr int twips_to_px(int twips) {
    return (twips + 7) / 15;
}
// The short name the window layouts use.
constexpr int tw(int twips) {
    return twips_to_px(twips);
}

}  // namespace tavro
