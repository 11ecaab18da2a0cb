/*
 * Runs the firmware download panel: it loads and parses a firmware file, keeps its raw bytes,
 * checks that no other exchange uses the link, asks the user, and hands the blocks and boot key to
 * DownloadExchange. The exchange reports back through on_progress and on_ended. Those handlers set
 * the panel's public fields (progress, open_enabled, download_enabled) and emit changed so the
 * view redraws.
 */
#include "setup/firmware_download.h"

#include <QFileInfo>


#include "link/link_state.h"
#include "link/live_status.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"
#include "setup/download_exchange.h"
#include "setup/drive_keys.h"

namespace tavro {
namespace {
// A file longer than the most blocks the download can count, with room for its header.
constexpr qint64 max_file_bytes = qint64{fw_max_blocks} * (fw_block_chars + 1) + 65536;

}  // namespace

// Either callback may be empty, and refused_to_arm tests each one before calling it.
FirmwareDownload::FirmwareDownload(DownloadExchange& exchange, LinkState& state,
                                   const LiveStatus& live, std::function<bool()> port_closed,
                                   std::function<bool()> capture_running)
    : exchange_(exchange),
      st_(state),
      live_(live),
      port_closed_(std::move(port_closed)),
      capture_running_(std::move(capture_running)) {
    connect(&exchange_, &DownloadExchange::progress_changed, this, &FirmwareDownload::on_progress);
    connect(&exchange_, &DownloadExchange::ended, this, &FirmwareDownload::on_ended);
}

// On any failure the earlier image, path and bytes stay as they were, and the user is told "Wrong
// File Format". On success the file's bytes are kept so that start_download can detect a rewrite.
bool FirmwareDownload::load(const QString& path) {
    std::optional<FirmwareImage> image;
    ProgramFile file;
    if (!path.isEmpty()) file = read_program_file(path, max_file_bytes);
    if (file.ok()) image = parse_firmware(file.data, partner);
    if (!image) {
        msg_box(lang_text(QString::fromUtf8("错误的文件格式!"), "Wrong File Format!"),
                notice_title());
        return false;
    }
    image_ = std::move(image);
    fw_file_path_ = path;
    fw_file_bytes_ = file.data;
    image_label = image_->label;
    file_path_text = path;
    download_enabled = true;
    return true;
}

void FirmwareDownload::file_chosen(const QString& chosen_path) {
    // A choice is ignored while a download runs. changed is emitted even when load fails.
    if (exchange_.running() || chosen_path.isEmpty()) return;
    load(chosen_path);
    emit changed();
}

// Shows the first reason that applies and returns true. The checks run in this order: no image,
// port closed, then any other exchange (scope phase or capture, bulk read/write, sweep).
bool FirmwareDownload::refused_to_arm() {
    auto refuse = [](const char* chinese, const char* english) {
        msg_box(lang_text(QString::fromUtf8(chinese), english), notice_title());
        return true;
    };
    if (!image_) return refuse("请先加载固件文件!", "Please load a firmware file first!");
    if (port_closed_ && port_closed_())
        return refuse("请先打开通信连接!", "Please Set the Communication first!");
    const bool capture = st_.scope_phase != ScopePhase::idle || (capture_running_ && capture_running_());
    if (st_.bulk_mode != bulk_none || st_.tuner_active != SweepState::idle || capture)
        return refuse("示波器、批量读写或扫频正在执行时不能启动固件下载!",
                      "Firmware download can't start while another data exchange is working "
                      "(scope, batch read or write, sweep)!");
    return false;
}

// Compares the two CRCs as hexadecimal numbers, so "00ab12" matches "AB12". If either text fails
// to parse, the result is false.
bool FirmwareDownload::same_as_drive() const {
    if (!image_ || live_.fw_crc_label.isEmpty()) return false;
    bool file_ok = false;
    bool drive_ok = false;
    const uint file_crc = image_->CRC_From_File.toUInt(&file_ok, 16);
    const uint drive_crc = live_.fw_crc_label.toUInt(&drive_ok, 16);
    return file_ok && drive_ok && file_crc == drive_crc;
}

// True only when the user presses OK. A note is added when the drive already reports the file's
// CRC.
bool FirmwareDownload::confirmed() const {
    const QString driver = partner ? QStringLiteral("Controller") : QStringLiteral("Driver");
    const QString text =
        lang_text(
            QString::fromUtf8("下载此固件到驱动器?\r\n类型: %1\r\n校验码: %2\r\n文件: %3"),
            "Download this firmware to the " + driver + "?\r\nType: %1\r\nCRC: %2\r\nFile: %3")
            .arg(image_->FW_Type, image_->CRC_From_File, QFileInfo(fw_file_path_).fileName()) +
        (same_as_drive() ? lang_text(QString::fromUtf8("\r\n驱动器已运行此固件。"),
                                     "\r\nThe " + driver + " already runs this firmware.")
                         : QString());
    return msg_box(text, notice_title(), MsgButtons::OkCancel) == MsgResult::Ok;
}

void FirmwareDownload::start_download() {
    // Guards against arming twice while an earlier download is still running or ending.
    if (exchange_.running() || st_.download_active != DownloadState::idle) return;
    if (refused_to_arm()) return;
    // Rewritten on disk since it was loaded: load it again; if that fails, arm nothing.
    // The bytes are compared, not the time stamp: a rewrite within the file system's time
    // resolution would otherwise go unnoticed.
    if (read_program_file(fw_file_path_, max_file_bytes).data != fw_file_bytes_ &&
        !load(fw_file_path_)) {
        // load has already shown its message and left the old image in place. Dropping the image
        // keeps Download disabled until a file loads again.
        image_.reset();
        download_enabled = false;
        emit changed();
        return;
    }
    // The key is read before the confirmation, so a bad setting is reported without asking first,
    // and nothing is armed.
    const std::optional<std::uint16_t> key = boot_key_or_say();
    if (!key) return;
    if (!confirmed()) return;
    // The scheduler ticks on behind the box: the link may have gone, or another exchange begun.
    if (exchange_.running() || st_.download_active != DownloadState::idle || refused_to_arm())
        return;
    // The job gets its own copy of the blocks, so loading another file later leaves the armed
    // download unchanged.
    DownloadJob job;
    job.FW_Type = image_->FW_Type;
    job.fw_blocks = image_->fw_blocks;
    job.boot_key = *key;
    exchange_.arm(std::move(job));
    // Both buttons stay disabled until on_ended or port_closed enables them again.
    open_enabled = false;
    download_enabled = false;
    emit changed();
}

void FirmwareDownload::port_closed() {
    // The exchange breaks off a running download first. Download is then offered again only if an
    // image is loaded.
    exchange_.port_closed();
    open_enabled = true;
    download_enabled = image_.has_value();
    emit changed();
}

void FirmwareDownload::on_progress(int value) {
    // 0..100: blocks programmed out of all blocks.
    progress = value;
    emit changed();
}

void FirmwareDownload::on_ended(DownloadEnd how) {
    // After a boot loader's failure the buttons wait for the port to be closed.
    if (how != DownloadEnd::failed) {
        // After a finished or broken-off download, both buttons are enabled again.
        open_enabled = true;
        download_enabled = image_.has_value();
    }
    emit changed();
}

}  // namespace tavro
