#pragma once
// The common part of the setup and service windows: the window contract's bookkeeping (meindex,
// must_fresh, the LangTag and the caption from it) and the twip geometry in which their layouts
// are given. A window derives from it, places its widgets and forwards their events to its model.
// User-interface thread only.
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "platform/workspace_window.h"

namespace tavro {

class SetupWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    explicit SetupWindow(const QString& name, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return tag_; }
    void set_lang_tag(const QString& tag) override { tag_ = tag; }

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
    // A window laid out by a layout grows, frame and all, until its controls have the room their
    // texts need in the current font; it never shrinks. Windows call it at the end of their
    // change_my_language, once the new texts are in.
    void grow_to_fit_texts();
    // Places `w` at (left, top) with size (width, height), all in twips.
    static void place(QWidget* w, int left, int top, int width, int height);

  private:
    QString tag_;
    std::vector<std::pair<QWidget*, QString>> tags_;
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
