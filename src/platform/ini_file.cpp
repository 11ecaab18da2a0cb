#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tavro {
namespace {

QStringList read_lines(const QString& path, bool* crlf) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray data = f.readAll();
    if (crlf) *crlf = data.contains("\r\n");
    QString text = QString::fromUtf8(data);
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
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

}  // namespace

QString get_private_profile_string(const QString& section, const QString& key,
                                   const QString& fallback, int size, const QString& path) {
    QString result = fallback;
    bool in_section = false;
    for (const QString& line : read_lines(path, nullptr)) {
        QString s = section_of(line);
        if (!s.isNull()) {
            in_section = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (in_section && key_matches(line, key, &v)) {
            result = v;
            break;
        }
    }
    if (size <= 0) return {};
    return result.left(size - 1);
}

bool write_private_profile_string(const QString& section, const QString& key, const QString& value,
                                  const QString& path) {
    bool crlf = false;
    QStringList lines = read_lines(path, &crlf);
    int section_line = -1, insert_at = -1;
    bool in_section = false, done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        QString s = section_of(lines[i]);
        if (!s.isNull()) {
            if (in_section) break;  // end of our section without the key
            in_section = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            if (in_section) section_line = insert_at = i + 1;
            continue;
        }
        if (!in_section) continue;
        if (key_matches(lines[i], key, nullptr)) {
            lines[i] = key + "=" + value;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insert_at = i + 1;
        }
    }
    if (!done) {
        if (section_line < 0) {
            lines.append("[" + section + "]");
            lines.append(key + "=" + value);
        } else {
            lines.insert(insert_at, key + "=" + value);
        }
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QString eol = crlf ? "\r\n" : "\n";
    f.write((lines.join(eol) + eol).toUtf8());
    return f.commit();
}

}  // namespace tavro
