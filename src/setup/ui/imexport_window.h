#pragma once
// The imexport window (Transfer Settings): tab 0 writes a value file to the drive (Open File,
// Write to Driver, Save in EEPROM, Reboot, the write list, its progress and result), tab 1 reads
// a read list from the drive (Open List, Read from Driver, Save to File, the read list, its
// progress and result). Layout and event forwarding only: Imexport holds the lists and starts the
// work; the scheduler's bulk activity fills the rows, which this window shows as they change.
// A language switch leaves it on tab 1.
#include "setup/ui/service_window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tavro {

class Imexport;

class ImexportWindow : public ServiceWindow {
    Q_OBJECT
  public:
    explicit ImexportWindow(Imexport& model, QWidget* parent = nullptr);

    void change_my_language() override;
    void apply_edition(bool partner) override;
    // The menu's tab: tab_write shows tab 0, tab_read tab 1.
    void pre_step(PreStep step) override;
    void refresh_view();

    void Command1_Click();
    void Command6_Click();
    void Command8_Click();

    QTabWidget* SSTab1;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command6, *Command7, *Command8;
    QLabel *Label1, *Label2, *Label3, *Label8;
    QTableWidget* MSHFlexGrid1;
    QTableWidget* MSHFlexGrid2;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;

  private:
    void set_name_columns();

    Imexport& model_;
    bool partner_ = false;
};

}  // namespace tavro
