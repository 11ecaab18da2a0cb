/*
 * Text helpers for names and fixed-length fields. trim_tail encodes the text to GBK, cuts the
 * trailing padding as bytes and decodes the rest, while pad builds a field of an exact width.
 */
#include "platform/text_helpers.h"

#include <cstdint>
#include <cstring>

#include "platform/gbk_codec.h"

namespace tavro {

QString strip_blanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n' && c != QChar(0)) out += c;
    return out;
}

QByteArray trim_tail_bytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    const char* d = bytes.data();
    qsizetype last = bytes.size() - 1;
    // Fields are mostly NUL padding: skip it eight bytes at a time.
    while (last >= 8) {
        std::uint64_t word;
        std::memcpy(&word, d + last - 7, sizeof word);
        if (word != 0) break;
        last -= 8;
    }
    while (last >= 1 && (d[last] == ' ' || d[last] == '\0' || d[last] == '\n')) --last;
    return QByteArray(d, last + 1);
}

QString trim_tail(const QString& text) {
    if (text.isEmpty()) return text;
    return gbk_decode(trim_tail_bytes(gbk_encode(text)));
}

QString pad(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text + QString(width - text.size(), u' ');
}

}  // namespace tavro
