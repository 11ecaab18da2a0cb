#pragma once
// The window contract's bookkeeping, kept once for every window class that is a widget of its own:
// its meindex, its must_fresh and its LangTag, which it keeps as its "Tag" property like any
// tagged control. A window class derives from it and implements the rest of the contract (its
// language step, and what else it has). Windows whose facts are their page model's (the page
// windows, the fault history) answer the contract from the page instead. User-interface thread
// only.
#include <QWidget>
#include <cstdint>

#include "platform/lang_tag_ui.h"
#include "platform/workspace_window.h"

namespace tavro {

class WorkspaceWidget : public QWidget, public WorkspaceWindow {
  public:
    // `name`: the window's name in the workspace table, its object name.
    explicit WorkspaceWidget(const QString& name, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(name);
    }

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return property(lang_tag_property).toString(); }
    void set_lang_tag(const QString& tag) override { setProperty(lang_tag_property, tag); }

  private:
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
