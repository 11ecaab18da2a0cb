#include "setup/bulk_config_list.h"

#include "link/bulk_transfer.h"
#include "platform/number_rules.h"

namespace tavro {
namespace {
constexpr double two_to_31 = 2147483648.0;
constexpr double two_to_32 = 4294967296.0;
}  // namespace

BulkConfigList::BulkConfigList(BulkMode mode) : mode_(mode) {}

bool BulkConfigList::start(BulkTransfer& bulk) {
    if (running_ || rows.empty() || !bulk.start(mode_, *this)) return false;
    running_ = true;
    wrong_num = 0;
    progress_bar = 0;
    status.clear();
    notify();
    return true;
}

std::optional<std::int32_t> BulkConfigList::source_value(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("0x"), QStringLiteral("&H"));
    double v = val(t.toStdString());
    if (v >= two_to_31) v -= two_to_32;
    return to_int32(v);
}

QString BulkConfigList::address_text(int p) const {
    return valid_row(p) ? rows[p - 1].index : QString();
}

bool BulkConfigList::skip_row(int p) const {
    if (mode_ != bulk_config_write || !valid_row(p)) return false;
    const QString& r = rows[p - 1].result;
    return r == u"Illegal" || r == u"Invalid";
}

std::optional<std::int32_t> BulkConfigList::write_value(int p) const {
    if (!valid_row(p)) return std::nullopt;
    return source_value(rows[p - 1].value);
}

void BulkConfigList::row_answered(int p, bool ok, const SdoBytes* answer) {
    if (!valid_row(p)) return;
    ConfigRow& row = rows[p - 1];
    row.result = ok ? QStringLiteral("True") : QStringLiteral("False");
    if (!ok) {
        ++wrong_num;
        row.red = true;
    }
    if (answer) {
        const auto address = parse_address_text(row.index);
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
    running_ = false;
    status = how == BulkEnd::finished
                 ? QStringLiteral("Finished! Fail:") + QString::number(wrong_num)
                 : QStringLiteral("failed");
    notify();
}

}  // namespace tavro
