#pragma once
// The window contract's bookkeeping shared by the information windows (meindex, must_fresh, the
// LangTag kept as the window's "Tag" property). Their captions and tagged controls follow the
// language through the language walk; each adds its own step where it has one.
#include <QWidget>
#include <cstdint>

#include "platform/lang_tag_ui.h"
#include "platform/twips.h"
#include "platform/workspace_window.h"

namespace tavro {

class InfoWindow : public QWidget, public WorkspaceWindow {
  public:
    explicit InfoWindow(const QString& name, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(name);
    }
    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return tag_of(this); }
    void set_lang_tag(const QString& tag) override { set_tag(this, tag); }
    void change_my_language() override {}

  private:
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
