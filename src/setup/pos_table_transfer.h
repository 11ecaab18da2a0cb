#pragma once
// Read Table and Write Table of the position table: the 208 items moved by the scheduler's bulk
// activity (modes 3 and 4), scaled by the encoder resolution R ("[64100320]"), with the progress
// bar and the status texts "finished" / "failed" of the window.
//
// A start is refused with a message when the transfer list failed to load, when R is unknown or
// not above 0, when a cell's value does not fit its item (Write Table; checked for all 208 items
// before anything is sent), or when the bulk activity refuses (another long activity runs, the
// port is closed). A read empties the table first; a read that fails keeps what arrived.
//
// Threading: user-interface thread; the BulkRows members run inside scheduler ticks.
#include <QString>
#include <functional>

#include "link/bulk_rows.h"
#include "setup/pos_table_cdo.h"

namespace tavro {

class BulkTransfer;
class PosTable;
struct RefValues;

class PosTableTransfer : public BulkRows {
  public:
    PosTableTransfer(PosTable& table, BulkTransfer& bulk, const RefValues& refs, PosFlowCdo cdo);

    bool read_table();   // Read Table
    bool write_table();  // Write Table
    // A table transfer of this window runs: Read Table and Write Table are disabled meanwhile.
    bool busy() const { return running_ != bulk_none; }
    // An edit that changed a cell: the table no longer matches the last read or write.
    void cell_edited();

    const PosFlowCdo& cdo() const { return cdo_; }

    // Status of the window.
    QString read_result;   // last read: "finished", "failed" or empty
    QString write_result;  // last write, likewise
    int percent_done = 0;
    std::function<void()> changed;

    // BulkRows.
    int first_row() const override { return 0; }
    int end_row() const override;
    QString address_text(int p) const override;
    std::optional<std::int32_t> write_value(int p) const override;
    void row_answered(int p, bool ok, const SdoBytes* answer) override;
    void progress(double percent) override;
    void ended(BulkEnd how) override;

  private:
    bool may_start() const;
    bool start(BulkMode mode);
    void notify() const {
        if (changed) changed();
    }

    PosTable& table_;
    BulkTransfer& bulk_;
    const RefValues& refs_;
    PosFlowCdo cdo_;
    double R_ = 0;
    BulkMode running_ = bulk_none;
    mutable int refused_item_ = -1;
};

// "Encoder data not initialized,can't fix the unit of speed,failed!"
QString encoder_unknown_text();
// Names the item whose cell cannot be written.
QString item_does_not_fit_text(int item);

}  // namespace tavro
