#include "platform/gbk_codec.h"

#include <iconv.h>

#include <QList>
#include <cerrno>

namespace tavro {
namespace {

// Converts with iconv, replacing what cannot be converted; `bad` is written for each skipped unit.
QByteArray convert(const char* to, const char* from, const QByteArray& in, int unit,
                   const QByteArray& bad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.constData());
    size_t left = static_cast<size_t>(in.size());
    char buf[1024];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated sequence at the end): skip one unit and mark it.
            size_t skip = left < static_cast<size_t>(unit) ? left : static_cast<size_t>(unit);
            src += skip;
            left -= skip;
            out.append(bad);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, static_cast<qsizetype>(dst - buf));
    iconv_close(cd);
    return out;
}

}  // namespace

QString gbk_decode(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, 1, QByteArray("\xEF\xBF\xBD")));
}

QByteArray gbk_encode(const QString& text) {
    // UTF-32 units are 4 bytes, so an unencodable character is skipped whole.
    QByteArray utf32;
    for (uint c : text.toUcs4()) {
        utf32.append(static_cast<char>(c & 0xFF));
        utf32.append(static_cast<char>((c >> 8) & 0xFF));
        utf32.append(static_cast<char>((c >> 16) & 0xFF));
        utf32.append(static_cast<char>((c >> 24) & 0xFF));
    }
    return convert("GBK", "UTF-32LE", utf32, 4, QByteArray("?"));
}

}  // namespace tavro
