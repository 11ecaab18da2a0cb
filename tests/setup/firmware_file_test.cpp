// The firmware file: what a good file gives (type, checksum, label per edition, blocks) and the
// files that must be refused whole.
#include "setup/firmware_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tavro;

namespace {

// 4120·n hexadecimal characters with upper-case digits, so the lower-casing shows.
QByteArray image_text(int blocks) {
    // Cycles through the sixteen digits until the text holds exactly 4120 characters per block.
    QByteArray t;
    for (int i = 0; t.size() < 4120 * blocks; ++i) t += "0123456789ABCDEF"[i % 16];
    return t;
}

// The type sits between "This is " and " firmware_", and the checksum text follows "firmware_" up
// to the dot.
const QByteArray header = "This is AB12 firmware_0123ABCD.V100";

struct GoodCase {
    const char* name;
    QByteArray content;
    bool partner;
    const char* type;
    const char* crc;
    const char* label;
};

class GoodFiles : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodFiles, GiveTypeChecksumLabelAndBlocks) {
    const GoodCase& c = GetParam();
    // An empty optional means the file was refused.
    const auto f = parse_firmware(c.content, c.partner);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->FW_Type, c.type);
    EXPECT_EQ(f->CRC_From_File, c.crc);
    EXPECT_EQ(f->label, QString::fromUtf8(c.label));
    // 8240 characters: two blocks of 4120 lower-case characters, each followed by CR.
    ASSERT_EQ(f->fw_blocks.size(), 2u);
    // The expected blocks are the lower-cased image cut every 4120 characters, each with '\r'
    // appended, giving 4121 bytes.
    const QByteArray lower = image_text(2).toLower();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f->fw_blocks[i].size(), 4121);
        EXPECT_EQ(f->fw_blocks[i], lower.mid(4120 * i, 4120) + '\r');
    }
}

// In the CR forms, the partner edition's label swaps the type for QRVL Firmware. Anything after
// the image line is ignored, and without a dot the checksum is the whole tail, "12". The LF form
// needs a .tavro name at the end of the header, and its label is that whole line in both editions.
INSTANTIATE_TEST_SUITE_P(
    Firmware, GoodFiles,
    ::testing::Values(
        GoodCase{"standard", header + "\r\n" + image_text(2) + "\r\n", false, "AB12", "0123ABCD",
                 "This is AB12 firmware_V100\r\nCRC:0123ABCD"},
        GoodCase{"partner", header + "\r\n" + image_text(2) + "\r\n", true, "AB12", "0123ABCD",
                 "This is QRVL Firmware_V100\r\nCRC:0123ABCD"},
        GoodCase{"cr_only_and_more_lines", header + "\r" + image_text(2) + "\rignored\r", false,
                 "AB12", "0123ABCD", "This is AB12 firmware_V100\r\nCRC:0123ABCD"},
        GoodCase{"short_checksum_text", "This is AB12 firmware_12\r\n" + image_text(2), false,
                 "AB12", "12", "This is AB12 firmware_12\r\nCRC:12"},
        GoodCase{"line_feed_form", header + " ab12.tavro\n" + image_text(2) + "\nrest\n", false,
                 "AB12", "0123ABCD", "This is AB12 firmware_0123ABCD.V100 ab12.tavro"},
        GoodCase{"line_feed_form_partner", header + " ab12.tavro\n" + image_text(2), true, "AB12",
                 "0123ABCD", "This is AB12 firmware_0123ABCD.V100 ab12.tavro"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray content;
};

class BadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFiles, AreRefused) {
    // Every bad file must be refused in both editions.
    EXPECT_FALSE(parse_firmware(GetParam().content, false).has_value());
    EXPECT_FALSE(parse_firmware(GetParam().content, true).has_value());
}

// The refused files cover the wrong case of "This is" or "firmware", fields out of order, an empty
// type, and data of 4119, 4121 or 2060 characters. They also cover a non-hexadecimal or blank
// character, and an LF header without .tavro at its end.
INSTANTIATE_TEST_SUITE_P(
    Firmware, BadFiles,
    ::testing::Values(
        BadCase{"empty", ""}, BadCase{"header_only", header + "\r\n"},
        BadCase{"header_without_line_end", header},
        BadCase{"upper_case_this_is", "THIS IS AB12 firmware_0123ABCD.V1\r\n" + image_text(1)},
        BadCase{"capital_firmware", "This is AB12 Firmware_0123ABCD.V1\r\n" + image_text(1)},
        BadCase{"fewer_than_three_fields", "AB12firmware_0123ABCD This is\r\n" + image_text(1)},
        BadCase{"empty_type", "This is  firmware_0123ABCD.V1\r\n" + image_text(1)},
        BadCase{"empty_data_line", header + "\r\n\r\n"},
        BadCase{"one_character_short", header + "\r\n" + image_text(1).left(4119)},
        BadCase{"one_character_over", header + "\r\n" + image_text(1) + "0"},
        BadCase{"half_a_block", header + "\r\n" + image_text(1).left(2060)},
        BadCase{"not_hexadecimal", header + "\r\n" + image_text(1).left(4119) + "g"},
        BadCase{"blank_inside", header + "\r\n" + image_text(1).left(4119) + " "},
        BadCase{"line_feed_form_without_tavro_name", header + "\n" + image_text(1) + "\n"},
        BadCase{"line_feed_form_tavro_not_at_line_end",
                header + " x.tavro.bak\n" + image_text(1) + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The sample image and its damaged copies shipped for trying the window by hand.
TEST(FirmwareSamples, TheSampleLoadsAndEveryBadCopyIsRefused) {
    // The samples folder comes from the TAVRO_SAMPLES_DIR macro.
    QFile good(TAVRO_SAMPLES_DIR "/TS200_two_blocks.tavro");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const auto image = parse_firmware(good.readAll(), false);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->FW_Type, "TS200");
    EXPECT_EQ(image->fw_blocks.size(), 2u);
    const QDir bad(TAVRO_SAMPLES_DIR "/bad_firmware");
    const QStringList files = bad.entryList(QDir::Files);
    // Requiring at least five bad copies stops a missing or empty folder from passing with nothing
    // checked.
    EXPECT_GE(files.size(), 5);
    // Every file in bad_firmware must be refused in the standard edition.
    for (const QString& name : files) {
        QFile f(bad.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(parse_firmware(f.readAll(), false).has_value()) << name.toStdString();
    }
}

}  // namespace
