#include "platform/text_helpers.h"

#include "platform/gbk_codec.h"

namespace tavro {

QString strip_blanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n' && c != QChar(0)) out += c;
    return out;
}

QByteArray trim_tail_bytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) return bytes;
    qsizetype last = 0;
    for (qsizetype i = bytes.size() - 1; i >= 1; --i) {
        const char c = bytes[i];
        if (c != ' ' && c != '\0' && c != '\n') {
            last = i;
            break;
        }
    }
    return bytes.left(last + 1);
}

QString trim_tail(const QString& text) {
    if (text.isEmpty()) return text;
    return gbk_decode(trim_tail_bytes(gbk_encode(text)));
}

QString pad(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text + QString(width - text.size(), u' ');
}

}  // namespace tavro
