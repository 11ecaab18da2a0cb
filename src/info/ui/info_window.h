#pragma once
// The information windows: the window contract's bookkeeping is WorkspaceWidget's. Their captions
// and tagged controls follow the language through the language walk; each adds its own step where
// it has one.
#include <QWidget>
#include <cstdint>

#include "platform/lang_tag_ui.h"
#include "platform/twips.h"
#include "platform/workspace_widget.h"

namespace tavro {

class InfoWindow : public WorkspaceWidget {
  public:
    explicit InfoWindow(const QString& name, QWidget* parent = nullptr)
        : WorkspaceWidget(name, parent) {}
    void change_my_language() override {}
};

}  // namespace tavro
