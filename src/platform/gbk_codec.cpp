#include "platform/gbk_codec.h"

#include <iconv.h>

#include <QList>
#include <QStringView>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tavro {
namespace {

// One iconv descriptor per direction and thread, opened at the first conversion and kept: a
// search of the dictionary browser converts the names of every record, and loading the
// converter each time cost more than the conversions. A descriptor is not shared between threads.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts, replacing what cannot be converted; `bad` is written for each skipped unit.
    QByteArray convert(const QByteArray& in, int unit, const QByteArray& bad,
                       bool* replaced = nullptr) {
        if (!ok()) return {};
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // initial state, whatever came before
        QByteArray out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t left = static_cast<size_t>(in.size());
        char buf[1024];
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, static_cast<qsizetype>(dst - buf));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL (truncated sequence at the end): skip one unit and mark it.
                size_t skip = left < static_cast<size_t>(unit) ? left : static_cast<size_t>(unit);
                src += skip;
                left -= skip;
                out.append(bad);
                if (replaced) *replaced = true;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buf;
        size_t room = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &room);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        return out;
    }

  private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// The database's fields are mostly ASCII and padded with NULs or blanks: only the part up to the
// last non-ASCII unit needs the converter, the ASCII rest is the same in GBK and in Unicode.
// In GBK a byte below 0x80 stands for itself except as the trail byte of a pair, so the byte
// after the last one from 0x80 goes with the converted part too.
qsizetype gbk_part_end(const QByteArray& bytes) {
    const char* d = bytes.constData();
    qsizetype i = bytes.size() - 1;
    for (; i >= 7; i -= 8) {
        std::uint64_t word;
        std::memcpy(&word, d + i - 7, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    for (; i >= 0; --i)
        if (static_cast<unsigned char>(d[i]) >= 0x80) return std::min(i + 2, bytes.size());
    return 0;
}

qsizetype unicode_part_end(const QString& text) {
    const QChar* d = text.constData();
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (d[i].unicode() >= 0x80) return i + 1;
    return 0;
}

}  // namespace

QString gbk_decode(const QByteArray& bytes) {
    static thread_local Converter from_gbk("UTF-8", "GBK");
    const qsizetype end = gbk_part_end(bytes);
    if (end == 0) return QLatin1String(bytes.constData(), bytes.size());
    QString text = QString::fromUtf8(from_gbk.convert(end == bytes.size() ? bytes : bytes.left(end),
                                                      1, QByteArray("\xEF\xBF\xBD")));
    if (end < bytes.size()) text += QLatin1String(bytes.constData() + end, bytes.size() - end);
    return text;
}

namespace {
QByteArray encode_gbk(const QString& text, bool* replaced) {
    static thread_local Converter to_gbk("GBK", "UTF-32LE");
    const qsizetype end = unicode_part_end(text);
    if (end == 0) return text.toLatin1();
    // UTF-32 units are 4 bytes, so an unencodable character is skipped whole.
    QByteArray utf32;
    const QList<uint> units = QStringView(text).left(end).toUcs4();
    utf32.reserve(units.size() * 4);
    for (uint c : units) {
        const char le[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                            static_cast<char>((c >> 16) & 0xFF),
                            static_cast<char>((c >> 24) & 0xFF)};
        utf32.append(le, 4);
    }
    QByteArray gbk = to_gbk.convert(utf32, 4, QByteArray("?"), replaced);
    if (end < text.size()) gbk += QStringView(text).mid(end).toLatin1();
    return gbk;
}
}  // namespace

QByteArray gbk_encode(const QString& text) {
    return encode_gbk(text, nullptr);
}

std::optional<QByteArray> gbk_encode_exact(const QString& text) {
    bool replaced = false;
    QByteArray out = encode_gbk(text, &replaced);
    if (replaced) return std::nullopt;
    return out;
}

}  // namespace tavro
