/*
 * Checks whether a text is an http or https address, reads the motor list file with a size cap,
 * and maps a wizard list item to its method frame.
 */
#include "info/info_texts.h"

#include <QStringDecoder>
#include <QUrl>

#include "platform/gbk_codec.h"
#include "platform/program_file.h"

namespace tavro {
namespace {

// Far above any motor list; a larger file is not read.
constexpr qint64 max_motor_list_bytes = 4 * 1024 * 1024;

}  // namespace

bool opens_as_web_address(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared lower-cased, so HTTPS addresses pass too; an address without a host,
    // such as http:/path, fails.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString read_motor_list(const QString& sys_folder) {
    const ProgramFile f = read_program_file(sys_folder + "/motorcode.ini", max_motor_list_bytes);
    if (!f.ok()) return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(f.data);
    // A single invalid UTF-8 sequence sends the whole file through the GBK decoder, and the UTF-8
    // result is dropped.
    return utf8.hasError() ? gbk_decode(f.data) : text;
}

int wizard_method_frame(int item) {
    // Example: no selection (-1) and item 4 both give frame 3.
    return item >= 0 && item <= 2 ? item : 3;
}

}  // namespace tavro
