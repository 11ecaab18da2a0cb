#pragma once
// The scheduler's bulk activity (bulk_next_request / bulk_take_answer): moves a whole list of
// drive objects, one request per send tick, before every other activity. A window starts a run
// with start(); the run ends after its last row, at the tenth abort of one position-table item,
// or when the link is lost, the port closed or failed; nothing resumes it afterwards.
//
// A run is refused, with a message, while another long activity runs (a bulk transfer, a
// capture, a sweep, a firmware download) or while the port is closed.
//
// Threading: user-interface thread only; next_request and take_answer run inside ticks.
#include <QObject>
#include <QString>
#include <cstdint>

#include "link/activity.h"
#include "link/bulk_rows.h"

namespace tavro {

class CommSettings;
class DriveLink;
class LinkHost;
class LinkScheduler;
struct LinkState;

class BulkTransfer : public QObject, public Activity {
    Q_OBJECT
  public:
    BulkTransfer(DriveLink& link, LinkState& state);

    // Plugs the activity into the scheduler and ends runs on link loss, port failure and close.
    void attach(LinkScheduler& scheduler, CommSettings& form);
    // Asked whether a capture runs.
    void set_host(LinkHost* host) { host_ = host; }

    bool running() const;
    // Why no run can start now, in the current language; empty when one can.
    QString refusal() const;
    // Starts `mode` over `rows` (bulk_warmup 0, bulk_pointer at the first row, abort count 0);
    // on refusal shows the message and gives false.
    bool start(BulkMode mode, BulkRows& rows);
    // Ends a running run with BulkEnd::link_ended.
    void link_ended();

    void next_request() override;                 // bulk_next_request
    Take take_answer(std::int32_t key) override;  // bulk_take_answer

    // Abort answers since the last accepted position-table item.
    std::int16_t bulk_abort_count = 0;

  signals:
    void run_ended(BulkEnd how);

  private:
    void row_unusable(int p);
    void advance(int p);
    void finish(BulkEnd how);
    bool table_mode() const;

    DriveLink& link_;
    LinkState& st_;
    LinkHost* host_ = nullptr;
    BulkRows* rows_ = nullptr;
};

// Message texts of the refusals, titled " Notice" / " 提示".
QString bulk_busy_text();
QString bulk_no_link_text();

}  // namespace tavro
