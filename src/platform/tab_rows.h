#pragma once
// A tab control whose tabs stand in rows of a fixed number, as a tab control shows tabs that do
// not fit one row: every tab stays in view with its whole caption, none behind scroll arrows.
// The pages live in an ordinary QTabWidget (tabs()) whose own one-row bar is hidden; the rows of
// tab buttons above it select its pages and show its captions. Set captions through setTabText
// here so the buttons follow. User-interface thread only.
#include <QWidget>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QTabWidget;
class QToolButton;

namespace tavro {

class TabRows : public QWidget {
    Q_OBJECT
  public:
    explicit TabRows(int tabs_per_row, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    int addTab(QWidget* page, const QString& caption);
    void setTabText(int index, const QString& caption);
    // The button of a tab (for tests and the fit check).
    QToolButton* tab_button(int index) const;

  protected:
    void changeEvent(QEvent* e) override;

  private:
    void show_current(int index);
    void size_rows();

    int per_row_;
    QGridLayout* rows_;
    QButtonGroup* group_;
    QTabWidget* tabs_;
    std::vector<QToolButton*> buttons_;
};

}  // namespace tavro
