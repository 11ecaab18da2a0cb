#pragma once
// The firmware file: a header line ("This is <type> firmware_<checksum>.<rest>") and one line of
// hexadecimal image text, cut into blocks of 4120 characters for the boot loader. A file is read
// and checked whole; any fault refuses it and nothing of it is used.
//
// Forms: lines end at CR or CR LF (the ordinary form); a file whose first line, read up to the
// first CR, holds an LF is taken in the line-feed form and must then name a ".tavro" file at the
// end of a line. Both forms give the type and checksum alike.
//
// Refused: no header or no data line; a header without "This is " and "firmware" (exact case),
// with fewer than three blank-separated fields in front of "firmware", or with an empty type (the
// third field); an image whose length is not a positive multiple of 4120 characters, that holds
// anything but hexadecimal digits, or that has more blocks than the download can count.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavro {

inline constexpr int fw_block_chars = 4120;
inline constexpr int fw_max_blocks = 32767;

struct FirmwareImage {
    QString FW_Type;        // the product type word the boot loader checks
    QString CRC_From_File;  // up to 8 characters after the separator behind "firmware"
    QString label;          // the image's header, shown above the download
    // Each block: 4120 lower-case hexadecimal characters followed by CR.
    std::vector<QByteArray> fw_blocks;
    QByteArray image;  // the whole image text, lower case, without CRs
};

// Parses a file's bytes. `partner`: the partner edition's header label.
std::optional<FirmwareImage> parse_firmware(const QByteArray& content, bool partner);

// The open dialog's filter by edition ("Name (*.ext)|*.ext").
QString firmware_file_filter(bool partner);

}  // namespace tavro
