#pragma once
// ObjectDictionay, the dictionary browser: the list of every object, the search box, the selected
// object's attributes and help text, and its live value in a one-row value grid (a page grid with
// the page engine's editors, polled while the browser is shown). It is also the program's object
// picker: a double-click on the list inserts the object into the page under the grid popup menu
// or maps it to an oscilloscope channel, as `show_reason` says, and always hides the browser.
// Layout and event forwarding only; the logic is ObjectBrowser's.
//
// Made hidden when first asked for (its menu entry, the object picker), after the database is
// loaded: the list fills at the window's first language step. The list reads its records only as
// it shows them.
// User-interface thread only.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "pages/object_browser.h"
#include "pages/object_picker.h"
#include "platform/workspace_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tavro {

class ParamPageWindow;
class TextRowsModel;

class ObjectDictionaryWindow : public QWidget, public WorkspaceWindow, public ObjectPicker {
    Q_OBJECT
  public:
    // `show_in_workspace`: how the picker comes into view, the main window's own way of showing
    // a window (its first size, its place inside the workspace).
    ObjectDictionaryWindow(const Dictionary& dict, DriveLink& link, PageWriter& writer,
                           std::function<ParamPage*(std::uint8_t)> page_of,
                           std::function<void()> show_in_workspace, QWidget* parent = nullptr);
    ~ObjectDictionaryWindow() override;

    // The window contract; meindex and must_fresh are the value grid's.
    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return browser_.value_page.meindex; }
    void set_meindex(std::uint8_t i) override { browser_.value_page.meindex = i; }
    bool must_fresh() const override { return browser_.value_page.must_fresh(); }
    void set_must_fresh(bool on) override { browser_.value_page.set_must_fresh(on); }
    void change_my_language() override;
    QString lang_tag() const override { return tag_; }
    void set_lang_tag(const QString& tag) override { tag_ = tag; }
    void pre_step(PreStep step) override;
    void Form_Deactivate() override;
    PolledWindow* polled() override { return &browser_.value_page; }

    // ObjectPicker.
    void show_picker(std::uint8_t reason) override;
    void browse_and_search(const QString& text) override;

    // Column widths and titles of the list for the language, then the search.
    void Init_OD_Grid();
    // The search (the Search button, Enter in the search box).
    void Command1_Click();
    // Shows the list's current row: attributes, help text, value row.
    void MSHFlexGrid2_Click();
    // The pick on the list's current row; the browser hides.
    void MSHFlexGrid2_DblClick();

    ObjectBrowser& browser() { return browser_; }
    std::uint8_t show_reason() const { return browser_.show_reason; }

    QTableView* MSHFlexGrid2 = nullptr;       // the list
    TextRowsModel* list_rows = nullptr;       // its rows: the browser's records
    QLineEdit* Text2 = nullptr;               // the search text
    QPushButton* Command1 = nullptr;          // Search
    QTextEdit* RichTextBox1 = nullptr;        // the help text
    ParamPageWindow* MSHFlexGrid1 = nullptr;  // the value grid with its editors
    // The value labels: index, subindex, name, type word, access letters.
    std::array<QLabel*, 5> values{};

  signals:
    // A right press on the value grid: the grid popup menu for the browser's value row.
    void popup_requested(int meindex, int row, QPoint global_pos, bool data_row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill_list();
    void fit_name_box();
    void list_row_changed(int table_row);
    void follow_scroll();
    int current_row() const;  // list row, 1 the first record; 0 without one
    QWidget* container() const;

    ObjectBrowser browser_;
    std::function<void()> show_in_workspace_;
    QString tag_;
    // The title labels and the button with their LangTags.
    std::vector<std::pair<QWidget*, QString>> tagged_;
    bool filled_ = false;
    // The headings over the value labels, in the same order.
    std::array<QLabel*, 5> headings_{};
    // How much wider than designed the name column is for the current language's names.
    int name_grow_ = 0;
    std::array<int, 2> name_box_need_{-1, -1};  // by language: Chinese, English
};

}  // namespace tavro
