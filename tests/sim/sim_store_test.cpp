// Seeding the drive's objects from the object source, odd records included.
#include <gtest/gtest.h>

#include "sim/object_store.h"
#include "sim_fixture.h"

namespace tavro::sim::testing {
namespace {

// One source record and what seeding must make of it; value and text are empty where the object
// has none.
struct SeedCase {
    const char* name;
    OdSourceObject source;
    int size;
    bool readable, writable;
    std::optional<std::int64_t> value;
    std::optional<std::string> text;
    bool noted;  // an odd record gets a note
};
void PrintTo(const SeedCase& c, std::ostream* os) {
    *os << c.name;
}

class Seeding : public ::testing::TestWithParam<SeedCase> {};

// Seeds one record alone and finds it by its key, index shifted left by 8 with the subindex in the
// low byte: 0x2000:01 gives 0x200001.
TEST_P(Seeding, GivesTheObjectTheDriveServes) {
    const SeedCase& c = GetParam();
    ObjectStore store;
    std::vector<std::string> notes;
    store.seed({c.source}, &notes);
    const std::int32_t key = (std::int32_t{c.source.index} << 8) | c.source.subindex;
    const SimObject* o = store.find(key);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->size, c.size);
    EXPECT_EQ(o->readable, c.readable);
    EXPECT_EQ(o->writable, c.writable);
    EXPECT_EQ(store.value(key), c.value);
    EXPECT_EQ(store.text(key), c.text);
    // An odd record gets exactly one note, and the note names the record's source line, 42 in
    // every case.
    EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
    if (c.noted && !notes.empty()) {
        EXPECT_NE(notes[0].find("line 42"), std::string::npos);
    }
}

// Unknown or padded type words fall back to four bytes with a note; a blank default gives 0 with
// no note, "abc" gives 0 with a note, and 0x1FF for one byte is held as 0xFF with a note; text has
// size 0 and no number.
INSTANTIATE_TEST_SUITE_P(
    Sim, Seeding,
    ::testing::Values(
        SeedCase{"u8", od(0x2000, 1, "Unsigned8", "RW", "200", 42), 1, true, true, 200, {}, false},
        SeedCase{"i8", od(0x2000, 1, "Integer8", "R", "-3", 42), 1, true, false, -3, {}, false},
        SeedCase{"u16_hex",
                 od(0x2000, 1, "Unsigned16", "RWH", "0xBEEF", 42),
                 2,
                 true,
                 true,
                 0xBEEF,
                 {},
                 false},
        SeedCase{"i16",
                 od(0x2000, 1, "Integer16", "RL", "-32768", 42),
                 2,
                 true,
                 false,
                 -32768,
                 {},
                 false},
        SeedCase{"u32",
                 od(0x2000, 1, "Unsigned32", "W", "4294967295", 42),
                 4,
                 false,
                 true,
                 4294967295,
                 {},
                 false},
        SeedCase{"i32",
                 od(0x2000, 1, "Integer32", "", "-2147483648", 42),
                 4,
                 false,
                 false,
                 -2147483648LL,
                 {},
                 false},
        SeedCase{"text",
                 od(0x1008, 0, "Visible String", "R", "Drive 1", 42),
                 0,
                 true,
                 false,
                 {},
                 "Drive 1",
                 false},
        SeedCase{
            "no_default", od(0x2000, 1, "Unsigned8", "RW", " ", 42), 1, true, true, 0, {}, false},
        // Access letters are taken as written: a lower-case w does not make an object writable.
        SeedCase{"lower_case_access",
                 od(0x2000, 1, "Unsigned8", "rw", "1", 42),
                 1,
                 false,
                 false,
                 1,
                 {},
                 false},
        SeedCase{
            "unknown_type", od(0x2000, 1, "Real64", "RW", "12", 42), 4, true, true, 12, {}, true},
        SeedCase{"padded_type_word",
                 od(0x2000, 1, "Unsigned8 ", "RW", "12", 42),
                 4,
                 true,
                 true,
                 12,
                 {},
                 true},
        SeedCase{"default_no_number",
                 od(0x2000, 1, "Unsigned8", "RW", "abc", 42),
                 1,
                 true,
                 true,
                 0,
                 {},
                 true},
        SeedCase{"default_too_big",
                 od(0x2000, 1, "Unsigned8", "RW", "0x1FF", 42),
                 1,
                 true,
                 true,
                 0xFF,
                 {},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeedingDuplicates, FirstRecordWinsAndIsNoted) {
    ObjectStore store;
    std::vector<std::string> notes;
    store.seed({od(0x2000, 1, "Unsigned8", "RW", "1", 10), od(0x2000, 1, "Integer32", "R", "2", 11),
                od(0x2000, 2, "Unsigned8", "RW", "3", 12)},
               &notes);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.value(0x200001), 1);
    EXPECT_EQ(store.find(0x200001)->size, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("line 11"), std::string::npos);
    // has_index looks at the index alone, whatever the subindex.
    EXPECT_TRUE(store.has_index(0x2000));
    EXPECT_FALSE(store.has_index(0x2001));
}

// A value is taken if it fits the object's size either signed or unsigned: 255 is the byte FF,
// while 256 and -129 fit neither way.
TEST(StoreValues, SettingKeepsToTheObjectsSize) {
    ObjectStore store;
    store.seed({od(0x2000, 1, "Integer8", "RW", "0"), od(0x2000, 2, "Unsigned32", "RW", "0"),
                od(0x1008, 0, "Visible String", "R", "x")});
    EXPECT_TRUE(store.set_value(0x200001, 255));  // the byte FF, read back by the object's type
    EXPECT_EQ(store.value(0x200001), -1);
    EXPECT_FALSE(store.set_value(0x200001, 256));
    EXPECT_FALSE(store.set_value(0x200001, -129));
    EXPECT_TRUE(store.set_value(0x200002, -1));
    // -1 for an Unsigned32 is stored as FFFFFFFF and read back unsigned.
    EXPECT_EQ(store.value(0x200002), 4294967295LL);
    // Text objects refuse numbers, numeric ones refuse text, and an unknown key refuses both.
    EXPECT_FALSE(store.set_value(0x100800, 1));
    EXPECT_FALSE(store.set_text(0x200001, "x"));
    EXPECT_FALSE(store.set_value(0x300000, 1));
}

}  // namespace
}  // namespace tavro::sim::testing
