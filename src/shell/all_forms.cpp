#include "shell/all_forms.h"

namespace tavro {

std::optional<QString> AllForms::build(std::span<const WindowRow> table,
                                       std::vector<FormRef> made) {
    forms_.clear();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool present = i < made.size() && made[i].contract && made[i].window;
        if (!present || table[i].meindex != static_cast<int>(i))
            return QString::fromUtf8(table[i].name);
    }
    forms_ = std::move(made);
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        forms_[i].row = &table[i];
        forms_[i].name = QString::fromUtf8(table[i].name);
        forms_[i].contract->set_meindex(static_cast<std::uint8_t>(i));
        forms_[i].contract->set_must_fresh(true);
    }
    return std::nullopt;
}

const FormRef* AllForms::find(const QString& name) const {
    for (const FormRef& f : forms_)
        if (f.name == name) return &f;
    return nullptr;
}

const FormRef* AllForms::at(const WindowRow& row) const {
    const auto i = static_cast<std::size_t>(row.meindex);
    return i < forms_.size() && forms_[i].row == &row ? &forms_[i] : nullptr;
}

void AllForms::mark_all_must_fresh() const {
    for (const FormRef& f : forms_) f.contract->set_must_fresh(true);
}

}  // namespace tavro
