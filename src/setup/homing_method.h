#pragma once
// The homing method number from the composer's options (homing_method_table), the valid method
// numbers, and the names of each method's picture and description in the HomingPics folder.
// Pure functions; the Homing2 window keeps its option controls in a HomingChoice.
#include <QString>
#include <cstdint>
#include <optional>

namespace tavro {

// The five trigger buttons Option1(0) to Option1(4).
enum class HomingTrigger { index, limit_switch, home_switch, special, disabled };

// The selected button of an option pair: none, the positive one or the negative one.
enum class Side { none, positive, negative };

// What the special trigger's Frame14 holds selected.
enum class SpecialMethod { none, current_position, mechanical_limit };

struct HomingChoice {
    HomingTrigger trigger = HomingTrigger::disabled;
    // Index signal (Frame11): Check1 limit switch with Option5 (+) / Option4 (-), Check2 home
    // switch with Option6 (+, high) / Option7 (-, low), search direction Option2 (+) / Option3 (-).
    bool Check1 = false;
    bool Check2 = false;
    Side index_limit = Side::none;
    Side index_home = Side::none;
    Side index_dir = Side::none;
    // Limit switch (Frame12): Option8 (+) / Option9 (-).
    Side limit = Side::none;
    // Home switch (Frame13): direction Option16 (+) / Option17 (-), Check5 limit switch with
    // Option15 (+) / Option14 (-), level Option12 (+, high) / Option13 (-, low).
    bool Check5 = false;
    Side home_dir = Side::none;
    Side home_limit = Side::none;
    Side home_level = Side::none;
    // Special (Frame14): Option19 current position / Option18 mechanical limit, with Frame10's
    // direction Option20 (+) / Option21 (-) and Check7 (index signal after reverse).
    SpecialMethod special = SpecialMethod::none;
    Side mech_dir = Side::none;
    bool Check7 = false;
};

// homing_method_table; 0 for any combination it does not cover.
int homing_method(const HomingChoice& c);

// 0 to 14, 17 to 30, 33 to 35, -17, -18, -20 and -21.
bool valid_homing_method(int method);

// The option rules of the composer's handlers.
// Frame2 (the index trigger's search direction) is disabled while only the limit switch is used.
bool frame2_enabled(const HomingChoice& c);
// Option4 / Option5 with only the limit switch: the direction follows the limit.
void follow_index_limit(HomingChoice& c);

// The method's picture file name in the language `lang` (0 Chinese, 1 English), empty for the
// methods without one (0, 35, invalid numbers); the description file name, empty for 0 and
// invalid numbers.
QString homing_picture_name(int method, std::uint8_t lang);
QString homing_description_name(int method, std::uint8_t lang);
// The folder under the program folder.
inline const QString homing_pics_folder = QStringLiteral("HomingPics");

}  // namespace tavro
