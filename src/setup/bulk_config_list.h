#pragma once
// One list of the configuration backup and restore window without its grid: the write list
// (bulk mode 1: N, Index, Source Value, Check Value, Result, names) or the read list (mode 2:
// N, Index, Driver Value, Result, names). Grid row r (from 1) is rows[r - 1]. The window loads
// the rows from its files, starts a run with start(), and redraws on `changed`.
//
// Write rows marked "Illegal" or "Invalid" and read rows marked "Illegal" are neither sent nor
// changed nor counted; a new run clears the results of the other rows.
// Per row: Result "True" when the drive confirmed the write (0x60) or sent the value (mode 2),
// else "False", the row red and the failure counted; the answer's data bytes, unsigned by the
// row's size, go to Check Value (mode 1) or Driver Value (mode 2). Write rows whose Result reads
// "Illegal" or "Invalid" are neither sent nor changed. At the end the status reads
// "Finished! Fail:" and the count; a run ended by the link reads "Stopped! Fail:" and the count.
#include <QString>
#include <functional>
#include <vector>

#include "link/bulk_rows.h"

namespace tavro {

class BulkTransfer;

struct ConfigRow {
    QString index;  // address text
    QString value;  // Source Value (write list) or Driver Value (read list)
    QString check;  // Check Value (write list only)
    QString result;
    QString name_cn;
    QString name_en;
    bool red = false;
};

class BulkConfigList : public BulkRows {
  public:
    explicit BulkConfigList(BulkMode mode);  // bulk_config_write or bulk_config_read

    // The starters: counters, progress and status emptied, then the run (refused with the bulk
    // activity's message). A list without rows is refused without a message: the window's own
    // "Did not chose any cdi file!" / "Did not chose any cdo file!" covers it.
    bool start(BulkTransfer& bulk);
    bool busy() const { return running_; }

    std::vector<ConfigRow> rows;
    int wrong_num = 0;        // import_wrong_num / export_wrong_num
    double progress_bar = 0;  // left at its last value at the end
    QString status;           // the list's result line
    std::function<void()> changed;

    // The Source Value as sent to an object of `size_code` bytes: a decimal whole number
    // (optionally signed) or "0x"/"0X" and up to eight hex digits, blanks around it allowed;
    // unsigned values from 2^31 up are sent as the negative 32-bit pattern. nullopt for anything
    // else and for a value outside the object's width (-2^(w-1) .. 2^w - 1 for w bits).
    static std::optional<std::int32_t> source_value(const QString& text,
                                                    std::uint8_t size_code = 4);

    int first_row() const override { return 1; }
    int end_row() const override { return static_cast<int>(rows.size()) + 1; }
    QString address_text(int p) const override;
    bool skip_row(int p) const override;
    std::optional<std::int32_t> write_value(int p) const override;
    void row_answered(int p, bool ok, const SdoBytes* answer) override;
    void progress(double percent) override;
    void ended(BulkEnd how) override;

  private:
    void notify() const {
        if (changed) changed();
    }
    bool valid_row(int p) const { return p >= 1 && p <= static_cast<int>(rows.size()); }

    BulkMode mode_;
    bool running_ = false;
};

}  // namespace tavro
