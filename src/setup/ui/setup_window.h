#pragma once
// The common part of the setup and service windows: the window contract's bookkeeping
// (WorkspaceWidget), the caption from the LangTag, the tagged controls and the twip geometry in
// which their layouts are given. A window derives from it, places its widgets and forwards their
// events to its model. User-interface thread only.
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "platform/workspace_widget.h"

namespace tavro {

class SetupWindow : public WorkspaceWidget {
    Q_OBJECT
  public:
    explicit SetupWindow(const QString& name, QWidget* parent = nullptr);

    // Shown in the workspace: its frame is shown (a minimised window counts as shown).
    bool frame_shown() const;

  protected:
    // Gives a control (button, check box, group box, label) a LangTag; apply_lang_tags shows its
    // cur_lang half.
    template <class W>
    W* tagged(W* w, const char* lang_tag) {
        tags_.emplace_back(w, QString::fromUtf8(lang_tag));
        return w;
    }
    // The caption from the window's LangTag and the captions of the tagged controls; windows call
    // it from their change_my_language.
    void apply_lang_tags();
    // Places `w` at (left, top) with size (width, height), all in twips.
    static void place(QWidget* w, int left, int top, int width, int height);

  private:
    std::vector<std::pair<QWidget*, QString>> tags_;
};

}  // namespace tavro
