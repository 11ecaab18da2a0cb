/*
 * Loads the object-dictionary database and serves views of it. load_bytes keeps the bytes once and
 * builds od_table_, record views into those bytes followed by one empty record, plus
 * first_record_, which maps each key to its first record. browser_text and modbus_rows decode
 * texts only when first asked for and cache them in mutable members. open_dat chooses the file,
 * checks every record with database_problem before load_bytes runs, and reports any failure in a
 * message box.
 */
#include "dictionary/dictionary.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <iterator>
#include <limits>
#include <string>

#include "platform/gbk_codec.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/number_rules.h"
#include "platform/program_file.h"
#include "platform/program_folder.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {

// Keeps the text before the first NUL character, or all of it when there is none.
QString cut_at_nul(const QString& s) {
    const auto n = s.indexOf(QChar(0));
    return n < 0 ? s : s.left(n);
}

QString trimmed_field(const OdRecordView& r, OdField f) {
    return gbk_decode(trim_tail_bytes(QByteArrayView(r.data() + f.offset, f.width)));
}

// The record's field of each browser column; index and subindex are shown untrimmed.
constexpr OdField browser_fields[] = {
    od_field::index,  od_field::subindex,  od_field::cn_name, od_field::en_name,
    od_field::access, od_field::type_word, od_field::cn_desc, od_field::en_desc,
    od_field::unit_text};
constexpr int browser_columns = static_cast<int>(std::size(browser_fields));
static_assert(browser_columns == browser_cols);

// Maps a database type word to its short name; any other word gives an empty string, and
// get_od_entry then leaves the type name unset.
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

// Takes the description from its first "|" on, padded to the value-list width; without a "|" the
// result is that width of spaces.
QString value_list(const QString& desc) {
    const auto bar = desc.indexOf(u'|');
    if (bar < 0) return QString(od_entry_value_list_width, u' ');
    return pad(desc.mid(bar), od_entry_value_list_width);
}

bool hex_text(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(p[i]))) return false;
    return true;
}

// A type word is text: printable ASCII with at least one letter, then NULs to the field's end.
// Its value is not checked: a word the program does not know only leaves the type name empty.
bool type_word_text(const char* p, int n) {
    // For example "Unsigned16" followed by NULs passes; "16" fails for lack of a letter, and a
    // character after the first NUL fails too.
    int end = 0;
    while (end < n && p[end] != '\0') ++end;
    bool letter = false;
    for (int i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c > 0x7E) return false;
        letter = letter || std::isalpha(c);
    }
    for (int i = end; i < n; ++i)
        if (p[i] != '\0') return false;
    return letter;
}

// What is wrong with a database's bytes, naming the record (counted from 1); empty when nothing.
QString database_problem(const QByteArray& data) {
    if (data.isEmpty()) return QStringLiteral("holds no record");
    const qsizetype whole = data.size() / od_record_size;
    // With a size of two and a half records, whole is 2 and the message names record 3, giving the
    // bytes it has.
    if (data.size() % od_record_size != 0)
        return QStringLiteral("record %1 is cut short (%2 of %3 bytes)")
            .arg(whole + 1)
            .arg(data.size() % od_record_size)
            .arg(od_record_size);
    for (qsizetype i = 0; i < whole; ++i) {
        const char* r = data.constData() + i * od_record_size;
        const auto bad = [&](const char* what) {
            return QStringLiteral("record %1 has no valid %2").arg(i + 1).arg(QLatin1String(what));
        };
        if (!hex_text(r + od_field::index.offset, od_field::index.width))
            return bad("index (4 hexadecimal digits)");
        if (!hex_text(r + od_field::subindex.offset, od_field::subindex.width))
            return bad("subindex (2 hexadecimal digits)");
        if (!type_word_text(r + od_field::type_word.offset, od_field::type_word.width))
            return bad("type word");
    }
    return {};
}

}  // namespace

OdRecordView Dictionary::empty_record() {
    static const char nuls[od_record_size] = {};
    return OdRecordView(nuls);
}

void Dictionary::load_bytes(const QByteArray& data) {
    const qsizetype whole = data.size() / od_record_size;
    // The count is clamped to the signed 16-bit maximum, so records beyond 32767 are ignored.
    const auto count = static_cast<std::int16_t>(whole > std::numeric_limits<std::int16_t>::max()
                                                     ? std::numeric_limits<std::int16_t>::max()
                                                     : whole);
    bytes_ = data;  // shared, not copied: the database runs to tens of megabytes
    od_table_.clear();
    first_record_.clear();
    browser_rows_.clear();
    modbus_rows_.clear();
    modbus_built_ = false;
    od_table_.reserve(static_cast<std::size_t>(count) + 1);
    first_record_.reserve(static_cast<std::size_t>(count));
    std::string key_text;
    for (int i = 0; i < count; ++i) {
        const OdRecordView r(bytes_.constData() + static_cast<qsizetype>(i) * od_record_size);
        od_table_.push_back(r);
        // The key as the lookup reads it: "&H" followed by index and subindex.
        key_text.assign("&H");
        key_text.append(r.data() + od_field::index.offset, od_field::index.width);
        key_text.append(r.data() + od_field::subindex.offset, od_field::subindex.width);
        // emplace keeps the earlier record of a repeated key.
        first_record_.emplace(static_cast<std::int32_t>(val(key_text)),
                              static_cast<std::size_t>(i));
    }
    // The empty record stays last, so od_table always holds od_count + 1 views.
    od_table_.push_back(empty_record());
    od_count_ = count;
}

const QString& Dictionary::browser_text(int i, int col) const {
    static const QString none;
    if (col < 0 || col >= browser_columns) return none;
    // Rows are allocated once, at the first call, and a row's column list only when that row is
    // first asked for. The at() call throws std::out_of_range for a row at or beyond od_count.
    if (browser_rows_.empty()) browser_rows_.resize(static_cast<std::size_t>(od_count_));
    QStringList& row = browser_rows_.at(static_cast<std::size_t>(i));
    if (row.isEmpty()) row.resize(browser_columns);
    QString& text = row[col];
    if (text.isNull()) {
        // A trimmed field keeps at least its first character, so a decoded text is never null.
        const OdRecordView& r = od_table_[static_cast<std::size_t>(i)];
        const OdField f = browser_fields[col];
        // Columns 0 and 1, index and subindex, use the untrimmed field text; the rest are decoded
        // from the trimmed bytes.
        text = col <= 1 ? r.field_text(f) : trimmed_field(r, f);
    }
    return text;
}

const std::vector<QStringList>& Dictionary::modbus_rows() const {
    // Built once; modbus_built_ is set before the loop, so later calls return the cached list.
    if (modbus_built_) return modbus_rows_;
    modbus_built_ = true;
    for (int i = 0; i < od_count_; ++i) {
        const OdRecordView& r = od_table_[static_cast<std::size_t>(i)];
        const QByteArray modbus = r.field(od_field::modbus);
        // Records whose ModBus field starts with "N" are left out of the list.
        if (modbus.at(0) == 'N') continue;
        modbus_rows_.push_back({gbk_decode(modbus), browser_text(i, 0), browser_text(i, 1),
                                browser_text(i, 2), browser_text(i, 3), browser_text(i, 4),
                                browser_text(i, 5)});
    }
    return modbus_rows_;
}

OdEntry Dictionary::get_od_entry(std::int32_t key) const {
    OdEntry e;
    const auto found = first_record_.find(key);
    // An unknown key returns the default OdEntry untouched.
    if (found == first_record_.end()) return e;
    const OdRecordView& r = od_table_[found->second];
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
    // A function-local static, constructed at the first call.
    static Dictionary dict;
    return dict;
}

bool open_dat(Dictionary& dict, const QString& folder) {
    const QDir dir(folder);
    QString path = dir.filePath(partner_database_name);
    // Servo.dat takes precedence whenever it exists; tavro.dat is tried only in its absence.
    if (!QFileInfo::exists(path)) path = dir.filePath(standard_database_name);
    const ProgramFile file = read_program_file(path, max_database_bytes);
    switch (file.status) {
        case ProgramFile::Status::ok: {
            // The whole file is checked before load_bytes, so a bad database leaves the dictionary
            // as it was.
            const QString problem = database_problem(file.data);
            if (!problem.isEmpty()) {
                msg_box(QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem +
                            QStringLiteral(",Program is about to quit"),
                        QStringLiteral("Notice"));
                return false;
            }
            dict.load_bytes(file.data);
            return true;
        }
        case ProgramFile::Status::missing:
            msg_box(database_missing_text, QStringLiteral("Notice"));
            return false;
        case ProgramFile::Status::refused:  // a device, a FIFO, a directory or no database at all
        case ProgramFile::Status::failed:
            // A refused or failed read falls through to the message below, which names the file
            // and gives why_not_read's reason in the current language.
            break;
    }
    msg_box(lang_text(QString::fromUtf8("文件 %1 %2，程序即将退出。"),
                      QStringLiteral("The file %1 %2. The program is about to quit."))
                .arg(QDir::toNativeSeparators(path), why_not_read(file)),
            QStringLiteral("Notice"));
    return false;
}

bool open_dat() {
    return open_dat(od_dictionary(), program_folder());
}

}  // namespace tavro
