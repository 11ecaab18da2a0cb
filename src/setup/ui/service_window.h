#pragma once
// What the service windows (Download, imexport, InitSave) share of the window contract: meindex,
// must_fresh, the window's LangTag, and captions of their controls from a LangTag ("中文/English")
// kept in the control's "Tag" property. User-interface thread only.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "platform/workspace_window.h"

namespace tavro {

// The half of a LangTag for cur_lang (the text before any "\" of a window's Tag).
QString lang_half(const QString& tag);

class ServiceWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    explicit ServiceWindow(const QString& name, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override { meindex_ = i; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    QString lang_tag() const override { return tag_; }
    void set_lang_tag(const QString& tag) override { tag_ = tag; }

    // The file dialogs; tests put their own in place. `filter` is "Name (*.ext)" or the
    // program's "Name (*.ext)|*.ext" form. An empty result means cancelled.
    std::function<QString(const QString& filter, const QString& proposed)> open_file_dialog;
    std::function<QString(const QString& filter)> save_file_dialog;

  protected:
    // The window's caption and every control that carries a "Tag" LangTag.
    void apply_lang_tags();
    // Gives `w` its LangTag (and the caption of the current language).
    static void set_tag(QWidget* w, const QString& tag);

  private:
    QString tag_;
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
