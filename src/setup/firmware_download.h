#pragma once
// The Download window without its widgets: the loaded firmware file, what the window shows (header
// label, path, the two buttons, progress), loading and arming. The window runs the open dialog
// (filter: firmware_file_filter) and forwards its clicks; it shows the drive's checksum from
// LiveStatus::fw_crc_label and the file's from its hidden grid, as the drive reports them.
//
// Load: the file is read and checked whole; a bad file shows "Wrong File Format!" and changes
// nothing; a cancelled dialog changes nothing and shows nothing.
// Arm: refused without a loaded file, with the port closed, and while another long activity (a
// bulk transfer, a capture, a sweep) runs; a file rewritten on disk since it was loaded is loaded
// again first, and a failed reload arms nothing; the user confirms the type, checksum and file
// (told when the drive already runs a firmware with that checksum), and the refusals are checked
// once more after the confirmation, as the link may have changed while the box was open. An
// armed download never outlives a port close.
//
// Threading: user-interface thread.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "setup/firmware_file.h"

namespace tavro {

class DownloadExchange;
enum class DownloadEnd;
class LiveStatus;
struct LinkState;

class FirmwareDownload : public QObject {
    Q_OBJECT
  public:
    // `port_closed`: the communication window's caption says the port is closed.
    // `capture_running`: the oscilloscope's capture is under way.
    // `live`: the drive's present firmware checksum, to compare with the file's.
    FirmwareDownload(DownloadExchange& exchange, LinkState& state, const LiveStatus& live,
                     std::function<bool()> port_closed, std::function<bool()> capture_running);

    bool partner = false;  // MDIForm1.Tavro_Brenla_Other_mode != 0

    // Open after the dialog: the chosen path, or empty when it was cancelled.
    void file_chosen(const QString& chosen_path);
    // Download.
    void start_download();
    // The port was closed: both buttons enabled again (an armed download ended with it).
    void port_closed();

    // What the window shows.
    QString image_label = QStringLiteral("NULL");
    QString file_path_text = QStringLiteral("NULL\r\n");
    bool open_enabled = true;
    bool download_enabled = false;
    int progress = 0;
    const std::optional<FirmwareImage>& loaded() const { return image_; }
    // The loaded file's checksum is the one the drive reports now (the same firmware).
    bool same_as_drive() const;

  signals:
    void changed();

  private:
    bool load(const QString& path);
    bool refused_to_arm();
    bool confirmed() const;
    void on_progress(int value);
    void on_ended(DownloadEnd how);

    DownloadExchange& exchange_;
    LinkState& st_;
    const LiveStatus& live_;
    std::function<bool()> port_closed_;
    std::function<bool()> capture_running_;
    std::optional<FirmwareImage> image_;
    QString fw_file_path_;
    QByteArray fw_file_bytes_;  // as loaded, to notice a rewrite before arming
};

}  // namespace tavro
