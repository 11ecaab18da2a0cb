#pragma once
// A parameter page without its window (the ParamPage contract): its grid (eight on
// the tabbed PDO pages, of which the tab in view, current_tab, is polled and edited), meindex,
// must_fresh and click_just_happend, the Tag and Name that page polling reads. The page window
// shows it, tells it whether it is visible and which tab is in view, and forwards edits.
//
// Threading: user-interface thread only. Owned by the PageSet; lives until the program ends, so
// rows, values and units survive a hidden window.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "pages/page_grid.h"
#include "pages/polled_window.h"

namespace tavro {

class ParamPage : public PolledWindow {
  public:
    // `tag` is the LangTag ("中文/English") or empty; `design_caption` is shown when there is none.
    ParamPage(QString name, QString tag, QString design_caption, int grid_count = 1);

    bool Visible() const override { return visible_query ? visible_query() : visible; }
    QString Tag() const override { return tag; }
    QString Name() const override { return name_; }
    bool must_fresh() const override { return must_fresh_; }
    void set_must_fresh(bool on) override { must_fresh_ = on; }
    PageGrid* grid_in_view() override { return &grid(current_tab); }

    PageGrid& grid(int i);
    int grid_count() const { return static_cast<int>(grids_.size()); }
    // The Name column of every grid in `lang`; the window carrying the page calls it in its
    // language step, also when the grid is hidden.
    void apply_language(std::uint8_t lang);
    bool tabbed() const { return grids_.size() > 1; }

    // The caption of the current language: the Tag's half for cur_lang, or the design caption.
    QString caption() const;

    QString tag;
    QString design_caption;
    std::uint8_t meindex = 0;
    // The editor the last click opened: 0 none, 1 the text editor, 2 the list editor.
    std::uint8_t click_just_happend = 0;
    int current_tab = 0;  // the tab in view (tabbed pages)
    // Whether the window is shown: asked of the window when set, else the flag.
    std::function<bool()> visible_query;
    bool visible = false;
    // Rows may not be added or deleted through the popup menu (the dictionary browser's value
    // grid, whose row 1 is where a shown object goes).
    bool fixed_rows = false;
    // Fits the window's height to the rows after rows were added or deleted; set by the window.
    std::function<void()> fit_height;

  private:
    QString name_;
    bool must_fresh_ = true;
    std::vector<std::unique_ptr<PageGrid>> grids_;
};

}  // namespace tavro
