/*
 * Maps the Homing2 composer's HomingChoice to a homing method number, dispatching on the trigger
 * to a helper per trigger. Each helper returns 0 when an option the chosen branch needs is still
 * Side::none. The same file lists the valid numbers and forms the picture and description file
 * names, and those names give 0 and invalid numbers no files. index_dir_enabled and
 * follow_index_limit keep the index options consistent with the branch where the direction is
 * ignored.
 */
#include "setup/homing_method.h"

namespace tavro {
namespace {

int index_method(const HomingChoice& c) {
    const bool dir_pos = c.index_dir == Side::positive;
    const bool dir_neg = c.index_dir == Side::negative;
    // With no switch the direction alone decides: positive gives 34, negative 33.
    if (!c.index_with_limit_switch && !c.index_with_home_switch)
        return dir_pos ? 34 : dir_neg ? 33 : 0;
    // With only the limit switch, the limit alone decides (positive 2, negative 1) and the
    // direction is ignored.
    if (c.index_with_limit_switch && !c.index_with_home_switch)
        return c.index_limit == Side::positive ? 2 : c.index_limit == Side::negative ? 1 : 0;
    if (c.index_dir == Side::none || c.index_home_level == Side::none) return 0;
    const bool high = c.index_home_level == Side::positive;
    // The direction is known not to be none here, so "not positive" means negative. Home switch
    // only: positive and high give 4, negative and low give 6.
    if (!c.index_with_limit_switch) return dir_pos ? (high ? 4 : 5) : (high ? 3 : 6);
    if (c.index_limit == Side::none) return 0;
    const bool lim_pos = c.index_limit == Side::positive;
    // For example, positive direction, high level and positive limit give 8; the same with a
    // negative limit gives 13.
    if (dir_pos) return high ? (lim_pos ? 8 : 13) : (lim_pos ? 10 : 11);
    return high ? (lim_pos ? 7 : 14) : (lim_pos ? 9 : 12);
}

int home_switch_method(const HomingChoice& c) {
    if (c.home_dir == Side::none || c.home_level == Side::none) return 0;
    const bool dir_pos = c.home_dir == Side::positive;
    const bool high = c.home_level == Side::positive;
    // For example, positive direction and high level without a limit switch give 20.
    if (!c.home_with_limit_switch) return dir_pos ? (high ? 20 : 21) : (high ? 19 : 22);
    if (c.home_limit == Side::none) return 0;
    const bool lim_pos = c.home_limit == Side::positive;
    if (dir_pos) return lim_pos ? (high ? 24 : 26) : (high ? 29 : 27);
    return lim_pos ? (high ? 23 : 25) : (high ? 30 : 28);
}

int special_method(const HomingChoice& c) {
    // Current position gives 35 whatever the mechanical options hold.
    if (c.special == SpecialMethod::current_position) return 35;
    if (c.special != SpecialMethod::mechanical_limit) return 0;
    // Reversing to the index pulse picks -21 or -20 in place of -18 or -17.
    if (c.mech_dir == Side::positive) return c.index_after_reverse ? -21 : -18;
    if (c.mech_dir == Side::negative) return c.index_after_reverse ? -20 : -17;
    return 0;
}

// The description file's base name of a method; empty for 0 and invalid numbers.
QString description_base(int m) {
    if (!valid_homing_method(m) || m == 0) return {};
    if (m == 1 || m == 2 || m == 35) return QString::number(m);
    if (m == -17 || m == -18) return QStringLiteral("-17-18");
    // Only -20 and -21 remain among the valid negatives at this point.
    if (m < 0) return QStringLiteral("-20-21");
    if (m <= 4) return QStringLiteral("3-4");
    if (m <= 6) return QStringLiteral("5-6");
    if (m <= 14) return QStringLiteral("7-14");
    if (m <= 30) return QStringLiteral("17-30");
    // Only 33 and 34 reach this line, as 35 is handled above.
    return QStringLiteral("33-34");
}

}  // namespace

int homing_method(const HomingChoice& c) {
    switch (c.trigger) {
        case HomingTrigger::index:
            return index_method(c);
        case HomingTrigger::limit_switch:
            return c.limit == Side::positive ? 18 : c.limit == Side::negative ? 17 : 0;
        case HomingTrigger::home_switch:
            return home_switch_method(c);
        case HomingTrigger::special:
            return special_method(c);
        case HomingTrigger::disabled:
            return 0;
    }
    // Reached only for a trigger value outside the enumerators.
    return 0;
}

bool valid_homing_method(int m) {
    // 15, 16, 31, 32 and -19 are left out.
    return (m >= 0 && m <= 14) || (m >= 17 && m <= 30) || (m >= 33 && m <= 35) || m == -17 ||
           m == -18 || m == -20 || m == -21;
}

bool index_dir_enabled(const HomingChoice& c) {
    // False exactly in index_method's limit-only branch, the one that ignores the direction.
    return !(c.index_with_limit_switch && !c.index_with_home_switch);
}

void follow_index_limit(HomingChoice& c) {
    // A limit of Side::none leaves the direction as it is.
    if (c.index_with_home_switch || !c.index_with_limit_switch) return;
    if (c.index_limit == Side::negative) c.index_dir = Side::negative;
    if (c.index_limit == Side::positive) c.index_dir = Side::positive;
}

QString homing_picture_name(int m, std::uint8_t lang) {
    if (!valid_homing_method(m) || m == 0 || m == 35) return {};
    // Any lang other than 0 gets the English suffix; method 12 with lang 1 gives "12_EN.png".
    return QString::number(m) + (lang == 0 ? QStringLiteral(".png") : QStringLiteral("_EN.png"));
}

QString homing_description_name(int m, std::uint8_t lang) {
    const QString base = description_base(m);
    if (base.isEmpty()) return {};
    // Method 9 with lang 0 gives "7-14.txt", the description shared by methods 7 to 14.
    return base + (lang == 0 ? QStringLiteral(".txt") : QStringLiteral("_EN.txt"));
}

}  // namespace tavro
