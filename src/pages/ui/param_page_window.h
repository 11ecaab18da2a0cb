#pragma once
// A parameter page window: the grid MSHFlexGrid1 over its ParamPage's PageGrid, the in-place
// editors textbox1 and Combobox1, and on the tabbed PDO pages the tab control SSTab1 with one grid
// and one pair of editors per tab. Layout and event forwarding only: what an editor opens, what a
// key does and what is written is decided by the page engine (page_editing.h).
//
// The main window wraps it in a child window that the user's close only hides; the window then
// keeps its rows, values and units. A right press asks the main window for the grid popup menu
// through popup_requested. User-interface thread only.
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "pages/page_editing.h"
#include "pages/page_window_size.h"
#include "pages/param_page.h"
#include "platform/workspace_window.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace tavro {

class PageGrid;

class ParamPageWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    ParamPageWindow(ParamPage& page, PageWriter& writer, QWidget* parent = nullptr);
    ~ParamPageWindow() override;

    // A page grid inside another window: the hidden grid of a window that shows its values its
    // own way (ErrorHistory, Download), polled while `host` is shown.
    static ParamPageWindow* embed_hidden(ParamPage& page, PageWriter& writer, QWidget* host);
    // The dictionary browser's value grid: only the Value and Unit columns show, half the width
    // each; the window keeps the size its host gives it.
    void show_value_and_unit_only();

    // The window contract; meindex, must_fresh and the LangTag are the page model's.
    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return page_.meindex; }
    void set_meindex(std::uint8_t i) override { page_.meindex = i; }
    bool must_fresh() const override { return page_.must_fresh(); }
    void set_must_fresh(bool on) override { page_.set_must_fresh(on); }
    QString lang_tag() const override { return page_.tag; }
    void set_lang_tag(const QString& tag) override { page_.tag = tag; }
    PolledWindow* polled() override { return &page_; }

    ParamPage& page() const { return page_; }

    // The controls; `tab` -1 is the tab in view (always 0 on a page with one grid).
    QTableWidget* MSHFlexGrid1(int tab = -1) const;
    QLineEdit* textbox1(int tab = -1) const;
    QComboBox* Combobox1(int tab = -1) const;
    QTabWidget* SSTab1 = nullptr;

    // Opens the editor of cell (row, col) of the grid of `tab` (rows counted as in the PageGrid,
    // row 1 the first data row); the editor code: 0 none, 1 text box, 2 list.
    std::uint8_t show_cell_editor(int tab, int row, int col);
    // A press on the grid of the tab in view at (row, col); row -1: below the last row.
    void grid_mouse_down(Qt::MouseButton button, int row, int col, QPoint global_pos = {});
    // Enter on the grid: the editor of the current cell, click_just_happend unchanged.
    void grid_enter();
    // Enter in the text box (and in the value list's text field).
    void commit_text(int tab);
    // A user's pick of item `index` in the list of `tab`.
    void Combobox1_Click(int tab, int index);

    void hide_editors(int tab = -1);
    void Form_Deactivate() override { hide_editors(); }
    // Caption and Name column in the current language, the columns for the new texts, then the
    // height (on the PDO pages tall enough for every tab's rows, and the width the language's
    // texts need).
    void change_my_language() override;
    // Just tall enough for the rows, at most 29 of them, and never taller than the workspace once
    // that is shown (the grid scrolls then); not on the PDO pages.
    void fit_page_height();
    // The size at the window's first show inside a main window whose workspace is `main` large:
    // 0.45 of its width or wide enough for whole row numbers, indexes, types and names, the fitted
    // height;
    // within the workspace. The PDO pages take 0.45 × 0.51 of it, wider where a tab's columns
    // need more.
    void size_for_first_show(QSize main) override;

  signals:
    // A right press on a plain page: popup_page is set; the main window shows its grid popup menu
    // with Delete and Help enabled on a data row.
    void popup_requested(int meindex, int row, QPoint global_pos, bool data_row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Tab {
        PageGrid* grid = nullptr;
        QTableWidget* table = nullptr;
        QLineEdit* text = nullptr;
        QComboBox* list = nullptr;
        CellBinding binding;  // the cell the open editor was opened on
        CellEditor list_kind = CellEditor::none;
    };

    int tab_in_view() const;
    Tab& tab(int i);
    const Tab& tab(int i) const;
    void build_tab(int i, PageGrid& grid, QWidget* host);
    void fill_table(int i);
    void fill_row(int i, int row);
    void show_row_color(int i, int row);
    void lay_out_columns(int i);
    void place(int i, QWidget* editor, int row, int col);
    bool text_key(int i, QKeyEvent* e, const QString& current);
    bool list_key(int i, QKeyEvent* e);
    void set_list_editable(int i, bool editable);
    // Pasted or dropped text in an editor keeps only what the key filter lets through.
    void keep_filtered(int i, QLineEdit* edit);
    void browse_list(int i, int step);
    void list_enter(int i);
    QWidget* container() const;
    // The shown workspace's size (the child window's parent), or an empty size before it is shown.
    QSize workspace() const;
    PageMeasures measures() const;
    // The widest N, Index, Type and Name texts of the grid, each with its cell's margins.
    std::array<int, 4> widest_texts(int i) const;
    // The tabbed pages: each grid shows all the rows of the fullest tab.
    void fit_tabs_height();
    // The tabbed pages' width: their share of the main window, or wider where a tab's columns
    // need more to show whole. Worked out from the texts and the frames' margins alone, as the
    // widgets of a hidden window keep the sizes of their last layout.
    int tabbed_width() const;

    ParamPage& page_;
    PageWriter& writer_;
    std::vector<Tab> tabs_;
    bool plain_ = true;  // a plain page: popup menu and list typing; not on the PDO pages
    bool value_only_ = false;
    int share_width_ = 0;  // the tabbed pages' share of the main window; 0 until known
};

}  // namespace tavro
