#include "platform/gbk_codec.h"

#include <iconv.h>

#include <QList>
#include <cerrno>

namespace tavro {
namespace {

// One iconv descriptor per direction and thread, opened at the first conversion and kept: the
// start-up converts every field of every dictionary record, and loading the converter each time
// cost more than the conversions. A descriptor is not shared between threads.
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

}  // namespace

QString gbk_decode(const QByteArray& bytes) {
    static thread_local Converter from_gbk("UTF-8", "GBK");
    return QString::fromUtf8(from_gbk.convert(bytes, 1, QByteArray("\xEF\xBF\xBD")));
}

namespace {
QByteArray encode_gbk(const QString& text, bool* replaced) {
    static thread_local Converter to_gbk("GBK", "UTF-32LE");
    // UTF-32 units are 4 bytes, so an unencodable character is skipped whole.
    QByteArray utf32;
    utf32.reserve(text.size() * 4);
    for (uint c : text.toUcs4()) {
        utf32.append(static_cast<char>(c & 0xFF));
        utf32.append(static_cast<char>((c >> 8) & 0xFF));
        utf32.append(static_cast<char>((c >> 16) & 0xFF));
        utf32.append(static_cast<char>((c >> 24) & 0xFF));
    }
    return to_gbk.convert(utf32, 4, QByteArray("?"), replaced);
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
