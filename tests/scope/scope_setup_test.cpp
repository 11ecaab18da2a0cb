// Channel and trigger set-up: the recent-object lists, the frames each choice writes to 0x2300,
// the boxes' key filters and range checks, and the settings read-back.
#include "platform/text_helpers.h"
#include "scope_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// One expected frame, compared field by field with a SentFrame decoded from the port. The key
// packs index and subindex as the fixture's keys do, so 0x230001 is 0x2300:01.
struct Frame {
    std::uint8_t command;
    std::int32_t key;
    std::uint32_t data;
};

// Order matters: an extra frame, a missing one or two swapped frames all fail. An empty want
// matches only when nothing was sent.
bool same(const std::vector<SentFrame>& got, const std::vector<Frame>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].command != want[i].command || got[i].key != want[i].key ||
            got[i].data != want[i].data)
            return false;
    return true;
}

// Formats the frames as "[cmd key data]" in hex for failure messages. The key is cast to unsigned,
// so 0x230001 prints as "230001". Each entry fits well inside the 48-byte buffer.
std::string show(const std::vector<SentFrame>& got) {
    std::string s;
    char b[48];
    for (const auto& f : got) {
        std::snprintf(b, sizeof b, "[%02X %06X %08X] ", f.command, static_cast<unsigned>(f.key),
                      f.data);
        s += b;
    }
    return s;
}

using ScopeSetupTest = ScopeFixture;

TEST_F(ScopeSetupTest, RecentObjectListKeepsFoundObjectsAndPushesNewOnesInAtTheTop) {
    ScopeChannel& c = ch(0);
    // After loading: "Null" and the seven default objects, full.
    ASSERT_EQ(c.object_items.size(), 8);
    ASSERT_EQ(c.entry_count, 7);
    const QStringList before = c.object_items;
    // A key already in the list returns its entry index (0x6063:00 sits at entry 3) and leaves the
    // items untouched.
    EXPECT_EQ(c.add_object(0x606300, scope_dictionary(), 1), 3);  // the fourth default
    EXPECT_EQ(c.object_items, before);

    // A new key goes in at entry 0 and returns 0. The count stays at 7, so the bottom entry falls
    // off.
    EXPECT_EQ(c.add_object(0x606C00, scope_dictionary(), 1), 0);
    EXPECT_EQ(c.entry_count, 7);
    EXPECT_EQ(c.object_items.size(), 8);
    EXPECT_EQ(c.object_items[1], "Velocity Actual Value");
    EXPECT_EQ(c.entries[0].key, 0x606C00);
    EXPECT_EQ(c.entries[1].key, 0x607800);  // the old top moved down
    EXPECT_EQ(c.entries[6].key, 0x60FB08);  // 0x60FC:00, the bottom one, dropped
    // Item 0 is "Null", so item p shows entry p-1, with its English name's trailing part trimmed.
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(c.object_items[p], trim_tail(c.entries[p - 1].en_name));

    // Key 0 and keys the dictionary lacks never become nameless entries.
    EXPECT_EQ(c.add_object(0, scope_dictionary(), 1), -1);
    EXPECT_EQ(c.add_object(0x7FFF99, scope_dictionary(), 1), -1);
    EXPECT_EQ(c.entries[0].key, 0x606C00);
}

TEST_F(ScopeSetupTest, UnitListListsEachUnitOnceAndKeepsItsSelectionForTheSameObject) {
    ScopeChannel& c = ch(0);  // shows 0x6078:00 "[DEC]", "[DEC A]", "[A DEC]"...
    const QStringList units = c.unit_items;
    ASSERT_FALSE(units.isEmpty());
    QStringList distinct = units;
    EXPECT_EQ(distinct.removeDuplicates(), 0);
    // Selects the last unit. Re-adding the units of the same object must keep that selection.
    c.unit_index = units.size() - 1;
    scope.setup.add_units(0, 0);
    EXPECT_EQ(c.unit_index, units.size() - 1);
    // List index 2 is entry 1, because item 0 is "Null". Choosing a different object resets the
    // unit selection to 0.
    scope.setup.object_chosen(0, 2);  // another object: its units, the first selected
    EXPECT_EQ(c.unit_key, 0x60F60C);
    EXPECT_EQ(c.unit_index, 0);
}

// Each row starts from the loaded window: CH1 0x6078:00 int16, CH2 0x60F6:0C int16,
// CH3 0x60F9:16 int32, CH4 0x6063:00 int32, all unticked; trigger source "Null".
struct MappingCase {
    const char* name;
    // Mutates a freshly loaded fixture. Any EXPECTs inside it check model state that the frames
    // alone cannot show.
    std::function<void(ScopeFixture&)> act;
    // The exact frames, in order. An empty list asserts that nothing at all was written.
    std::vector<Frame> want;
};

TEST_F(ScopeSetupTest, EveryChoiceWritesExactlyItsMappingFrames) {
    const std::vector<MappingCase> cases = {
        {"tick CH1 int16",
         [](ScopeFixture& f) { f.scope.setup.enable_box_pressed(0); },
         {{0x23, 0x230001, 0x60780010}}},
        {"untick CH1",
         [](ScopeFixture& f) {
             f.ch(0).enabled = true;
             f.scope.setup.enable_box_pressed(0);
         },
         {{0x23, 0x230001, 0}}},
        {"tick CH3 int32 goes to 06, unticks CH4 and clears its slot",
         [](ScopeFixture& f) {
             f.ch(3).enabled = true;
             f.scope.setup.enable_box_pressed(2);
             EXPECT_FALSE(f.ch(3).enabled);
         },
         {{0x23, 0x230006, 0x60F91620}, {0x23, 0x230004, 0}}},
        {"int32 object chosen in a ticked CH2 goes to 05, unticks CH1 and clears its slot",
         [](ScopeFixture& f) {
             f.ch(0).enabled = true;
             f.ch(1).enabled = true;
             f.scope.setup.object_chosen(1, 3);
             EXPECT_FALSE(f.ch(0).enabled);
             EXPECT_TRUE(f.ch(1).enabled);
         },
         {{0x23, 0x230005, 0x60F91620}, {0x23, 0x230001, 0}}},
        {"int32 object chosen in an unticked CH2 writes nothing",
         [](ScopeFixture& f) {
             f.ch(0).enabled = true;
             f.scope.setup.object_chosen(1, 3);
             EXPECT_TRUE(f.ch(0).enabled);
         },
         {}},
        {"untick CH3 int32 clears 06",
         [](ScopeFixture& f) {
             f.ch(2).enabled = true;
             f.scope.setup.enable_box_pressed(2);
         },
         {{0x23, 0x230006, 0}}},
        {"Null in a ticked CH4",
         [](ScopeFixture& f) {
             f.ch(3).enabled = true;
             f.scope.setup.object_chosen(3, 0);
         },
         {{0x23, 0x230004, 0}, {0x23, 0x230006, 0}}},
        {"Null in an unticked CH4", [](ScopeFixture& f) { f.scope.setup.object_chosen(3, 0); }, {}},
        {"new object in an unticked CH2",
         [](ScopeFixture& f) { f.scope.setup.object_chosen(1, 5); },
         {}},
        {"press on a channel showing Null",
         [](ScopeFixture& f) {
             f.scope.setup.object_chosen(1, 0);
             f.scope.setup.enable_box_pressed(1);
         },
         {}},
        {"int16 object in a ticked CH2 leaves 05 alone",
         [](ScopeFixture& f) {
             f.ch(1).enabled = true;
             f.scope.setup.object_chosen(1, 1);
         },
         {{0x23, 0x230002, 0x60780010}}},
        {"object above 0x8000 maps in unsigned 32 bits",
         [](ScopeFixture& f) {
             // entry_index_or_add returns an entry index, and the list shows that entry one item
             // lower, hence e + 1.
             const int e = f.scope.setup.entry_index_or_add(high_u32_key, 0);
             f.scope.setup.select_object(0, e + 1);
             f.scope.setup.enable_box_pressed(0);
         },
         {{0x23, 0x230005, 0x90000120}, {0x23, 0x230002, 0}}},
        {"8-bit object",
         [](ScopeFixture& f) {
             f.scope.setup.select_object(1, f.scope.setup.entry_index_or_add(u8_key, 1) + 1);
             f.scope.setup.enable_box_pressed(1);
         },
         {{0x23, 0x230002, 0x5F000108}}},
        {"trigger source object, then Null",
         [](ScopeFixture& f) {
             f.scope.setup.object_chosen(4, 1);
             f.scope.setup.object_chosen(4, 0);
         },
         {{0x23, 0x23000C, 0x60780010}, {0x23, 0x23000C, 0}}},
        {"edge rising with control 05",
         [](ScopeFixture& f) {
             f.scope.setup.trigger_control = 0x05;
             // The written byte depends on both the current picture and trigger_control, so every
             // edge case sets both before clicking.
             f.scope.setup.edge = EdgePicture::rising;
             f.scope.setup.edge_clicked();
         },
         {{0x2F, 0x23000B, 0x04}}},
        {"edge falling with control 05",
         [](ScopeFixture& f) {
             f.scope.setup.trigger_control = 0x05;
             f.scope.setup.edge = EdgePicture::falling;
             f.scope.setup.edge_clicked();
         },
         {{0x2F, 0x23000B, 0x0D}}},
        {"edge both and start picture",
         [](ScopeFixture& f) {
             f.scope.setup.trigger_control = 0x05;
             f.scope.setup.edge = EdgePicture::both;
             f.scope.setup.edge_clicked();
             f.scope.setup.trigger_control = 0xFE;
             f.scope.setup.edge = EdgePicture::start;
             f.scope.setup.edge_clicked();
         },
         {{0x2F, 0x23000B, 0x05}, {0x2F, 0x23000B, 0x07}}},
        {"comparison with control F2",
         [](ScopeFixture& f) {
             f.scope.setup.trigger_control = 0xF2;
             f.scope.setup.comparison_chosen(0);
             // Comparison 0 writes 0x00, while comparison 1 writes the control byte as it stands
             // (0xF2).
             f.scope.setup.comparison_chosen(1);
         },
         {{0x2F, 0x23000B, 0x00}, {0x2F, 0x23000B, 0xF2}}},
        {"mask box ticked then unticked with control F1",
         [](ScopeFixture& f) {
             f.scope.setup.trigger_control = 0xF1;
             f.scope.setup.mask_box_changed(true);
             EXPECT_TRUE(f.scope.setup.mask_enabled);
             f.scope.setup.mask_box_changed(false);
             EXPECT_FALSE(f.scope.setup.mask_enabled);
         },
         {{0x2F, 0x23000B, 0xF5}, {0x2F, 0x23000B, 0x01}}},
    };
    for (const MappingCase& c : cases) {
        // SetUp runs again before each case: it reopens the port, reloads the model and clears the
        // transmit buffer, so sent() returns only what act wrote.
        ScopeFixture::SetUp();
        c.act(*this);
        const auto got = sent();
        EXPECT_TRUE(same(got, c.want)) << c.name << ": " << show(got);
    }
}

struct KeyCase {
    SetupBox box;
    // key_press decides whether a key is accepted. The loop below appends accepted keys itself, as
    // a line edit would.
    const char* typed;  // "\r" is Enter
    std::vector<Frame> want;
    // Also checked: an expected message must come with the title "Notice".
    const char* message;  // expected message, or ""
    const char* text;     // the box's text afterwards
};

TEST_F(ScopeSetupTest, BoxesFilterKeysAndWriteOnEnterWhenTheValueFits) {
    const std::vector<KeyCase> cases = {
        {SetupBox::sample_count, "500\r", {{0x2B, 0x23000A, 500}}, "", "500"},
        {SetupBox::sample_count, "12ab\r", {{0x2B, 0x23000A, 12}}, "", "12ab"},
        {SetupBox::sample_count, "abc\r", {{0x2B, 0x23000A, 0}}, "", "abc"},
        {SetupBox::sample_count, "1..2--3%\r", {{0x2B, 0x23000A, 1}}, "", "1.2-3"},
        {SetupBox::period, "24\r", {{0x2B, 0x230008, 24}}, "", "24"},
        {SetupBox::trigger_offset, "70000\r", {}, "Value out of range!", "70000"},
        {SetupBox::period, "-1\r", {}, "Value out of range!", "-1"},
        {SetupBox::mask, "FFFF\r", {{0x23, 0x23000E, 0xFFFF}}, "", "FFFF"},
        {SetupBox::mask, "ffffffff\r", {{0x23, 0x23000E, 0xFFFFFFFF}}, "", "ffffffff"},
        {SetupBox::mask, "G", {}, "Please input Hex value!", ""},
        {SetupBox::level, "10\r", {}, "", "10"},  // trigger source "Null": nothing
    };
    for (const KeyCase& c : cases) {
        ScopeFixture::SetUp();
        // Messages are cleared for each case, because the checks below count them.
        sink.messages.clear();
        // Any box not named here falls through to the trigger level text.
        QString* text = c.box == SetupBox::period           ? &scope.setup.period_text
                        : c.box == SetupBox::trigger_offset ? &scope.setup.trigger_offset_text
                        : c.box == SetupBox::sample_count   ? &scope.setup.sample_count_text
                        : c.box == SetupBox::mask           ? &scope.setup.mask_text
                                                            : &scope.setup.trigger_level_text;
        // The model's text is emptied so the typed keys alone build the value.
        text->clear();
        for (const char* k = c.typed; *k; ++k)
            if (scope.setup.key_press(c.box, QChar(*k == '\r' ? 13 : *k))) text->append(*k);
        const auto got = sent();
        EXPECT_TRUE(same(got, c.want)) << c.typed << ": " << show(got);
        EXPECT_EQ(*text, c.text) << c.typed;
        if (*c.message) {
            ASSERT_EQ(sink.messages.size(), 1u) << c.typed;
            EXPECT_EQ(sink.messages[0].text, c.message);
            EXPECT_EQ(sink.messages[0].title, "Notice");
        } else {
            EXPECT_TRUE(sink.messages.empty()) << c.typed;
        }
    }
}

TEST_F(ScopeSetupTest, TriggerLevelIsConvertedThroughTheSourcesUnitAndRangeChecked) {
    scope.setup.object_chosen(4, 1);  // 0x6078:00 int16, first unit "Ap": N*2048/[65100310]*10
    ASSERT_EQ(ch(4).unit(), "Ap");
    refs.store(RefToken::ref_65100310, 100);
    // Drops the 0x2300:0C mapping frame that choosing the source wrote, leaving only the level
    // write.
    port.tx.clear();
    scope.setup.trigger_level_text = "-5";  // -5 * 2048 / 100 * 10 = -1024
    scope.setup.key_press(SetupBox::level, QChar(13));
    // -1024 as a 32-bit two's complement is 0xFFFFFC00, written with the 4-byte command 0x23.
    ASSERT_TRUE(same(sent(), {{0x23, 0x23000D, 0xFFFFFC00}}));
    // This value overflows the allowed range: no frame is written, and one message is raised.
    scope.setup.trigger_level_text = "99999999999";
    scope.setup.key_press(SetupBox::level, QChar(13));
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Value out of range!");
}

TEST_F(ScopeSetupTest, ReadBackShowsTheDrivesSettingsWithoutWritingAnything) {
    struct Case {
        std::uint32_t period;
        const char* label;
    };
    // Each period unit is 62.5 us: 24 gives 1500 us, and 16 gives 1000 us, shown as "1ms".
    for (const Case& c : {Case{24, "1500us"}, Case{1, "62.5us"}, Case{16, "1ms"}}) {
        answer(0x4B, 0x230008, c.period);
        EXPECT_EQ(scope.setup.period_text, QString::number(c.period));
        EXPECT_EQ(scope.setup.period_caption, c.label);
    }
    // A box the user is typing in is left alone.
    scope.acquisition.box_has_focus = [](SetupBox b) { return b == SetupBox::sample_count; };
    scope.setup.sample_count_text = "12";
    answer(0x4B, 0x23000A, 700);
    EXPECT_EQ(scope.setup.sample_count_text, "12");
    answer(0x4B, 0x230009, 30);
    EXPECT_EQ(scope.setup.trigger_offset_text, "30");

    // Edge picture and comparison follow 0x2300:0B; bit 1 without bit 2 leaves the mask alone.
    scope.setup.mask_text = "ABC";
    // 0x0A shows both edges with comparison 1. The mask text "ABC" survives because the mask is
    // not marked in use.
    answer(0x4F, 0x23000B, 0x0A);
    EXPECT_EQ(scope.setup.edge, EdgePicture::both);
    EXPECT_EQ(scope.setup.comparison_index, 1);
    EXPECT_EQ(scope.setup.mask_text, "ABC");
    EXPECT_FALSE(scope.setup.mask_in_use);
    // The mask value arrives before the control byte. After the 0x04 answer the mask is in use and
    // its text shows the value in upper-case hex.
    answer(0x43, 0x23000E, 0xFFFFFFFF);
    answer(0x4F, 0x23000B, 0x04);
    EXPECT_EQ(scope.setup.edge, EdgePicture::falling);
    EXPECT_TRUE(scope.setup.mask_in_use);
    EXPECT_EQ(scope.setup.mask_text, "FFFFFFFF");
    // No answer in this test makes the model write: read-back only displays.
    EXPECT_TRUE(port.tx.isEmpty());
}

TEST_F(ScopeSetupTest, MappingsAreAppliedOnlyFromAWholePassInOrder) {
    auto mapping = [](std::int32_t key, int bits) {
        // For example, mapping(0x606C00, 32) is 0x606C0020. Keys up to 0xFFFFFF still fit in 32
        // bits after the shift.
        return static_cast<std::uint32_t>(key) * 256u + bits;
    };
    // 01, 02, 04 (03 refused): not applied.
    answer(0x43, 0x230001, mapping(0x606C00, 32));
    answer(0x43, 0x230002, 0);
    answer(0x43, 0x230004, 0);
    answer(0x43, 0x230005, 0);
    answer(0x43, 0x230006, 0);
    EXPECT_FALSE(ch(0).enabled);
    // The pass skipped slot 03, so none of its mappings reached the channels.
    EXPECT_EQ(scope.capture.scope_map_answers, 2);
    // The next pass in order is; the 32-bit object of 05 goes to CH1 when neither is ticked.
    scope.capture.scope_map_answers = 0;
    const std::uint32_t pass[6] = {
        0, mapping(0x60F60C, 16), 0, mapping(0x607800, 16), mapping(high_u32_key, 32), 0};
    // The slot 05 answer uses command 0x60 rather than 0x43. The checks below still expect its
    // 32-bit object on CH1.
    for (int s = 0; s < 6; ++s) answer(s == 4 ? 0x60 : 0x43, 0x230001 + s, pass[s]);
    EXPECT_TRUE(ch(0).enabled);
    // Slot 05's object lands on CH1 because neither CH1 nor CH2 was ticked beforehand.
    EXPECT_EQ(ch(0).shown_entry()->key, high_u32_key);
    EXPECT_TRUE(ch(1).enabled);
    EXPECT_EQ(ch(1).shown_entry()->key, 0x60F60C);
    EXPECT_FALSE(ch(2).enabled);
    EXPECT_TRUE(ch(3).enabled);
    EXPECT_EQ(ch(3).shown_entry()->key, 0x607800);
    // Applying a whole pass leaves the counter back at 0.
    EXPECT_EQ(scope.capture.scope_map_answers, 0);

    // A list the user moved away from its last position is not changed.
    ch(2).list_index = 5;
    for (int s = 0; s < 6; ++s) answer(0x43, 0x230001 + s, s == 2 ? mapping(0x606B00, 32) : 0);
    EXPECT_FALSE(ch(2).enabled);
    // Applying read-back mappings never writes to the port.
    EXPECT_TRUE(port.tx.isEmpty());
}

}  // namespace
