#pragma once
// What a bulk transfer carries: a list of rows (the configuration lists of the backup and restore
// window, from row 1) or items (the 208 items of the position table, from item 0), each named by
// an address text, and where each row's answer and the run's progress and end go. The window's
// model implements it; BulkTransfer calls it inside the scheduler's ticks, on the user-interface
// thread. The list must outlive the run it was started with.
#include <QString>
#include <cstdint>
#include <optional>

#include "link/link_state.h"
#include "link/sdo_frame.h"

namespace tavro {

// How a run ended.
enum class BulkEnd {
    finished,     // the last row or item was answered (or skipped)
    aborted,      // ten abort answers for one item of the position table
    link_ended,   // link loss, port close or a failed port: never resumed by itself
    bad_request,  // an item of the position table could not be requested (address or value)
};

// An address text: index (4 hex digits), subindex (2) and bit length "08", "10" or "20".
struct BulkAddress {
    std::int32_t key = 0;        // index << 8 | subindex: answers are matched by it
    std::uint8_t size_code = 0;  // 1, 2 or 4 bytes
    std::int32_t object_address() const { return tavro::object_address(key, size_code); }
};
// Blanks are not removed here; nullopt for anything but eight hex digits with a known length.
std::optional<BulkAddress> parse_address_text(const QString& text);

class BulkRows {
  public:
    virtual ~BulkRows() = default;

    virtual int first_row() const = 0;  // where bulk_pointer starts
    virtual int end_row() const = 0;    // the run ends when bulk_pointer reaches it ("Rows")
    virtual QString address_text(int p) const = 0;
    // Rows marked so at load (write list: "Illegal", "Invalid"; read list: "Illegal") are
    // neither sent nor changed.
    virtual bool skip_row(int /*p*/) const { return false; }
    // The value of a write, read from the cells when the request is built; nullopt when it cannot
    // be sent as a signed 32-bit value.
    virtual std::optional<std::int32_t> write_value(int /*p*/) const { return std::nullopt; }
    // An answer that belongs to row p. Configuration lists: every such answer, `ok` telling
    // whether it is the one asked for; `answer` is null when the row could not be requested at
    // all. Position table: accepted answers only (`ok` true).
    virtual void row_answered(int p, bool ok, const SdoBytes* answer) = 0;
    // bulk_pointer × 100 / end_row() after every row taken.
    virtual void progress(double percent) = 0;
    virtual void ended(BulkEnd how) = 0;
};

}  // namespace tavro
