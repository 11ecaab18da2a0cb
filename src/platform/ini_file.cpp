#include "platform/ini_file.h"

#include <QSet>
#include <vector>

#include "platform/gbk_codec.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"
#include "platform/save_file.h"

namespace tavro {
namespace {

// One line of the file as it stands: its bytes without the line end, and the line end itself
// ("\r\n", "\n", or nothing for a last line without one). Lines the program does not change are
// written back from these bytes, so text in the system's code page and the file's line ends stay.
struct IniLine {
    QByteArray content;
    QByteArray end;
    QString text;  // content decoded from the system's code page (GBK), for matching
};

const QByteArray utf8_mark = QByteArrayLiteral("\xEF\xBB\xBF");

// The file's text as the program reads it. A UTF-8 byte-order mark (Notepad writes one) is read
// past and written back, and says the lines are UTF-8; without it they are in the system's code
// page. UTF-16 and UTF-32 text (marked, or with NUL bytes) is no text of either: such a file is
// neither read nor written.
struct IniText {
    QByteArray mark;
    QByteArray body;
    bool utf8 = false;
    bool foreign = false;
};

IniText ini_text(const QByteArray& data) {
    IniText t;
    if (data.startsWith(utf8_mark)) {
        t.mark = utf8_mark;
        t.body = data.mid(utf8_mark.size());
        t.utf8 = true;
    } else {
        t.body = data;
    }
    t.foreign = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") ||
                t.body.contains('\0');
    return t;
}

QString decode(const QByteArray& bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes) : gbk_decode(bytes);
}
// nullopt when the file's text cannot hold `text`: it is then not written, rather than as "?".
std::optional<QByteArray> encode(const QString& text, bool utf8) {
    if (utf8) return text.toUtf8();
    return gbk_encode_exact(text);
}

// Told once per file, kind of fault and run: every read and write of the settings meets the same
// file, and a language switched back and forth would otherwise say it at every switch.
enum class IniFault { foreign, unreadable, not_saved };

void tell_once(IniFault fault, const QString& path, const QString& text) {
    static QSet<QString> told;
    const QString key = QString::number(static_cast<int>(fault)) + u'|' + path;
    if (told.contains(key)) return;
    told.insert(key);
    msg_box(text, notice_title());
}

QString not_code_page_text() {
    return lang_text(QString::fromUtf8("不是系统代码页的文本"),
                     QStringLiteral("is not text in the system's code page"));
}

void tell_foreign_once(const QString& path) {
    tell_once(
        IniFault::foreign, path,
        lang_text(QString::fromUtf8("设置文件 %1 不是系统代码页的文本（可能保存成了 Unicode），"
                                    "程序不读取其中的设置，也不修改它。"),
                  QStringLiteral("The settings file %1 is not text in the system's code page "
                                 "(it may have been saved as Unicode). The program does not "
                                 "read its settings and does not change it."))
            .arg(path));
}

// A FIFO, a device, a directory, a huge file or one that cannot be read.
void tell_unreadable_once(const QString& path, const ProgramFile& file) {
    tell_once(IniFault::unreadable, path,
              lang_text(QString::fromUtf8("设置文件 %1 %2，程序不读取其中的设置，也不修改它。"),
                        QStringLiteral("The settings file %1 %2. The program does not read its "
                                       "settings and does not change it."))
                  .arg(path, why_not_read(file)));
}

void tell_not_saved_once(const QString& path, const SaveResult& saved) {
    tell_once(IniFault::not_saved, path,
              lang_text(QString::fromUtf8("设置文件 %1 无法保存（%2），文件保持原样。"),
                        QStringLiteral("The settings file %1 could not be saved (%2); it was left "
                                       "as it was."))
                  .arg(path, why_not_saved(saved)));
}

// Whether the file may be read and written: a missing one may (it is started afresh), one that
// is there but no sane settings file may not, and the user is told.
bool usable(const QString& path, const ProgramFile& file) {
    if (file.status == ProgramFile::Status::ok || file.status == ProgramFile::Status::missing)
        return true;
    tell_unreadable_once(path, file);
    return false;
}

std::vector<IniLine> split_lines(const QByteArray& data, bool utf8) {
    std::vector<IniLine> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype nl = data.indexOf('\n', pos);
        IniLine line;
        if (nl < 0) {
            line.content = data.mid(pos);
            pos = data.size();
        } else {
            line.content = data.mid(pos, nl - pos);
            line.end = "\n";
            if (line.content.endsWith('\r')) {
                line.content.chop(1);
                line.end = "\r\n";
            }
            pos = nl + 1;
        }
        line.text = decode(line.content, utf8);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Section name of a "[name]" line, or a null string when the line is no section header.
QString section_of(const QString& line) {
    QString t = line.trimmed();
    if (t.startsWith('[')) {
        int close = t.indexOf(']');
        if (close > 0) return t.mid(1, close - 1).trimmed();
    }
    return {};
}

bool key_matches(const QString& line, const QString& key, QString* value) {
    int eq = line.indexOf('=');
    if (eq < 0) return false;
    if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0) return false;
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // A value in matching quotes loses them, as the Windows reader does.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool same_section(const QString& a, const QString& b) {
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString get_private_profile_string(const QString& section, const QString& key,
                                   const QString& fallback, int size, const QString& path) {
    if (size <= 0) return {};
    QString result = fallback;
    // A file that cannot be read, or is no sane settings file, gives the defaults.
    const ProgramFile file = read_program_file(path, max_text_file_bytes);
    if (!usable(path, file)) return fallback.left(size - 1);
    const IniText text = ini_text(file.data);
    if (text.foreign) {
        tell_foreign_once(path);
        return fallback.left(size - 1);
    }
    bool in_section = false;
    for (const IniLine& line : split_lines(text.body, text.utf8)) {
        QString s = section_of(line.text);
        if (!s.isNull()) {
            in_section = same_section(s, section);
            continue;
        }
        QString v;
        if (in_section && key_matches(line.text, key, &v)) {
            result = v;
            break;
        }
    }
    return result.left(size - 1);
}

bool write_private_profile_string(const QString& section, const QString& key, const QString& value,
                                  const QString& path, QString* why) {
    const ProgramFile file = read_program_file(path, max_text_file_bytes);
    // Only a missing file is started afresh; one that exists but cannot be read is left alone
    // rather than replaced by a file holding this one key.
    if (why && !file.ok() && file.status != ProgramFile::Status::missing) {
        *why = why_not_read(file);
        return false;
    }
    if (!usable(path, file)) return false;
    const IniText text = ini_text(file.data);
    if (text.foreign) {
        if (why)
            *why = not_code_page_text();
        else
            tell_foreign_once(path);
        return false;
    }
    std::vector<IniLine> lines = split_lines(text.body, text.utf8);
    // New lines end as the file's lines do; a new file gets the Windows line end.
    QByteArray eol = "\r\n";
    for (const IniLine& l : lines)
        if (!l.end.isEmpty()) {
            eol = l.end;
            break;
        }
    const std::optional<QByteArray> new_line = encode(key + "=" + value, text.utf8);
    const std::optional<QByteArray> new_section = encode("[" + section + "]", text.utf8);
    if (!new_line || !new_section) {
        if (why)
            *why = lang_text(QString::fromUtf8("其编码无法容纳 %1"),
                             QStringLiteral("its encoding cannot hold %1"))
                       .arg(value);
        return false;
    }

    std::ptrdiff_t section_line = -1, insert_at = -1;
    bool in_section = false, done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        const QString s = section_of(lines[i].text);
        if (!s.isNull()) {
            if (in_section) break;  // end of our section without the key
            in_section = same_section(s, section);
            if (in_section) section_line = insert_at = static_cast<std::ptrdiff_t>(i) + 1;
            continue;
        }
        if (!in_section) continue;
        if (key_matches(lines[i].text, key, nullptr)) {
            lines[i].content = *new_line;
            done = true;
        } else if (!lines[i].text.trimmed().isEmpty()) {
            insert_at = static_cast<std::ptrdiff_t>(i) + 1;
        }
    }
    if (!done) {
        std::vector<IniLine> added;
        if (section_line < 0) {
            added.push_back({*new_section, eol, {}});
            insert_at = static_cast<std::ptrdiff_t>(lines.size());
        }
        added.push_back({*new_line, eol, {}});
        // A line that had no end gets one now that another follows it.
        if (insert_at > 0 && lines[static_cast<std::size_t>(insert_at) - 1].end.isEmpty())
            lines[static_cast<std::size_t>(insert_at) - 1].end = eol;
        lines.insert(lines.begin() + insert_at, added.begin(), added.end());
    }

    QByteArray out = text.mark;
    out.reserve(file.data.size() + new_line->size() + 16);
    for (const IniLine& l : lines) out += l.content + l.end;
    if (file.ok() && out == file.data) return true;  // nothing to change
    const SaveResult saved = save_file(path, out);
    if (!saved) {
        if (why)
            *why = why_not_saved(saved);
        else
            tell_not_saved_once(path, saved);
    }
    return saved.ok;
}

}  // namespace tavro
