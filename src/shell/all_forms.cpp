/*
 * Keeps one FormRef per table row and fills it in lazily. The lookups make a window through the
 * Maker on first use, then set its meindex and must_fresh and pass it to Settle. A window that
 * fails to be made leaves its entry empty, so a later lookup tries again. Only made() and
 * for_each_made read the entries without making windows.
 */
#include "shell/all_forms.h"

namespace tavro {

// Replaces every entry, including windows already made. Each entry points into `table`, so the
// table must outlive this object.
void AllForms::plan(std::span<const WindowRow> table, Maker make, Settle settle) {
    forms_.assign(table.size(), FormRef{});
    for (std::size_t i = 0; i < table.size(); ++i) {
        forms_[i].row = &table[i];
        forms_[i].name = QString::fromUtf8(table[i].name);
    }
    make_ = std::move(make);
    settle_ = std::move(settle);
}

void AllForms::take(std::size_t i) const {
    forms_[i].contract->set_meindex(static_cast<std::uint8_t>(i));
    forms_[i].contract->set_must_fresh(true);
}

const FormRef& AllForms::make(std::size_t i) const {
    FormRef& f = forms_[i];
    // Returns at once when the window is already made or when no Maker was given.
    if (f.made() || !make_) return f;
    FormRef made = make_(*f.row);
    if (!made.made()) return f;
    f.contract = made.contract;
    f.window = made.window;
    f.sub = made.sub;
    // take runs before settle_, so Settle already sees the meindex and must_fresh.
    take(i);
    if (settle_) settle_(f);
    return f;
}

const FormRef& AllForms::operator[](int i) const {
    return make(static_cast<std::size_t>(i));
}

// A linear search by name that stops at the first match, making that window.
const FormRef* AllForms::find(const QString& name) const {
    for (std::size_t i = 0; i < forms_.size(); ++i)
        if (forms_[i].name == name) {
            const FormRef& f = make(i);
            return f.made() ? &f : nullptr;
        }
    return nullptr;
}

const FormRef* AllForms::at(const WindowRow& row) const {
    const auto i = static_cast<std::size_t>(row.meindex);
    // The pointer must match as well, so a row whose meindex falls in range but belongs to another
    // table gives null.
    if (i >= forms_.size() || forms_[i].row != &row) return nullptr;
    const FormRef& f = make(i);
    return f.made() ? &f : nullptr;
}

const FormRef* AllForms::made(const WindowRow& row) const {
    const auto i = static_cast<std::size_t>(row.meindex);
    return i < forms_.size() && forms_[i].row == &row && forms_[i].made() ? &forms_[i] : nullptr;
}

void AllForms::mark_all_must_fresh() const {
    for_each_made([](const FormRef& f) { f.contract->set_must_fresh(true); });
}

// Every window is made before iteration starts, so the loop never sees an unmade entry that could
// still be made.
std::vector<FormRef>::const_iterator AllForms::begin() const {
    for (std::size_t i = 0; i < forms_.size(); ++i) make(i);
    return forms_.begin();
}

}  // namespace tavro
