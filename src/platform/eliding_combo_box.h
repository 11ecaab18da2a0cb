#pragma once
// A list box for names that may be wider than the box: the closed box shows an item too wide for
// its field elided in the middle (both ends of a name tell most), with the whole name in its
// tooltip; the open list is as wide as its widest item. User-interface thread only.
#include <QComboBox>

namespace tavro {

class ElidingComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ElidingComboBox(QWidget* parent = nullptr);
    // The current item as the closed box shows it.
    QString shown_text() const;
    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void update_tip();
};

}  // namespace tavro
