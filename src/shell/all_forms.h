#pragma once
// all_forms: the windows of the workspace in meindex order, one per row of the workspace table.
// A window's position is its meindex; every one has must_fresh. Built once by the start-up.
#include <QMdiSubWindow>
#include <QString>
#include <optional>
#include <vector>

#include "platform/workspace_window.h"
#include "shell/workspace_table.h"

namespace tavro {

struct FormRef {
    QString name;
    const WindowRow* row = nullptr;
    WorkspaceWindow* contract = nullptr;
    QWidget* window = nullptr;     // the window's own widget
    QMdiSubWindow* sub = nullptr;  // its frame in the MDI area; null for a top-level window

    // The widget that is shown and hidden: the frame, or the window itself.
    QWidget* frame() const { return sub ? static_cast<QWidget*>(sub) : window; }
};

class AllForms {
  public:
    // Takes the windows made for `table`, one per row in row order (null where a factory could
    // not make one), tells each its meindex and must_fresh. A missing window leaves the list
    // empty and gives the name of the first one missing: the start-up cannot go on.
    std::optional<QString> build(std::span<const WindowRow> table, std::vector<FormRef> made);

    int size() const { return static_cast<int>(forms_.size()); }
    const FormRef& operator[](int i) const { return forms_[static_cast<std::size_t>(i)]; }
    const FormRef* find(const QString& name) const;
    const FormRef* at(const WindowRow& row) const;
    void mark_all_must_fresh() const;
    auto begin() const { return forms_.begin(); }
    auto end() const { return forms_.end(); }

  private:
    std::vector<FormRef> forms_;
};

}  // namespace tavro
