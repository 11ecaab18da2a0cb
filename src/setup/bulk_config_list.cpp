/*
 * Runs one bulk configuration list through a BulkTransfer, which calls back into the BulkRows
 * overrides here. start() hands the list to the transfer and resets results; the transfer then
 * asks per row for the address, whether to skip it and what value to write. It reports each answer
 * to row_answered, reports progress, and finally calls ended(). Every change calls the changed
 * hook so the window redraws from the public fields.
 */
#include "setup/bulk_config_list.h"

#include "link/bulk_transfer.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
// Used to fold unsigned values of 2^31 and up into the negative 32-bit pattern.
constexpr double two_to_31 = 2147483648.0;
constexpr double two_to_32 = 4294967296.0;
}  // namespace

BulkConfigList::BulkConfigList(BulkMode mode) : mode_(mode) {}

bool BulkConfigList::start(BulkTransfer& bulk) {
    // Empty lists are refused before the transfer is asked, so no message comes from it; a running
    // list is refused so a second start cannot restart the run.
    if (running_ || rows.empty() || !bulk.start(mode_, *this)) return false;
    running_ = true;
    for (int p = 1; p <= static_cast<int>(rows.size()); ++p) {
        // skip_row reads the old result, so it must run before that result is cleared, or Illegal
        // and Invalid rows would lose their mark and be sent.
        if (skip_row(p)) continue;
        ConfigRow& row = rows[p - 1];
        row.result.clear();
        row.red = false;
        (mode_ == bulk_config_write ? row.check : row.value).clear();
    }
    wrong_num = 0;
    progress_bar = 0;
    status.clear();
    notify();
    return true;
}

std::optional<std::int32_t> BulkConfigList::source_value(const QString& text,
                                                         std::uint8_t size_code) {
    const QString t = text.trimmed();
    // Size code 1 is 8 bits, 2 is 16 bits; anything else counts as 32 bits.
    const int bits = size_code == 1 ? 8 : size_code == 2 ? 16 : 32;
    const qint64 max = (qint64{1} << bits) - 1;
    const qint64 min = -(qint64{1} << (bits - 1));
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        const QStringView digits = QStringView(t).mid(2);
        // At most eight hex digits, so "0x" alone or "0x123456789" is refused.
        if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
        for (const QChar c : digits)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
        v = digits.toLongLong(&ok, 16);
    } else {
        // Digits with an optional sign only: no blanks inside, no decimals, no exponent.
        const QStringView digits =
            t.startsWith('-') || t.startsWith('+') ? QStringView(t).mid(1) : QStringView(t);
        // Ten digits bound the decimal value to what fits in qint64.
        if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
        for (const QChar c : digits)
            if (c < u'0' || c > u'9') return std::nullopt;
        // The whole trimmed text is parsed, so its sign is kept.
        v = t.toLongLong(&ok, 10);
    }
    // The range takes signed and unsigned forms: for size 1, "-128" and "255" pass and "256" does
    // not.
    if (!ok || v < min || v > max) return std::nullopt;
    // "0xFFFFFFFF" at size 4 is 4294967295, which becomes -1; "200" at size 1 stays 200.
    if (v >= two_to_31) v -= static_cast<qint64>(two_to_32);
    return static_cast<std::int32_t>(v);
}

QString BulkConfigList::address_text(int p) const {
    // Out-of-range p gives an empty text.
    return valid_row(p) ? rows[p - 1].index : QString();
}

bool BulkConfigList::skip_row(int p) const {
    if (!valid_row(p)) return false;
    const QString& r = rows[p - 1].result;
    return r == u"Illegal" || (mode_ == bulk_config_write && r == u"Invalid");
}

std::optional<std::int32_t> BulkConfigList::write_value(int p) const {
    if (!valid_row(p)) return std::nullopt;
    const auto address = parse_address_text(rows[p - 1].index);
    // An address that does not parse is checked as a 32-bit value.
    return source_value(rows[p - 1].value, address ? address->size_code : std::uint8_t{4});
}

void BulkConfigList::row_answered(int p, bool ok, const SdoBytes* answer) {
    if (!valid_row(p)) return;
    ConfigRow& row = rows[p - 1];
    // Results are the literal texts "True" and "False".
    row.result = ok ? QStringLiteral("True") : QStringLiteral("False");
    if (!ok) {
        ++wrong_num;
        row.red = true;
    }
    if (answer) {
        const auto address = parse_address_text(row.index);
        // Unparsed addresses read the answer as unsigned 32-bit.
        const std::uint8_t type = address ? address->size_code : std::uint8_t{type_u32};
        const QString shown = QString::number(static_cast<qint64>(sdo_value(*answer, type)));
        (mode_ == bulk_config_write ? row.check : row.value) = shown;
    }
    notify();
}

void BulkConfigList::progress(double percent) {
    progress_bar = percent;
    notify();
}

void BulkConfigList::ended(BulkEnd how) {
    // running_ is cleared before notify, so the changed handler already sees busy() false.
    running_ = false;
    // A run ended by the link keeps its count: the rows not reached are left without a result.
    status = (how == BulkEnd::finished ? QStringLiteral("Finished! Fail:")
                                       : QStringLiteral("Stopped! Fail:")) +
             QString::number(wrong_num);
    notify();
}

}  // namespace tavro
