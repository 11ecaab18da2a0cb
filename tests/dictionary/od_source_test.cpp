/*
 * Tests the reader of the text object source. It checks records in file order with every key, LF
 * and CRLF line ends, quoted values and escapes, the GBK width limit of name_cn, a table of
 * malformed sources and a missing file. Each test writes its text through write() into a temporary
 * directory owned by that test, then calls read_od_source. Every refusal must leave the output
 * vector empty and put the offending line's number in the error.
 */
#include "dictionary/od_source.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace tavro {
namespace {

class OdSource : public ::testing::Test {
  protected:
    // Binary mode writes "\r\n" as given; every call overwrites the same objects.od.
    std::string write(const std::string& text) {
        const std::string path = dir.filePath("objects.od").toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(OdSource, ReadsRecordsInFileOrderWithEveryKind) {
    const std::string path = write(
        "# comment\n"
        "\n"
        "[6060:00]\n"
        "type = Integer8\n"
        "access = RWH\n"
        "default = -4\n"
        "name_cn = 工作模式\n"
        "name_en = Modes of Operation\n"
        "desc_en = Selects the mode.\n"
        "list_en = |1:Profile position|3:Profile velocity\n"
        "list_cn = |1:位置|3:速度\n"
        "unit = [DEC]N*1\n"
        "unit = [HEX]N*1\n"
        "modbus = 0100\n"
        "[1008:00]\r\n"
        "type = Visible String\r\n"
        "access = R\r\n"
        "default = \"  Drive \\\"X\\\"  \"\r\n"
        "name_cn = 名称\r\n"
        "name_en = Name\r\n"
        "desc_en = line one\\nline two \\\\ done\r\n"
        "modbus = N\r\n"
        "[6060:00]\n"
        "type = Integer8\naccess = R\nname_cn = 甲\nname_en = Second\nmodbus = N\n");
    std::vector<OdSourceObject> out;
    std::string error;
    ASSERT_TRUE(read_od_source(path, out, error)) << error;
    ASSERT_EQ(out.size(), 3u);
    const OdSourceObject& m = out[0];
    EXPECT_EQ(m.index, 0x6060);
    EXPECT_EQ(m.subindex, 0);
    EXPECT_EQ(m.type_word, "Integer8");
    EXPECT_EQ(m.access, "RWH");
    EXPECT_EQ(m.default_value, "-4");
    EXPECT_EQ(m.name_cn, "工作模式");
    // list_en is appended to desc_en, list_cn becomes desc_cn as it stands, and the two unit lines
    // are joined with '\n'.
    EXPECT_EQ(m.desc_en, "Selects the mode.|1:Profile position|3:Profile velocity");
    EXPECT_EQ(m.desc_cn, "|1:位置|3:速度");
    EXPECT_EQ(m.unit_text, "[DEC]N*1\n[HEX]N*1");
    EXPECT_EQ(m.modbus, "0100");
    EXPECT_EQ(m.source_line, 3);
    EXPECT_EQ(out[1].default_value, "  Drive \"X\"  ");
    EXPECT_EQ(out[1].desc_en, "line one\nline two \\ done");
    EXPECT_EQ(out[1].source_line, 15);
    EXPECT_EQ(out[2].name_en, "Second");  // a repeated key is kept, in order
}

TEST_F(OdSource, ChineseNameFitsByItsGbkWidth) {
    std::string cn32, cn33;
    for (int i = 0; i < 32; ++i) cn32 += "中";
    cn33 = cn32 + "中";
    const std::string head = "[2000:01]\ntype = Unsigned8\naccess = R\nname_en = x\nmodbus = N\n";
    std::vector<OdSourceObject> out;
    std::string error;
    EXPECT_TRUE(read_od_source(write(head + "name_cn = " + cn32 + "\n"), out, error)) << error;
    EXPECT_FALSE(read_od_source(write(head + "name_cn = " + cn33 + "\n"), out, error));
    EXPECT_NE(error.find(":1: name_cn takes 66 bytes, the field holds 64"), std::string::npos)
        << error;
    // The first call filled out, so an empty out here shows a refusal empties it.
    EXPECT_TRUE(out.empty());
}

// One malformed source; name becomes the instantiated test's suffix.
struct BadCase {
    const char* name;
    std::string text;
    const char* message;  // expected part of the error, naming the line
};

// Makes gtest print just the case name for a failing parameter.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class OdSourceBad : public OdSource, public ::testing::WithParamInterface<BadCase> {};

const std::string good = "type = Unsigned8\naccess = RW\nname_cn = a\nname_en = b\nmodbus = N\n";

TEST_P(OdSourceBad, IsRefusedNamingTheLine) {
    std::vector<OdSourceObject> out;
    std::string error;
    EXPECT_FALSE(read_od_source(write(GetParam().text), out, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, OdSourceBad,
    ::testing::Values(
        BadCase{"missing_key",
                "[2000:01]\ntype = Unsigned8\naccess = R\nname_cn = a\nname_en = b\n",
                ":1: record lacks \"modbus\""},
        BadCase{"unknown_key", "[2000:01]\n" + good + "colour = red\n", ":7: unknown key"},
        BadCase{"bad_header", "[2000:1]\n" + good, ":1: record header"},
        BadCase{"field_outside", "type = Unsigned8\n", ":1: field outside a record"},
        BadCase{"no_equals", "[2000:01]\njust text\n", ":2: expected"},
        BadCase{"repeated_key", "[2000:01]\n" + good + "name_en = c\n",
                ":7: \"name_en\" given twice"},
        BadCase{"access_letter",
                "[2000:01]\ntype = Unsigned8\naccess = RX\nname_cn = a\n"
                "name_en = b\nmodbus = N\n",
                ":1: access letters"},
        BadCase{"list_without_bar", "[2000:01]\n" + good + "list_en = 1:On\n",
                ":7: a value list starts"},
        BadCase{"modbus_too_long",
                "[2000:01]\ntype = Unsigned8\naccess = R\nname_cn = a\n"
                "name_en = b\nmodbus = 12345\n",
                ":1: modbus takes 5 bytes, the field holds 4"},
        BadCase{"unit_too_long",
                "[2000:01]\n" + good + "unit = " + std::string(150, 'x') +
                    "\nunit = " + std::string(50, 'y') + "\n",
                ":1: unit takes 201 bytes, the field holds 200"},
        BadCase{"bad_escape", "[2000:01]\n" + good + "desc_en = a\\qb\n", ":7: bad escape"},
        BadCase{"not_utf8", "[2000:01]\n" + good + "desc_en = \xC3\x28\n", ":7: not UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent path is refused with an error that says it cannot be opened.
TEST_F(OdSource, MissingFileIsAnError) {
    std::vector<OdSourceObject> out;
    std::string error;
    EXPECT_FALSE(read_od_source(dir.filePath("none.od").toStdString(), out, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace tavro
