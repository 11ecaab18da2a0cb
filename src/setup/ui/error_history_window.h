#pragma once
// ErrorHistory, the fault history: the drive's eight fault records as a table newest first. Page
// polling reads the 64 history objects into the hidden grid of the window's page (poll slot 22)
// while the window is shown; every 500 ms, shown or not, Timer1 sorts the records by time and
// copies them formatted into the visible grid MSHFlexGrid2 (fault_history.h). The window's
// meindex, must_fresh and LangTag are its page's. User-interface thread only.
#include <QTimer>
#include <QWidget>

#include "platform/workspace_window.h"

class QTableWidget;

namespace tavro {

class ParamPage;

class ErrorHistoryWindow : public QWidget, public WorkspaceWindow {
    Q_OBJECT
  public:
    explicit ErrorHistoryWindow(ParamPage& page, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override;
    void set_meindex(std::uint8_t i) override;
    bool must_fresh() const override;
    void set_must_fresh(bool on) override;
    QString lang_tag() const override;
    void set_lang_tag(const QString& tag) override;
    void change_my_language() override;
    PolledWindow* polled() override;

    // One tick of Timer1: the visible grid from the hidden one.
    void Timer1_Timer();

    QTableWidget* MSHFlexGrid2 = nullptr;  // 9 x 9, row 0 and column 0 fixed
    QTimer Timer1;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void set_column_widths();

    ParamPage& page_;
};

}  // namespace tavro
