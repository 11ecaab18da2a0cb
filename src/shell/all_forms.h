#pragma once
// all_forms: the windows of the workspace in meindex order, one per row of the workspace table.
// A window's position is its meindex; every one has must_fresh. The program's windows are made
// when they are first asked for (a menu entry, a project file, the link, the object picker): a
// window the user has not opened costs the start-up nothing.
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "platform/workspace_window.h"
#include "shell/hiding_sub_window.h"
#include "shell/workspace_table.h"

namespace tavro {

struct FormRef {
    QString name;
    const WindowRow* row = nullptr;
    WorkspaceWindow* contract = nullptr;
    QWidget* window = nullptr;       // the window's own widget
    HidingSubWindow* sub = nullptr;  // its frame in the MDI area; null for a top-level window

    // The widget that is shown and hidden: the frame, or the window itself.
    QWidget* frame() const { return sub ? static_cast<QWidget*>(sub) : window; }
    bool made() const { return contract && window; }
};

class AllForms {
  public:
    // Makes the window of a row, hidden and framed: its contract, widget and frame, or no
    // contract when it cannot be made.
    using Maker = std::function<FormRef(const WindowRow&)>;
    // Gives a window just made what the program has applied to every window before it, and
    // puts it in its place.
    using Settle = std::function<void(FormRef&)>;

    // One entry per row of `table`, each window made by `make` when it is first asked for, told
    // its meindex and must_fresh, then handed to `settle`.
    void plan(std::span<const WindowRow> table, Maker make, Settle settle);

    int size() const { return static_cast<int>(forms_.size()); }
    // These make the window when it is not made yet. A window that cannot be made is not made
    // (operator[] then gives its entry without a contract, find and at give null).
    const FormRef& operator[](int i) const;
    const FormRef* find(const QString& name) const;
    const FormRef* at(const WindowRow& row) const;
    // The window of `row` when it is made, without making it.
    const FormRef* made(const WindowRow& row) const;
    // Calls `f` for every window made so far, in meindex order.
    template <typename F>
    void for_each_made(F&& f) const {
        for (const FormRef& r : forms_)
            if (r.made()) f(r);
    }
    void mark_all_must_fresh() const;
    // Walking the list makes every window.
    std::vector<FormRef>::const_iterator begin() const;
    std::vector<FormRef>::const_iterator end() const { return forms_.end(); }

  private:
    const FormRef& make(std::size_t i) const;
    void take(std::size_t i) const;

    // Filled in as the windows are made, behind the const lookups.
    mutable std::vector<FormRef> forms_;
    Maker make_;
    Settle settle_;
};

}  // namespace tavro
