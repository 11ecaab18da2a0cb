#pragma once
// A window of the workspace whose own content comes later. It keeps the window contract like
// every window of all_forms (its LangTag caption, meindex, must_fresh) and the members its menu
// entries prepare (the tab in view of the transfer window). When a page model of its name exists
// (the hidden grids of the fault history and the firmware download) it carries that page's
// hidden grid, polled while this window is shown. A built window replaces it
// by its own factory in the workspace table.
#include <QWidget>
#include <cstdint>

#include "platform/workspace_window.h"

namespace tavro {

class PageWriter;
class ParamPage;

class PlaceholderWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    // With a page, its hidden page grid is made over it with `writer` (both live longer).
    PlaceholderWindow(const QString& name, const QString& tag, ParamPage* page = nullptr,
                      PageWriter* writer = nullptr, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return meindex_; }
    void set_meindex(std::uint8_t i) override;
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override;
    void change_my_language() override;
    QString lang_tag() const override { return tag_; }
    void set_lang_tag(const QString& tag) override { tag_ = tag; }
    void pre_step(PreStep step) override;
    PolledWindow* polled() override;

    int SSTab1_Tab = 0;  // imexport: 0 write to the drive, 1 read from it

  private:
    QString tag_;
    ParamPage* page_;
    std::uint8_t meindex_ = 0;
    bool must_fresh_ = true;
};

}  // namespace tavro
