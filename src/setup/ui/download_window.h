#pragma once
// The Download window: the loaded firmware file's header label, the drive's present firmware
// checksum and software version, Load File, the file's path, Download, the block progress and the
// note on a broken download. Layout and event forwarding only: FirmwareDownload loads and arms,
// the scheduler's download exchange runs the boot-loader dialogue. Its hidden page grid (the
// software version among its objects) is polled while the window is shown.
#include <QTimer>

#include "setup/ui/service_window.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavro {

class FirmwareDownload;
class LiveStatus;
class ParamPage;

class DownloadWindow : public ServiceWindow {
    Q_OBJECT
  public:
    // `page`: the hidden page grid filled from download.ini (may be null: no version shown).
    DownloadWindow(FirmwareDownload& model, const LiveStatus& live, ParamPage* page,
                   QWidget* parent = nullptr);

    void set_meindex(std::uint8_t i) override;
    void set_must_fresh(bool on) override;
    void change_my_language() override;
    void apply_edition(bool partner) override;
    PolledWindow* polled() override;

    void Command1_Click();
    void Command4_Click() const;
    // Timer1: the software version from the hidden grid's first Value cell.
    void Timer1_Timer();
    void refresh_view();

    QLabel* Label1;
    QLabel* Label17;
    QLabel* Label18;
    QPushButton* Command1;
    QPushButton* Command4;
    QPlainTextEdit* Text5;
    QProgressBar* ProgressBar1;
    QLabel* Label19;

  private:
    FirmwareDownload& model_;
    const LiveStatus& live_;
    ParamPage* page_;
    QTimer Timer1;
};

}  // namespace tavro
