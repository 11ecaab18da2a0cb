#pragma once
// The dictionary browser is the one object picker of the program. A window that wants an object
// (the popup's Add, the oscilloscope's channel and trigger buttons) or the help of an object (the
// popup's Help) asks through this interface; the browser window implements it and registers
// itself with the Program when it is made. User-interface thread only.
#include <QString>
#include <cstdint>

namespace tavro {

// The picker modes (the browser's `show_reason`). They are kept until an opener sets another.
namespace show_reason {
constexpr std::uint8_t browse = 0;       // a double-click only hides the browser
constexpr std::uint8_t insert_row = 1;   // insert the object into the page under the popup
constexpr std::uint8_t scope_ch1 = 2;    // 2..5: oscilloscope channel CH1..CH4
constexpr std::uint8_t scope_trigger = 6;
}  // namespace show_reason

class ObjectPicker {
  public:
    virtual ~ObjectPicker() = default;
    // Sets `show_reason`, shows the browser (not modal) and brings it to the front.
    virtual void show_picker(std::uint8_t reason) = 0;
    // Browse mode, the text put into the search box and the search run (the popup's Help).
    virtual void browse_and_search(const QString& text) = 0;
};

}  // namespace tavro
