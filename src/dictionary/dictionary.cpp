#include "dictionary/dictionary.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

#include "platform/gbk_codec.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {

QString cut_at_nul(const QString& s) {
    const auto n = s.indexOf(QChar(0));
    return n < 0 ? s : s.left(n);
}

QString trimmed_field(const OdRecord& r, OdField f) {
    return gbk_decode(trim_tail_bytes(r.field(f)));
}

QString short_type_name(const QString& word) {
    static const struct {
        const char* word;
        const char* name;
    } table[] = {{"Unsigned8", "uint8"},      {"Integer8", "int8"},     {"Unsigned16", "uint16"},
                 {"Integer16", "int16"},      {"Unsigned32", "uint32"}, {"Integer32", "int32"},
                 {"Visible String", "String"}};
    for (const auto& t : table)
        if (word == QLatin1String(t.word)) return QString::fromLatin1(t.name);
    return {};
}

QString value_list(const QString& desc) {
    const auto bar = desc.indexOf(u'|');
    if (bar < 0) return QString(od_entry_value_list_width, u' ');
    return pad(desc.mid(bar), od_entry_value_list_width);
}

}  // namespace

void Dictionary::load_bytes(const QByteArray& data) {
    const qsizetype whole = data.size() / od_record_size;
    const auto count = static_cast<std::int16_t>(whole > std::numeric_limits<std::int16_t>::max()
                                                     ? std::numeric_limits<std::int16_t>::max()
                                                     : whole);
    od_table_.clear();
    first_record_.clear();
    browser_rows_.clear();
    modbus_rows_.clear();
    od_table_.reserve(static_cast<std::size_t>(count) + 1);
    first_record_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        od_table_.push_back(
            OdRecord::from_bytes(data.constData() + static_cast<qsizetype>(i) * od_record_size));
        const OdRecord& r = od_table_.back();  // reserved: stays put while the table grows
        // The key as the lookup reads it: "&H" followed by index and subindex.
        const QByteArray key_text = "&H" + r.field(od_field::index) + r.field(od_field::subindex);
        // emplace keeps the earlier record of a repeated key.
        first_record_.emplace(static_cast<std::int32_t>(val(key_text.toStdString())),
                              static_cast<std::size_t>(i));

        const QString index = r.field_text(od_field::index);
        const QString sub = r.field_text(od_field::subindex);
        const QString cn = trimmed_field(r, od_field::cn_name);
        const QString en = trimmed_field(r, od_field::en_name);
        const QString access = trimmed_field(r, od_field::access);
        const QString type = trimmed_field(r, od_field::type_word);
        browser_rows_.push_back(
            {index, sub, cn, en, access, type, trimmed_field(r, od_field::cn_desc),
             trimmed_field(r, od_field::en_desc), trimmed_field(r, od_field::unit_text)});
        const QByteArray modbus = r.field(od_field::modbus);
        if (modbus.at(0) != 'N')
            modbus_rows_.push_back({gbk_decode(modbus), index, sub, cn, en, access, type});
    }
    od_table_.push_back(OdRecord());
    od_count_ = count;
}

OdEntry Dictionary::get_od_entry(std::int32_t key) const {
    OdEntry e;
    const auto found = first_record_.find(key);
    if (found == first_record_.end()) return e;
    const OdRecord& r = od_table_[found->second];
    e.key = key;
    e.cn_name = pad(cut_at_nul(r.field_text(od_field::cn_name)), od_entry_name_width);
    e.en_name = pad(cut_at_nul(r.field_text(od_field::en_name)), od_entry_name_width);
    e.access = pad(cut_at_nul(r.field_text(od_field::access)), od_entry_access_width);
    e.unit_text = pad(cut_at_nul(r.field_text(od_field::unit_text)), od_entry_unit_text_width);
    const QString type = short_type_name(cut_at_nul(r.field_text(od_field::type_word)));
    if (!type.isEmpty()) e.type_name = pad(type, od_entry_type_width);
    e.en_value_list = value_list(r.field_text(od_field::en_desc));
    e.cn_value_list = value_list(r.field_text(od_field::cn_desc));
    return e;
}

Dictionary& od_dictionary() {
    static Dictionary dict;
    return dict;
}

bool open_dat(Dictionary& dict, const QString& folder) {
    const QDir dir(folder);
    QString path = dir.filePath(partner_database_name);
    if (!QFileInfo::exists(path)) path = dir.filePath(standard_database_name);
    const ProgramFile file = read_program_file(path, max_database_bytes);
    switch (file.status) {
        case ProgramFile::Status::ok:
            dict.load_bytes(file.data);
            return true;
        case ProgramFile::Status::missing:
        case ProgramFile::Status::refused:  // a device, a FIFO or no database at all
            msg_box(database_missing_text, QStringLiteral("Notice"));
            return false;
        case ProgramFile::Status::failed:
            break;
    }
    msg_box(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(path) +
                QStringLiteral(",Program is about to quit"),
            QStringLiteral("Notice"));
    return false;
}

bool open_dat() {
    return open_dat(od_dictionary(), program_folder());
}

}  // namespace tavro
