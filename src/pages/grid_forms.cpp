/*
 * Finds a window's poll slot by its name: slot_names lists the names in slot order, and slot_of
 * gives the position of the exact, case-sensitive match.
 */
#include "pages/grid_forms.h"

namespace tavro {

const std::array<const char*, GridForms::slot_count> GridForms::slot_names = {
    "AN_SPEED", "AN_Torque", "Auto_Reverse", "AutoTuning",
    "Basic",    "CLoop",     "Driver_CFG",   "Driver_Property",
    "F000",     "F002",      "F003",         "F004",
    "F005",     "Homing",    "Motor",        "PD_MODE",
    "PLoop",    "Pos_Table", "Speed_Table",  "VLoop",
    "Homing2",  "PosFlow",   "ErrorHistory", "ObjectDictionay",
    "TPDOSet",  "RPDOSet",   "ZELNset",      "RS485",
    "Download"};

int GridForms::slot_of(const QString& name) {
    for (int i = 0; i < slot_count; ++i)
        if (name == QLatin1String(slot_names[static_cast<std::size_t>(i)])) return i;
    // A name not in the table gives -1.
    return -1;
}

}  // namespace tavro
