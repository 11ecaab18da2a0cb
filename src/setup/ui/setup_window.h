#pragma once
// What the setup windows share: the window contract's bookkeeping (meindex, must_fresh, the
// LangTag kept as the widget's Tag), captions from LangTags, twips placed as pixels, and a picture
// that answers a mouse release. User-interface thread only.
#include <QLabel>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include "platform/workspace_window.h"

namespace tavro {

// Designs are measured in twips; the screen has 15 of them to a pixel.
inline int tw(int twips) {
    return (twips + (twips >= 0 ? 7 : -7)) / 15;
}
inline QRect tw_rect(int left, int top, int width, int height) {
    return {tw(left), tw(top), tw(width), tw(height)};
}

// The caption of the current language from a LangTag (the part before the first "\", Chinese
// "/" English). A Tag without "/" is the Chinese caption and leaves the English one as `current`.
QString caption_of_tag(const QString& tag, const QString& current);

// A control's caption from its Tag property.
void caption_from_tag(QWidget* w);

class SetupWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    explicit SetupWindow(const char* name, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return property("Tag").toString(); }
    void set_lang_tag(const QString& tag) override { setProperty("Tag", tag); }

  protected:
    // The window's caption from its LangTag.
    void caption_from_lang_tag();

  private:
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

// A picture the user clicks: `released` on the left button's release over it (MouseUp).
class ClickPicture : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void released();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace tavro
