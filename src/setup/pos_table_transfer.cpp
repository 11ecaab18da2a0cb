/*
 * Runs the position table's bulk Read Table and Write Table. read_table and write_table check the
 * preconditions in may_start, capture the encoder resolution R_ and hand this object to
 * BulkTransfer as its BulkRows. The transfer then calls back address_text and write_value per row,
 * row_answered with each read answer, progress while it runs and ended once. running_ holds the
 * mode in flight from an accepted start until ended, which writes that mode's status string and
 * notifies through changed. refused_item_ keeps the row whose value could not be produced, so a
 * bad_request end can name it.
 */
#include "setup/pos_table_transfer.h"

#include "link/ref_values.h"
#include "link/bulk_transfer.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/pos_table.h"
#include "setup/pos_table_items.h"

namespace tavro {
namespace {
// Status texts stored in read_result or write_result by ended.
const QString status_finished = QStringLiteral("finished");
const QString status_failed = QStringLiteral("failed");
}  // namespace

// Shown by may_start when ref_64100320 is unknown or not above 0.
QString encoder_unknown_text() {
    return lang_text(QString::fromUtf8("编码器数据未初始化，不能确定速度的单位!"),
                     "Encoder data not initialized,can't fix the unit of speed,failed!");
}

// The %1 placeholder takes the item's name from pos_item_name.
QString item_does_not_fit_text(int item) {
    return lang_text(QString::fromUtf8("%1 的数值不能写入驱动器!"),
                     "The value of %1 cannot be written to the drive!")
        .arg(pos_item_name(item));
}

PosTableTransfer::PosTableTransfer(PosTable& table, BulkTransfer& bulk, const RefValues& refs,
                                   PosFlowCdo cdo)
    : table_(table), bulk_(bulk), refs_(refs), cdo_(std::move(cdo)) {}

bool PosTableTransfer::may_start() const {
    // The transfer-list failure is checked first, so a refusal shows exactly one message even when
    // R is also unusable.
    if (cdo_.cdo_load_failed) {
        msg_box(cdo_failed_text(), spaced_notice_title());
        return false;
    }
    // R scales every speed and acceleration; 0 or less would divide by nothing sensible.
    if (!refs_.is_known(RefToken::ref_64100320) || refs_.get(RefToken::ref_64100320) <= 0) {
        msg_box(encoder_unknown_text(), spaced_notice_title());
        return false;
    }
    return true;
}

bool PosTableTransfer::start(BulkMode mode) {
    // running_ and percent_done change only once the bulk activity accepts, so a refused start
    // leaves busy() false.
    if (!bulk_.start(mode, *this)) return false;
    running_ = mode;
    percent_done = 0;
    return true;
}

bool PosTableTransfer::read_table() {
    if (busy() || !may_start()) return false;
    // R_ is taken before the start so every row callback of this transfer scales by the same
    // resolution.
    R_ = refs_.get(RefToken::ref_64100320);
    if (!start(bulk_table_read)) return false;
    // The table is emptied only after the start was accepted, so a refused read keeps the old
    // contents; a read clears both results.
    table_.clear_table();
    read_result.clear();
    write_result.clear();
    notify();
    return true;
}

bool PosTableTransfer::write_table() {
    if (busy() || !may_start()) return false;
    R_ = refs_.get(RefToken::ref_64100320);
    // Every row from 0 to pos_item_count is converted before anything is sent; the first row that
    // gives no value is named and the write never starts. write_value also records that row in
    // refused_item_.
    for (int n = 0; n < pos_item_count; ++n) {
        if (!write_value(n)) {
            msg_box(item_does_not_fit_text(n), spaced_notice_title());
            return false;
        }
    }
    if (!start(bulk_table_write)) return false;
    // Only write_result is cleared, so the last read's status stays shown.
    write_result.clear();
    notify();
    return true;
}

void PosTableTransfer::cell_edited() {
    read_result.clear();
    write_result.clear();
    notify();
}

int PosTableTransfer::end_row() const {
    return pos_item_count;
}

QString PosTableTransfer::address_text(int p) const {
    // A row outside cdo_lines gives an empty string.
    return p >= 0 && p < cdo_.cdo_lines.size() ? cdo_.cdo_lines[p] : QString();
}

std::optional<std::int32_t> PosTableTransfer::write_value(int p) const {
    auto v = pos_item_write_value(table_, p, R_);
    // refused_item_ is mutable so this const callback can record the row for the message in ended.
    if (!v) refused_item_ = p;
    return v;
}

void PosTableTransfer::row_answered(int p, bool ok, const SdoBytes* answer) {
    // Only successful answers during a read are stored; answers during a write are ignored.
    if (!ok || !answer || running_ != bulk_table_read) return;
    pos_item_store(table_, p, *answer, R_);
}

void PosTableTransfer::progress(double percent) {
    // The fraction is truncated, e.g. 47.9 percent shows as 47.
    percent_done = static_cast<int>(percent);
    notify();
}

void PosTableTransfer::ended(BulkEnd how) {
    // The mode is copied before running_ is reset so the status lands on the transfer that just
    // ended. Any end other than finished, bad_request included, is reported as failed.
    const BulkMode mode = running_;
    running_ = bulk_none;
    percent_done = 0;
    QString& status = mode == bulk_table_read ? read_result : write_result;
    status = how == BulkEnd::finished ? status_finished : status_failed;
    // The selected cell is refreshed only after a complete read.
    if (mode == bulk_table_read && how == BulkEnd::finished) table_.refresh_selected();
    notify();
    // The message comes after notify so the window already shows the failed status behind the box.
    if (how == BulkEnd::bad_request && refused_item_ >= 0)
        msg_box(item_does_not_fit_text(refused_item_), spaced_notice_title());
}

}  // namespace tavro
