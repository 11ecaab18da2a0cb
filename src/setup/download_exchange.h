#pragma once
// The firmware download's boot-loader dialogue, one activity of the link scheduler
// (download_next_request on a send tick, download_take_answer on a receive tick, steps 3 to 9;
// the scheduler runs the preparation steps 0 to 2 itself). It sends short text commands ending in
// CR, collects the drive's text replies per step and waits for each step's word:
//
//   3 "hi"         -> " bootloader"   (not found in 300 ticks: step 4)
//   4 boot key to 0x2FFF:00 -> " bootloader"
//   5 type         -> "right"
//   6 "e"          -> "erased success"
//   7 "w"          -> "switch to block r"
//   8 one block    -> "programme"     (then 7 again, or 9 after the last block; the wait grows
//                                      with the block's time on the wire below 38400 baud)
//   9 "go"         -> must not see "<type> bootloader" for 228 ticks
//
// After "go" the drive must answer an ordinary read again before the download counts as done;
// silence ends it as a failure. Every end, success or failure, gives its message (failures titled
// "Download Notice"), restores the link-loss limit, and clears download_active. A port close
// (port_closed()) or a failed port breaks it off: the drive may be left in its boot loader, so
// the message says the download did not finish and how to start it again, and the progress goes
// back to 0. It never resumes by itself.
//
// Threading: user-interface thread, inside scheduler ticks. Messages are shown from the tick.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "link/link_scheduler.h"

namespace tavro {

class DriveLink;
struct LinkState;

struct DownloadJob {
    QString FW_Type;
    std::vector<QByteArray> fw_blocks;  // each sent as it is (it ends in CR)
    std::uint16_t boot_key = 0;
};

enum class DownloadEnd {
    finished,    // "Download Finished!"
    failed,      // the boot loader's failure: Download waits for the port to be closed
    broken_off,  // the port closed or failed: Download can be pressed at once after connecting
};

// A step's receive-tick counter and the reply text collected so far.
struct StepReply {
    std::int16_t cnt = 0;
    QByteArray text;
};

class DownloadExchange : public QObject, public DownloadActivity {
    Q_OBJECT
  public:
    DownloadExchange(DriveLink& link, LinkState& state, LinkScheduler& scheduler);

    // Arms the download: the scheduler starts it at its next tick. The caller has checked the
    // port, the other activities and the job (at least one block).
    void arm(DownloadJob job);
    bool running() const;
    // The port was closed (and is closed by now): a download under way is broken off.
    void port_closed();

    void download_next_request() override;
    void download_take_answer() override;

    // Receive ticks after "go" in which the drive must answer a read again, and the ticks
    // between repeated reads.
    static constexpr int answer_after_go_limit = 1500;
    static constexpr int answer_after_go_resend = 100;

  signals:
    // The download's progress in percent, 0..100: blocks programmed of all blocks.
    void progress_changed(int value);
    // The download ended, after its message.
    void ended(DownloadEnd how);

  private:
    // Steps 3 and 4 share one reply; index by step.
    static int slot(int step) { return step <= 4 ? 0 : step - 4; }
    StepReply& step_reply() { return replies_[slot(st_step())]; }
    int st_step() const;
    bool collect();  // reads what waits; false when the step's limit was reached (no read)
    void found(int next_step);
    void block_done();
    void after_go();
    void await_answer();
    void succeed();
    void fail(const QString& chinese, const char* english, int period_ms = 0);
    void break_off(const QString& chinese, const char* english);
    void send_text(const QByteArray& text, int period_ms, std::int16_t over_time_cnts);
    void finish_common();
    void on_device_error();

    DriveLink& link_;
    LinkState& st_;
    LinkScheduler& sched_;
    DownloadJob job_;
    std::int16_t fw_block_ptr_ = 0;
    int progress_ = 0;
    std::array<StepReply, 6> replies_{};
    // After "go": waiting for the drive to answer a read again.
    // Receive ticks the block in flight may take: at least 258, more on a slow line.
    std::int16_t block_limit_ = 258;
    bool awaiting_answer_ = false;
    int await_ticks_ = 0;
    QByteArray frames_;
};

}  // namespace tavro
