/*
 * Turns a firmware file's bytes into a FirmwareImage, or into nothing when any check fails, so
 * callers never see a partly read file. split_lines finds the header and the single data line in
 * either the CR form or the line-feed form. parse_firmware then reads the type from the third
 * blank-separated field in front of "firmware" and up to eight checksum characters from behind it,
 * checks the data's length, digits and block count, and cuts the lower-cased image into
 * CR-terminated blocks. firmware_file_filter only picks the open dialog's filter for the edition.
 */
#include "setup/firmware_file.h"

#include <QList>

#include "platform/gbk_codec.h"

namespace tavro {
namespace {
const QByteArray this_is = "This is ";
const QByteArray firmware_word = "firmware";
const QByteArray lf_form_mark = ".tavro\n";
const QString partner_header = QStringLiteral("This is QRVL Firmware");
constexpr int crc_chars = 8;

// Accepts both letter cases, as parse_firmware lower-cases the image afterwards; an empty array
// passes, so parse_firmware refuses empty data before calling this.
bool is_hex_text(const QByteArray& text) {
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !upper) return false;
    }
    return true;
}

struct Lines {
    QByteArray header;
    std::optional<QByteArray> data;
    bool lf_form = false;
};

// Line 1 up to the first CR; line 2 after CR or CR LF up to the next CR. In the line-feed form the
// header ends at the first LF and the data at the second.
std::optional<Lines> split_lines(const QByteArray& content) {
    Lines l;
    const qsizetype cr = content.indexOf('\r');
    const QByteArray first = cr < 0 ? content : content.left(cr);
    // An LF before the first CR selects the line-feed form, e.g. "This is X
    // firmware_1234ABCD.tavro\nDATA" with no CR at all.
    if (first.contains('\n')) {
        // The three marks may stand anywhere in the text before the first CR, not only in the
        // header.
        if (!first.contains(this_is) || !first.contains(firmware_word) ||
            !first.contains(lf_form_mark))
            return std::nullopt;
        const qsizetype lf = first.indexOf('\n');
        const qsizetype lf2 = first.indexOf('\n', lf + 1);
        l.header = first.left(lf);
        // Without a second LF the data runs to the first CR or, if there is none, to the end of
        // the file.
        l.data = lf2 < 0 ? first.mid(lf + 1) : first.mid(lf + 1, lf2 - lf - 1);
        l.lf_form = true;
        return l;
    }
    l.header = first;
    // Without a CR the data stays empty, so parse_firmware refuses the file.
    if (cr < 0) return l;
    qsizetype start = cr + 1;
    // Skips the LF of a CR LF ending. For "H\r\nDDDD\r\n", cr is 1, start becomes 3, end is 7 and
    // the data is "DDDD".
    if (start < content.size() && content[start] == '\n') ++start;
    if (start >= content.size()) return l;
    const qsizetype end = content.indexOf('\r', start);
    l.data = end < 0 ? content.mid(start) : content.mid(start, end - start);
    return l;
}

// Removes every occurrence of `crc` followed by ".".
QString without_crc(QString text, const QString& crc) {
    // An empty checksum is skipped, since removing "." alone would strip every dot from the label.
    if (!crc.isEmpty()) text.remove(crc + '.');
    return text;
}

}  // namespace

QString firmware_file_filter(bool partner) {
    return partner ? QStringLiteral("servo Files (*.servo)|*.servo")
                   : QStringLiteral("tavro Files (*.tavro)|*.tavro");
}

std::optional<FirmwareImage> parse_firmware(const QByteArray& content, bool partner) {
    if (content.isEmpty()) return std::nullopt;
    const std::optional<Lines> lines = split_lines(content);
    if (!lines || !lines->data) return std::nullopt;
    const QByteArray& header = lines->header;
    const qsizetype at = header.indexOf(firmware_word);
    if (!header.contains(this_is) || at < 0) return std::nullopt;

    // Fields split at every single blank: two blanks in a row give an empty field.
    const QList<QByteArray> fields = header.left(at).split(' ');
    if (fields.size() < 3) return std::nullopt;
    FirmwareImage f;
    f.FW_Type = gbk_decode(fields[2]);
    if (f.FW_Type.isEmpty()) return std::nullopt;  // the boot loader could never accept it
    const QString behind = gbk_decode(header.mid(at + firmware_word.size()));
    // Skips the first character behind "firmware", whatever it is. "_1234ABCD.tavro" gives
    // "1234ABCD", and a shorter remainder gives fewer characters.
    f.CRC_From_File = behind.mid(1, crc_chars);

    const QByteArray& data = *lines->data;
    // 8240 hexadecimal characters make two blocks; 8241, or any character outside 0-9, a-f and
    // A-F, refuses the file.
    if (data.isEmpty() || data.size() % fw_block_chars != 0 || !is_hex_text(data))
        return std::nullopt;
    const qsizetype blocks = data.size() / fw_block_chars;
    if (blocks > fw_max_blocks) return std::nullopt;

    const QString crc_line = QStringLiteral("\r\nCRC:") + f.CRC_From_File;
    // The line-feed form shows the decoded header as it stands, without the "CRC:" line. The
    // partner edition puts its fixed header text in place of everything before "firmware".
    if (lines->lf_form)
        f.label = gbk_decode(header);
    else if (partner)
        f.label = without_crc(partner_header + behind, f.CRC_From_File) + crc_line;
    else
        f.label = without_crc(gbk_decode(header), f.CRC_From_File) + crc_line;

    f.image = data.toLower();
    f.fw_blocks.reserve(static_cast<std::size_t>(blocks));
    for (qsizetype i = 0; i < blocks; ++i)
        f.fw_blocks.push_back(f.image.mid(i * fw_block_chars, fw_block_chars) + '\r');
    return f;
}

}  // namespace tavro
