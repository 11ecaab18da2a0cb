/*
 * Reads page key files into lists of object keys and, at start-up, into page grid rows. read_keys
 * does the work for every entry point; they differ only in whether the message for an unreadable
 * file says that the program will quit. The file is read whole under max_text_file_bytes and split
 * into lines. Each key line after the first two is decoded as GBK, and its last six characters are
 * read as hexadecimal.
 */
#include "pages/page_key_file.h"

#include <QDir>

#include "dictionary/dictionary.h"
#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "platform/gbk_codec.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"

namespace tavro {

namespace {

// What comes next after the file is told: the start-up ends the program, as it does for the
// database, and says so.
enum class AfterMessage { goes_on, program_quits };

QString not_read_text(const QString& path, const ProgramFile& file, AfterMessage after) {
    const QString shown = QDir::toNativeSeparators(path);
    // A missing file gets the fixed English prefix and the native path, whatever the language and
    // whatever `after` says.
    if (file.status == ProgramFile::Status::missing) return missing_file_text + shown;
    const QString text =
        after == AfterMessage::program_quits
            ? lang_text(QString::fromUtf8("文件 %1 %2，程序即将退出。"),
                        QStringLiteral("The file %1 %2. The program is about to quit."))
            : lang_text(QString::fromUtf8("文件 %1 %2。"), QStringLiteral("The file %1 %2."));
    // Any other failure is worded by why_not_read, with the quit sentence only for program_quits.
    return text.arg(shown, why_not_read(file));
}

std::optional<std::vector<std::int32_t>> read_keys(const QString& path, QString* why,
                                                   AfterMessage after) {
    const ProgramFile file = read_program_file(path, max_text_file_bytes);
    if (!file.ok()) {
        if (why) *why = not_read_text(path, file, after);
        return std::nullopt;
    }
    const QByteArray& data = file.data;

    std::vector<std::int32_t> keys;
    qsizetype pos = 0;
    int line_no = 0;
    // Both "\n" and "\r\n" endings are handled, and a last line without a newline is still read.
    // For example, "h1\r\nh2\r\n6060\r\n\r\n2000" gives one key, from "6060", because the empty
    // fourth line ends the list.
    while (pos < data.size()) {
        qsizetype end = data.indexOf('\n', pos);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        if (end < 0) end = data.size();
        QByteArray line = data.mid(pos, end - pos);
        if (line.endsWith('\r')) line.chop(1);
        pos = next;
        // `pos` has already moved past the line, so skipped header lines are consumed; an empty
        // header line does not end the list.
        if (++line_no <= 2) continue;  // the two header lines
        // The test comes after the '\r' is removed, so a line holding only "\r" counts as empty.
        if (line.isEmpty()) break;     // the list ends at the first empty line
        // Lines past the limit are dropped without any message, and the keys read so far are still
        // returned.
        if (static_cast<int>(keys.size()) >= max_page_keys) break;
        const QString text = gbk_decode(line);
        keys.push_back(read_hex_key(QStringView(text).right(6)));
    }
    return keys;
}

}  // namespace

std::optional<std::vector<std::int32_t>> read_page_keys(const QString& path, QString* why) {
    return read_keys(path, why, AfterMessage::goes_on);
}

// Both failure and an empty key list leave `keys` untouched. Three key lines give a size of 4,
// with keys[3] == 0.
bool load_ini_keys(std::vector<std::int32_t>& keys, const QString& path, QString* why) {
    auto read = read_page_keys(path, why);
    if (!read) return false;
    if (read->empty()) return true;
    keys = std::move(*read);
    keys.push_back(0);
    return true;
}

bool load_page_grid(const QString& path, PageGrid& grid, const Dictionary& dict) {
    QString why;
    const auto keys = read_keys(path, &why, AfterMessage::program_quits);
    if (!keys) {
        msg_box(why, QStringLiteral("Notice"));
        return false;
    }
    // Every key gets a row, whatever get_od_entry returns for it, in the language cur_lang.
    for (std::int32_t key : *keys) append_page_row(grid, dict.get_od_entry(key), key, cur_lang);
    return true;
}

}  // namespace tavro
