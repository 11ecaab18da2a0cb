#pragma once
// The homing method number from the composer's options (homing_method_table), the valid method
// numbers, and the names of each method's picture and description in the HomingPics folder.
// Pure functions; the Homing2 window keeps its option controls in a HomingChoice.
#include <QString>
#include <cstdint>
#include <optional>

namespace tavro {

// What triggers the home position, in the order of the window's trigger buttons.
enum class HomingTrigger { index, limit_switch, home_switch, special, disabled };

// The selected button of an option pair: none, the positive one or the negative one.
enum class Side { none, positive, negative };

// Which special method is selected.
enum class SpecialMethod { none, current_position, mechanical_limit };

struct HomingChoice {
    HomingTrigger trigger = HomingTrigger::disabled;
    // Index signal: the index pulse after a limit switch (which one), after a home switch (of
    // which level; positive is high), and the search direction.
    bool index_with_limit_switch = false;
    bool index_with_home_switch = false;
    Side index_limit = Side::none;
    Side index_home_level = Side::none;
    Side index_dir = Side::none;
    // Limit switch: which one.
    Side limit = Side::none;
    // Home switch: the search direction, a limit switch too (which one), the switch's level
    // (positive is high).
    bool home_with_limit_switch = false;
    Side home_dir = Side::none;
    Side home_limit = Side::none;
    Side home_level = Side::none;
    // Special: the current position, or a mechanical limit in a direction, optionally with the
    // index pulse found after reversing from it.
    SpecialMethod special = SpecialMethod::none;
    Side mech_dir = Side::none;
    bool index_after_reverse = false;
};

// homing_method_table; 0 for any combination it does not cover.
int homing_method(const HomingChoice& c);

// 0 to 14, 17 to 30, 33 to 35, -17, -18, -20 and -21.
bool valid_homing_method(int method);

// The option rules of the composer's handlers.
// The index trigger's search direction is not the user's while only the limit switch is used.
bool index_dir_enabled(const HomingChoice& c);
// A limit picked with only the limit switch: the search direction follows it.
void follow_index_limit(HomingChoice& c);

// The method's picture file name in the language `lang` (0 Chinese, 1 English), empty for the
// methods without one (0, 35, invalid numbers); the description file name, empty for 0 and
// invalid numbers.
QString homing_picture_name(int method, std::uint8_t lang);
QString homing_description_name(int method, std::uint8_t lang);
// The folder under the program folder.
inline const QString homing_pics_folder = QStringLiteral("HomingPics");

}  // namespace tavro
