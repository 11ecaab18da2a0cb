#pragma once
// The capture exchange: the Start/Stop and Reread actions of the Scope window and the scheduler's
// scope activity (scope_next_request / scope_take_answer), which the background cycle runs while
// poll_state is 2. It arms a capture (0x2300:07 := 1), follows the drive's capture state, uploads
// 0x2300:10 by segmented upload with progress, hands the bytes to `on_capture`, stops, and with
// Single unticked arms the next one. While idle in Normal mode it reads the fifteen settings
// 0x2300:01..0F back into ScopeSetup, setting its fields without writing anything.
//
// The drive's refusals end a capture with a message: an abort of 0x2300:07 while the start waits
// for the drive (phase 1), ten aborts of the upload in a row, or an upload whose announced length
// is not bytes_per_sample x sample_count (decoding it would draw other bytes than the channels').
//
// Link loss and port close go through abandon_capture (link_scheduler.h), which calls
// stop_capture_ui here through the link host: nothing is written then.
// UI-free; user-interface thread, inside the scheduler's ticks or a click.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "link/activity.h"
#include "scope/scope_capture_state.h"
#include "scope/scope_setup.h"

namespace tavro {

class DriveLink;
struct LinkState;

inline const QString comm_first_text_en = QStringLiteral("Please Set the Communication first!");
inline const QString comm_first_text_cn = QString::fromUtf8("请先打开通信连接!");
inline const QString capture_too_long_text_en =
    QStringLiteral("A capture holds at most 8192 bytes: fewer samples or channels, please!");
inline const QString capture_too_long_text_cn =
    QString::fromUtf8("一次采集最多8192字节，请减少采集个数或通道!");

inline const QString other_activity_text_en =
    QStringLiteral("Another transfer is running: start the capture when it has ended.");
inline const QString other_activity_text_cn =
    QString::fromUtf8("另一个传输正在进行，请在其结束后再开始采集。");

inline const QString capture_refused_text_en =
    QStringLiteral("The drive refused to start the capture.");
inline const QString capture_refused_text_cn = QString::fromUtf8("驱动器拒绝开始采集!");
inline const QString upload_refused_text_en =
    QStringLiteral("The drive refused the capture upload; the capture has ended.");
inline const QString upload_refused_text_cn =
    QString::fromUtf8("驱动器拒绝上传采集数据，采集已结束!");
// %1 the bytes the drive announces, %2 the bytes the ticked channels need.
inline const QString capture_length_text_en =
    QStringLiteral("The drive sends %1 bytes, the ticked channels need %2: the capture is not "
                   "shown. Please check the channels.");
inline const QString capture_length_text_cn =
    QString::fromUtf8("驱动器发送%1字节，所选通道需要%2字节：采集数据未显示，请检查通道!");

// scope_ods: the settings read in the scope state, 0x2300:01..0F with size code 4.
std::array<std::int32_t, 15> make_scope_ods();

class ScopeAcquisition : public Activity {
  public:
    ScopeAcquisition(DriveLink& link, LinkState& state, ScopeCaptureState& capture,
                     ScopeSetup& setup);

    // Whether the port is closed (the communication settings window's button offers OPEN).
    std::function<bool()> port_closed;
    // Movingdata and DrawPicture after an upload.
    std::function<void()> on_capture;
    // A box the user is typing in is left alone by the read-back.
    std::function<bool(SetupBox)> box_has_focus;
    // Something shown changed (caption, progress, boxes, lists).
    std::function<void()> changed;
    // An upload segment arrived: only the progress changed. Without it, `changed` is called.
    std::function<void()> progressed;

    bool single = true;  // the "Single" box
    // Set when the window is made without the Chinese font: the button always reads English.
    bool english_caption_only = false;

    // The Start/Stop button; Reread starts a capture that only reads the buffer back again.
    void start_or_stop();
    void reread();
    // "Start"/"Sampling" in the current language.
    QString start_caption() const;
    bool capture_running() const { return cap_.scope_state == 1; }
    // Link loss and port close: caption back, running count and scope_state cleared.
    void stop_capture_ui();

    void next_request() override;                 // scope_next_request
    Take take_answer(std::int32_t key) override;  // scope_take_answer

    // Upload answers that were aborts, in a row, that end a capture.
    static constexpr int upload_refusal_limit = 10;

  private:
    void start_stop(bool by_user);
    // Ends the upload without drawing: Stop when the user started the capture, then the message.
    void end_upload(const QString& cn, const QString& en);
    void refuse_start();
    // The 0x41 answer's length against bytes_per_sample x sample_count; on a mismatch the
    // upload ends with a message and false is returned.
    bool accept_announced_length();
    void leave_scope_state();
    Take take_segment();
    void complete_upload();
    void take_state(std::uint8_t command, std::uint8_t s);
    void read_back(int sub, std::uint8_t command);
    void take_mapping(int sub);
    void apply_mappings();
    void take_trigger_control(std::uint8_t b);
    void take_trigger_level();
    void set_box(SetupBox box, QString& field, const QString& text);
    void notify();

    DriveLink& link_;
    LinkState& st_;
    ScopeCaptureState& cap_;
    ScopeSetup& setup_;
    std::array<std::int32_t, 15> scope_ods_;
    int upload_refusals_ = 0;
};

}  // namespace tavro
