#include "shell/all_forms.h"

#include <algorithm>

namespace tavro {

const std::array<const char*, AllForms::count> AllForms::names{"AN_SPEED",
                                                               "AN_Torque",
                                                               "Auto_Reverse",
                                                               "AutoTuning",
                                                               "Basic",
                                                               "CLoop",
                                                               "DigitalIO",
                                                               "Download",
                                                               "Errors",
                                                               "Driver_CFG",
                                                               "Driver_Property",
                                                               "F000",
                                                               "F002",
                                                               "F003",
                                                               "F004",
                                                               "F005",
                                                               "Form1",
                                                               "Homing",
                                                               "InitSave",
                                                               "Motor",
                                                               "ObjectDictionay",
                                                               "PD_MODE",
                                                               "PLoop",
                                                               "Pos_Table",
                                                               "Speed_Table",
                                                               "VLoop",
                                                               "Scope",
                                                               "imexport",
                                                               "PosFlow",
                                                               "Homing2",
                                                               "About",
                                                               "ErrorHistory",
                                                               "TPDOSet",
                                                               "RPDOSet",
                                                               "ZELNset",
                                                               "RS485",
                                                               "ADVtunner",
                                                               "EASY1",
                                                               "Motorcodes",
                                                               "modbus"};

void AllForms::build() {
    std::vector<FormRef> ordered;
    for (const char* n : names) {
        auto it = std::find_if(forms_.begin(), forms_.end(),
                               [&](const FormRef& f) { return f.name == QLatin1String(n); });
        if (it != forms_.end()) ordered.push_back(*it);
    }
    forms_ = std::move(ordered);
    for (int i = 0; i < size(); ++i) {
        if (forms_[i].set_meindex) forms_[i].set_meindex(static_cast<std::uint8_t>(i));
        if (forms_[i].set_must_fresh) forms_[i].set_must_fresh(true);
    }
}

const FormRef* AllForms::find(const QString& name) const {
    for (const FormRef& f : forms_)
        if (f.name == name) return &f;
    return nullptr;
}

void AllForms::mark_all_must_fresh() const {
    for (const FormRef& f : forms_)
        if (f.set_must_fresh) f.set_must_fresh(true);
}

}  // namespace tavro
