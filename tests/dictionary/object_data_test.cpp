// The project's own object data: it loads, holds every object the program addresses by number
// with the type the program reads it with, exercises every dictionary rule, and its display and
// entry formulas undo each other.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "dictionary/dictionary.h"
#include "dictionary/units.h"
#include "platform/message_sink.h"
#include "platform/text_helpers.h"

namespace tavro {
namespace {

// Fixture that parses the project's source once per suite, writes a database from it into a
// temporary directory and opens that into one Dictionary, which every test then reads.
class ObjectData : public ::testing::Test {
  protected:
    // The steps depend on each other in order: source() must be filled before the write, and
    // open_dat must run while dir still exists, because the directory is removed when this
    // function returns.
    static void SetUpTestSuite() {
        std::string error;
        // A failing ASSERT returns from this function at once, so the later steps are skipped and
        // the dictionary stays as it was.
        ASSERT_TRUE(read_od_source(TAVRO_OD_SOURCE, source(), error)) << error;
        QTemporaryDir dir;
        ASSERT_TRUE(write_od_database(source(), dir.filePath("tavro.dat").toStdString(), error))
            << error;
        // The recording sink is installed through scoped only for the open_dat call below.
        RecordingMessageSink sink;
        ScopedMessageSink scoped(sink);
        ASSERT_TRUE(open_dat(dict(), dir.path()));
    }
    // Function-local static: one vector for the whole suite, built on the first call.
    static std::vector<OdSourceObject>& source() {
        static std::vector<OdSourceObject> s;
        return s;
    }
    // Function-local static: one Dictionary shared by every test, filled by SetUpTestSuite.
    static Dictionary& dict() {
        static Dictionary d;
        return d;
    }
};

TEST_F(ObjectData, LoadsEveryRecord) {
    // The lower bound of 300 makes an empty or cut-off source fail even when the two counts agree.
    EXPECT_EQ(dict().od_count(), static_cast<int>(source().size()));
    EXPECT_GT(source().size(), 300u);
    // The browser lists every record, in the source's order.
    for (std::size_t i = 0; i < source().size(); ++i) {
        // Columns 0 and 1 joined must spell the index as four hex digits and the subindex as two,
        // e.g. index 0x60F6 and subindex 0x13 give "60F613".
        const int r = static_cast<int>(i);
        EXPECT_EQ(dict().browser_text(r, 0) + dict().browser_text(r, 1),
                  QString::asprintf("%04X%02X", unsigned{source()[i].index},
                                    unsigned{source()[i].subindex}))
            << i;
    }
}

TEST_F(ObjectData, HoldsTheObjectsTheProgramAddresses) {
    // Keys are index * 256 + subindex, so 0x651003 is index 0x6510, subindex 0x03; values are the
    // type names as returned by strip_blanks.
    std::map<std::int32_t, const char*> expected = {
        // identity list and references
        {0x260100, "uint16"},
        {0x260200, "uint16"},
        {0x651003, "int16"},
        {0x641003, "uint32"},
        {0x304007, "int16"},
        {0x60F613, "uint16"},
        {0x60F611, "uint16"},
        {0x1F5601, "uint32"},
        // error masks, RS485, homing, store / reboot
        {0x260501, "uint16"},
        {0x260504, "uint16"},
        {0x2FE200, "int16"},
        {0x65100E, "int16"},
        {0x65100C, "int8"},
        {0x609800, "int8"},
        {0x607C00, "int32"},
        {0x609901, "int32"},
        {0x609902, "int32"},
        {0x609A00, "int32"},
        {0x210001, "int16"},
        {0x210002, "int8"},
        {0x210003, "int8"},
        {0x210004, "int8"},
        {0x210005, "int8"},
        {0x2FF001, "uint8"},
        {0x2FF003, "uint8"},
        {0x2FFF00, "uint16"},
        {0x101001, "uint32"},
        // sweep
        {0x304001, "uint8"},
        {0x304002, "int16"},
        {0x304003, "int16"},
        {0x304004, "int16"},
        {0x304005, "uint32"},
        {0x30400A, "uint8"},
        {0x60F901, "uint16"},
        {0x60F902, "uint16"},
        {0x60F910, "int16"},
        // oscilloscope capture and its default channel objects
        {0x230007, "uint8"},
        {0x230008, "uint16"},
        {0x230009, "uint16"},
        {0x23000A, "uint16"},
        {0x23000B, "uint8"},
        {0x23000C, "uint32"},
        {0x23000D, "uint32"},
        {0x23000E, "uint32"},
        {0x607800, "int16"},
        {0x60F60C, "int16"},
        {0x60F916, "int32"},
        {0x606300, "int32"},
        {0x606B00, "int32"},
        {0x60FB08, "int32"},
        {0x60FC00, "int32"},
        // motor list keys, software version
        {0x641001, "uint16"},
        {0x641016, "String"},
        {0x100A00, "String"}};
    // Subindexes 0x01 to 0x06 of index 0x2300, six uint32 objects.
    for (int s = 1; s <= 6; ++s) expected[0x230000 + s] = "uint32";
    // Subindexes 0x01 to 0x15 (21 objects) of index 0x2010, and 0x1D to 0x1F on the next line.
    for (int s = 1; s <= 0x15; ++s) expected[0x201000 + s] = "uint16";
    for (int s : {0x1D, 0x1E, 0x1F}) expected[0x201000 + s] = "uint16";
    // The 208 position-table items: 32-bit, then 16-bit, then 8-bit objects.
    for (int s = 1; s <= 8; ++s) expected[0x240000 + s] = expected[0x240100 + s] = "int32";
    // 8 + 8 + 32 × 2 + 32 × 3 + 32 = 208 keys across indexes 0x2400 to 0x2407.
    for (int s = 1; s <= 32; ++s) {
        expected[0x240200 + s] = expected[0x240300 + s] = "int32";
        expected[0x240400 + s] = expected[0x240500 + s] = expected[0x240600 + s] = "uint16";
        expected[0x240700 + s] = "uint8";
    }
    // 64 fault-history objects, eight per record.
    for (int r = 0; r < 8; ++r)
        for (int f = 1; f <= 8; ++f) expected[(0x2610 + r) * 256 + f] = nullptr;
    // A null type means the object only has to exist, e.g. record 7, item 8 gives key (0x2610 + 7)
    // * 256 + 8 = 0x261708.
    for (const auto& [key, type] : expected) {
        // The check that e.key equals key is what tests that the object is present.
        const OdEntry e = dict().get_od_entry(key);
        char hex[8];
        // Six uppercase hex digits plus the NUL fit in hex[8], e.g. 0x60F613 prints "60F613".
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(key));
        EXPECT_EQ(e.key, key) << hex;
        if (type) {
            EXPECT_EQ(strip_blanks(e.type_name), type) << hex;
        }
    }
    // Present, with no type checked.
    EXPECT_EQ(dict().get_od_entry(0x230010).key, 0x230010);
}

// Scans the source, not the dictionary, for at least one object of each kind; every flag starts
// false and is OR-ed, so a single match sets it.
TEST_F(ObjectData, ExercisesEveryDictionaryRule) {
    std::set<std::int32_t> keys;
    bool duplicate = false, string = false, unknown_type = false, list_with_1 = false,
         list_without_1 = false, read_only = false, read_once = false, h = false, l = false,
         off_modbus = false, on_modbus = false, chinese = false;
    std::set<std::string> tokens;
    for (const OdSourceObject& o : source()) {
        const std::int32_t key = o.index * 256 + o.subindex;
        // insert reports false for a key already in the set, which marks a repeated index and
        // subindex pair.
        duplicate |= !keys.insert(key).second;
        string |= o.type_word == "Visible String";
        unknown_type |= o.type_word == "Domain";
        // A value list starts at the first '|'; the search for '1' runs from there to the end, so
        // any 1 in the list counts.
        const auto bar = o.desc_en.find('|');
        if (bar != std::string::npos) {
            const bool has1 = o.desc_en.find('1', bar) != std::string::npos;
            list_with_1 |= has1;
            list_without_1 |= !has1;
        }
        // read_only is set by an access string without W, read_once by one with neither H nor L.
        read_only |= o.access.find('W') == std::string::npos;
        read_once |= o.access.find_first_of("HL") == std::string::npos;
        h |= o.access.find('H') != std::string::npos;
        l |= o.access.find('L') != std::string::npos;
        (o.modbus.rfind('N', 0) == 0 ? off_modbus : on_modbus) = true;
        // A first byte of 0x80 or more is a non-ASCII lead byte; an empty name_cn yields its
        // terminating NUL, 0.
        chinese |= static_cast<unsigned char>(o.name_cn[0]) >= 0x80;
        for (const char* t : {"[64100320]", "[65100310]", "[30400710]", "[60F61310]", "[60F61110]"})
            if (o.unit_text.find(t) != std::string::npos) tokens.insert(t);
    }
    EXPECT_TRUE(duplicate && string && unknown_type && list_with_1 && list_without_1);
    EXPECT_TRUE(read_only && read_once && h && l && off_modbus && on_modbus && chinese);
    EXPECT_EQ(tokens.size(), 5u);
    // Records whose modbus field starts with N are left out of the Modbus rows.
    EXPECT_LT(dict().modbus_rows().size(), source().size());
}

// Every unit of every object shows a value, and a writable object's units take typed values
// back through an entry line that undoes the display line.
TEST_F(ObjectData, DisplayAndEntryFormulasAgree) {
    // All five references are known and nonzero, so no formula stops on an unknown value or a
    // division by zero.
    RefValues refs;
    refs.store(RefToken::ref_64100320, 10000);
    refs.store(RefToken::ref_65100310, 300);
    refs.store(RefToken::ref_30400710, 420);
    refs.store(RefToken::ref_60F61310, 16000);
    refs.store(RefToken::ref_60F61110, 800);
    const double raw = 1000;
    for (const OdSourceObject& o : source()) {
        const OdEntry e = dict().get_od_entry(o.index * 256 + o.subindex);
        const QString type = strip_blanks(e.type_name);
        // Objects with no type or with a String type are skipped.
        if (type.isEmpty() || type == "String") continue;
        // Unsigned types map to 1, 2 and 4 and signed ones to 11, 12 and 14; any name not ending
        // in 8 or 16 counts as 32-bit, e.g. "int16" gives 12 and "uint32" gives 4.
        const std::uint8_t code = type.startsWith("u") ? (type.endsWith("8")    ? 1
                                                          : type.endsWith("16") ? 2
                                                                                : 4)
                                                       : (type.endsWith("8")    ? 11
                                                          : type.endsWith("16") ? 12
                                                                                : 14);
        char where[40];
        std::snprintf(where, sizeof where, "line %d, %04X:%02X", o.source_line, o.index,
                      o.subindex);
        for (const QString& unit : unit_list(e.unit_text)) {
            const auto shown = raw_to_display(raw, unit, e.unit_text, code, refs);
            ASSERT_TRUE(shown.ok()) << where;
            EXPECT_FALSE(shown.value.isEmpty()) << where << " " << unit.toStdString();
            // These units show the raw number in some format and have no formula to undo, so only
            // their display is checked.
            if (unit == "DEC" || unit == "INC" || unit == "inc" || unit == "HEX" || unit == "ASCII")
                continue;
            // Only writable objects have their entry formula checked.
            if (o.access.find('W') == std::string::npos) continue;
            // The round trip is raw, then real value, then that value printed as typed text, then
            // the raw value again.
            const auto real = raw_to_real(raw, unit, e.unit_text, refs);
            ASSERT_TRUE(real.ok()) << where;
            char typed[32];
            // %.6g keeps six significant digits, so the value read back can be off around the
            // sixth digit; raw * 1e-4 allows 0.1 around 1000.
            std::snprintf(typed, sizeof typed, "%.6g", real.value);
            const auto back = display_to_raw(QString::fromLatin1(typed), unit, e.unit_text, refs);
            ASSERT_TRUE(back.ok()) << where;
            EXPECT_NEAR(back.value, raw, raw * 1e-4) << where << " " << unit.toStdString();
        }
    }
}

}  // namespace
}  // namespace tavro
