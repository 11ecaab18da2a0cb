// The digital I/O function list, the picker, the naming of a row's word, the clear buttons and
// the simulate/polarity switches, against a port in memory.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "fake_link.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "setup/dio_assignment.h"
#include "setup/dio_function_list.h"
#include "setup/dio_switches.h"

namespace tavro::testing {
namespace {

// The small list: group 0 {a, b}, page 8 {c, d}.
const QByteArray small_list = "[DigitIN]\r\na/0001\r\nb/0002\r\nc/8001\r\nd/8002\r\n[DigitOUT]\r\n";

// Parses the text and fails the current test if it is refused, printing the text. It then returns
// an empty list, so the test can go on and report its own checks instead of stopping.
DioFunctionList parsed(const QByteArray& text) {
    auto list = DioFunctionList::parse(text);
    EXPECT_TRUE(list.has_value()) << text.constData();
    return list.value_or(DioFunctionList{});
}

// Reads the project's DigitIOSettings.ini from the sys folder given at build time. If the file
// cannot be opened, nothing is read and the empty text is refused, so both checks fail.
DioFunctionList project_list() {
    QFile f(TAVRO_SYS_DIR "/DigitIOSettings.ini");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return parsed(f.readAll());
}

// Builds a list in which every function has code 1. For example, lines(2, 1) gives
// "[DigitIN]\r\nin0/1\r\nin1/1\r\n[DigitOUT]\r\nout0/1\r\n". The cases below use it to probe the
// limits of 36 inputs and 18 outputs.
QByteArray lines(int inputs, int outputs) {
    QByteArray t = "[DigitIN]\r\n";
    for (int i = 0; i < inputs; ++i) t += "in" + QByteArray::number(i) + "/1\r\n";
    t += "[DigitOUT]\r\n";
    for (int i = 0; i < outputs; ++i) t += "out" + QByteArray::number(i) + "/1\r\n";
    return t;
}

// The whole text is accepted or refused as one: a single bad line refuses the list. Codes must be
// one to four hexadecimal digits, so 0x10000 is refused.
TEST(DioFunctionList, IsValidatedWhole) {
    struct Case {
        const char* what;
        QByteArray text;
        bool right;
    } cases[] = {
        {"the small list", small_list, true},
        {"line feeds only, no end after the last line", "[DigitIN]\na/1\n[DigitOUT]\nb/2", true},
        {"a second [DigitOUT] is skipped", "[DigitIN]\r\na/1\r\n[DigitOUT]\r\n[DigitOUT]\r\n",
         true},
        {"a text after the code", "[DigitIN]\r\na/1/note\r\n", true},
        {"36 inputs and 18 outputs", lines(36, 18), true},
        {"empty", "", false},
        {"wrong first line", "[DigitIn]\r\na/1\r\n", false},
        {"first line with a blank", "[DigitIN] \r\na/1\r\n", false},
        {"a line without /", "[DigitIN]\r\nEnable 1\r\n", false},
        {"an empty line inside", "[DigitIN]\r\na/1\r\n\r\nb/2\r\n", false},
        {"a code that is not hexadecimal", "[DigitIN]\r\na/x1\r\n", false},
        {"an empty code", "[DigitIN]\r\na/\r\n", false},
        {"a code beyond 16 bits", "[DigitIN]\r\na/10000\r\n", false},
        {"37 inputs", lines(37, 0), false},
        {"19 outputs", lines(0, 19), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DioFunctionList::parse(c.text).has_value(), c.right) << c.what;
}

// load on a missing path fails without a message. load_or_say looks in the program folder and
// reports the failure once. That is why exactly one message is expected. The folder is reset
// afterwards so later tests use the default.
TEST(DioFunctionList, MissingFileIsNotRightAndSaysSo) {
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    EXPECT_FALSE(DioFunctionList::load("/nonexistent/DigitIOSettings.ini"));
    set_program_folder("/nonexistent");
    EXPECT_FALSE(DioFunctionList::load_or_say());
    set_program_folder({});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "DigitIOSettings.ini is not right");
    EXPECT_EQ(sink.messages[0].title, "Notice");
}

TEST(DioFunctionList, LookupsAndGroups) {
    const DioFunctionList l = parsed(small_list);
    // In the small list, boundaries fall at 0, 2 and 4: two groups, a/b and c/d. The last boundary
    // equals the entry count.
    EXPECT_EQ(l.getubouddin(), 2);
    EXPECT_EQ(l.getcboxgroupsdin(0), 0);
    EXPECT_EQ(l.getcboxgroupsdin(1), 2);
    EXPECT_EQ(l.getcboxgroupsdin(2), 4);
    EXPECT_EQ(l.getcheckboxdinvalue(1), 0x0002);
    EXPECT_EQ(l.getcheckboxdinvalue(2), 0x8002);
    EXPECT_EQ(l.getcheckboxdinvalue1(2), 0x8001);
    EXPECT_EQ(l.getubouddout(), 0);
    EXPECT_EQ(l.getcboxgroupsdout(0), 0);

    // Bit 11 belongs to its page; 0x1000..0x7FFF joins the group in progress and starts none.
    const DioFunctionList p =
        parsed("[DigitIN]\r\nx/2000\r\na/0001\r\nq/4000\r\nc/9001\r\nd/9800\r\ne/0004\r\n");
    // x (0x2000) comes before any group, so boundary 0 is 1. q (0x4000) joins a's group. d
    // (0x9800) carries bit 11 and stays on page 9. e (0x0004) starts the third group at position
    // 5.
    EXPECT_EQ(p.getubouddin(), 3);
    EXPECT_EQ(p.getcboxgroupsdin(0), 1);  // x lies before any group
    EXPECT_EQ(p.getcboxgroupsdin(1), 3);
    EXPECT_EQ(p.getcboxgroupsdin(2), 5);
    EXPECT_EQ(p.getcheckboxdinvalue(2), 0x9800);

    // Chinese names go with the position; the English one comes from the file.
    cur_lang = 0;
    // Position 0 gets the fixed Chinese caption whatever the file calls it. The tag for position 3
    // ends with "/d", the file's own name.
    EXPECT_EQ(l.entry_caption(false, 0), QString::fromUtf8("使能"));
    EXPECT_EQ(l.lang_tag(false, 3), QString::fromUtf8("Kvi关闭/d"));
    cur_lang = 1;
    EXPECT_EQ(l.entry_caption(false, 3), "d");
}

// With the partner switch on, inputs 10, 11, 16 and 22 and outputs 11 to 14 and 16 are reserved,
// and no other position is. The std::count check tests membership in each table.
TEST(DioFunctionList, PartnerReservesFunctions) {
    DioFunctionList l = project_list();
    l.set_partner(true);
    const int inputs[] = {10, 11, 16, 22}, outputs[] = {11, 12, 13, 14, 16};
    for (int j = 0; j < l.entry_count(false); ++j)
        EXPECT_EQ(l.reserved(false, j), std::count(std::begin(inputs), std::end(inputs), j) == 1);
    for (int j = 0; j < l.entry_count(true); ++j)
        EXPECT_EQ(l.reserved(true, j), std::count(std::begin(outputs), std::end(outputs), j) == 1);
    cur_lang = 0;
    EXPECT_EQ(l.entry_caption(true, 12), QString::fromUtf8("保留"));
    cur_lang = 1;
    EXPECT_EQ(l.entry_caption(true, 12), "Reserved");
    // Turning the partner switch off gives position 12 back its name from the file.
    l.set_partner(false);
    EXPECT_EQ(l.entry_caption(true, 12), "Multi Dout 0");
}

// function_text joins the names of the functions set in a word with "+". A zero word is found and
// yields empty text, and so does a bare page. A page absent from the list (0xA001) is not found.
TEST(DioNaming, WordsNameTheirFunctions) {
    DioFunctionList l = project_list();
    struct Case {
        bool output;
        std::int32_t word;
        bool found;
        const char* text;
    } cases[] = {
        {false, 0x0000, true, ""},
        {false, 0x0003, true, "Enable+Reset Errors"},
        {false, 0x6000, true, "Start Homing+Activate Command"},  // above the last code's 0x4FFF
        {false, 0x8000, true, ""},
        {false, 0x8003, true, "Din Vel Index2+Din Pos Index2"},
        {false, 0x9081, true, "PosTable Cond0+Clear Pulse"},
        {false, 0xA001, false, ""},
        {true, 0x0011, true, "Ready+Motor Brake"},
        {true, 0x8006, true, "Enc Warning+PosTable Active"},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(function_text(l, c.output, c.word, &found), c.text) << std::hex << c.word;
        EXPECT_EQ(found, c.found) << std::hex << c.word;
    }
    l.set_partner(true);
    bool found = false;
    // Under the partner switch, a reserved function still counts toward a word's text, under the
    // name "Reserved".
    EXPECT_EQ(function_text(l, false, 0x0401, &found), "Enable+Reserved");
}

TEST(DioPicker, TicksAndComposedWords) {
    const DioFunctionList l = parsed(small_list);
    using T = std::vector<bool>;
    // Page bits alone (0x8000) tick nothing. The page only decides which group's bits are read.
    EXPECT_EQ(dio_ticks_of_word(l, false, 0x8003), (T{false, false, true, true}));
    EXPECT_EQ(dio_ticks_of_word(l, false, 0x0000), (T{false, false, false, false}));
    EXPECT_EQ(dio_ticks_of_word(l, false, 0x8000), (T{false, false, false, false}));
    EXPECT_EQ(dio_ticks_of_word(l, false, 0x0002), (T{false, true, false, false}));

    struct Case {
        T ticks;
        std::optional<std::int32_t> word;
    } cases[] = {
        {{true, true, false, false}, 0x0003},       {{false, false, true, false}, 0x8001},
        {{false, false, true, true}, 0x8003},       {{false, false, false, false}, 0x0000},
        {{true, false, true, false}, std::nullopt},
    };
    // Ticks from one group OR their codes together. Ticks spanning two groups (a and c) compose
    // nothing. No ticks compose 0.
    for (const Case& c : cases) EXPECT_EQ(dio_compose_word(l, false, c.ticks), c.word);

    // Group-0 words stay within 0x7FFF and name what was ticked.
    const DioFunctionList h = project_list();
    T ticks(h.entry_count(false), false);
    // Entries 13 and 14 carry 0x2000 and 0x4000, which OR to 0x6000. Reading that word back ticks
    // the same two entries.
    ticks[13] = ticks[14] = true;  // 0x2000, 0x4000
    EXPECT_EQ(dio_compose_word(h, false, ticks), 0x6000);
    EXPECT_EQ(dio_ticks_of_word(h, false, 0x6000), ticks);
    // A list opening with a page: nothing ticked gives its page bits.
    EXPECT_EQ(dio_compose_word(parsed("[DigitIN]\r\nc/9001\r\n"), false, T{false}), 0x9000);
}

// FakeLink supplies the port, link, state, live data and writes(). Each test sees only the frames
// its own actions sent.
class DioModel : public ::testing::Test, protected FakeLink {
  protected:
    RecordingMessageSink sink;
    // Declared after sink, so it is built later and destroyed first. The sink stays installed for
    // the fixture's whole life.
    ScopedMessageSink scoped{sink};

    // Starts every test in monitor polling at entry 9, a state that restarted() can tell apart
    // from a restart.
    void SetUp() override {
        cur_lang = 1;
        st.poll_state = poll_monitor;
        st.set_entry(9);
    }
    // A restart sends polling back to the identity list: entry 0, with the monitor repeat count at
    // -1.
    bool restarted() const {
        return st.poll_state == poll_identity && st.entry() == 0 && st.monitor_repeat == -1;
    }
};

TEST_F(DioModel, PickerWritesTheComposedWordOrRefuses) {
    const DioFunctionList l = parsed(small_list);
    DioAssignment m{l, link, st, live};
    // Row 2's word 0x8003 is page 8 with bits 1 and 2, so the picker ticks c and d.
    live.din_func_words[2] = 0x8003;
    m.open_picker(2);
    EXPECT_EQ(m.ticks, (std::vector<bool>{false, false, true, true}));

    m.set_tick(3, false);
    m.set_tick(0, true);  // a and c: two groups
    // A refused word shows the notice, sends nothing, keeps the picker open on row 2 and leaves
    // polling alone.
    EXPECT_FALSE(m.ok_click());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Can't configure like this!");
    EXPECT_EQ(sink.messages[0].title, "Notice");
    EXPECT_TRUE(port.tx.isEmpty());
    EXPECT_EQ(m.open_io_row, 2);
    EXPECT_FALSE(restarted());

    m.set_tick(2, false);
    m.set_tick(1, true);  // a and b
    EXPECT_TRUE(m.ok_click());
    // a and b compose 0x0003. Row 2's register is 0x201005, consistent with input rows starting at
    // 0x201003.
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201005, 0x0003}}));
    EXPECT_FALSE(m.picker_open());
    EXPECT_TRUE(restarted());

    m.open_picker(8);
    // Opening the row that is already open toggles the picker shut.
    m.open_picker(8);  // a second click closes
    EXPECT_FALSE(m.picker_open());
    m.open_picker(15);  // OUT8 has no picker
    EXPECT_FALSE(m.picker_open());
}

TEST_F(DioModel, PickerMessageInChinese) {
    const DioFunctionList l = parsed(small_list);
    DioAssignment m{l, link, st, live};
    cur_lang = 0;
    m.open_picker(0);
    m.set_tick(0, true);
    m.set_tick(2, true);
    m.ok_click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, QString::fromUtf8("错误的设置!"));
    EXPECT_EQ(sink.messages[0].title, QString::fromUtf8("提示"));
}

TEST_F(DioModel, ClearButtons) {
    const DioFunctionList l = parsed(small_list);
    DioAssignment m{l, link, st, live};
    m.clear_outputs();
    // Clearing outputs writes zero to seven registers in this exact order, then restarts polling.
    EXPECT_EQ(writes(), (std::vector<Write>{{0x20101F, 0},
                                            {0x20101E, 0},
                                            {0x201013, 0},
                                            {0x201012, 0},
                                            {0x201011, 0},
                                            {0x201010, 0},
                                            {0x20100F, 0}}));
    EXPECT_TRUE(restarted());

    // Resets the captured frames and the polling state so the next part is judged on its own.
    port.tx.clear();
    st.poll_state = poll_monitor;
    st.set_entry(9);
    m.clear_inputs();
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201003, 0},
                                            {0x201004, 0},
                                            {0x201005, 0},
                                            {0x201006, 0},
                                            {0x201007, 0},
                                            {0x201008, 0},
                                            {0x201009, 0},
                                            {0x20101D, 0}}));
    // Clearing inputs writes eight zeros but does not restart polling, unlike clearing outputs.
    EXPECT_FALSE(restarted());

    port.tx.clear();
    // Row 15 has no register to clear. Row 13 clears 0x20101E alone.
    m.clear_row(15);
    EXPECT_TRUE(port.tx.isEmpty());
    m.clear_row(13);
    EXPECT_EQ(writes(), (std::vector<Write>{{0x20101E, 0}}));
}

IoRow switch_row(bool simulate, bool polarity) {
    IoRow r;
    r.simulate = simulate;
    r.polarity = polarity;
    return r;
}

// The low byte comes from the switches shown, with the clicked row toggled. Input rows 0 to 7 map
// to bits 0 to 7, and output rows 8 to 14 map to bits 0 to 6. The high byte, and for outputs bit
// 7, come from last_read. OUT8 (row 15) toggles bit 7 instead. For example, row 0 on, a click on
// row 2 and last read 0x0301 give 0x0300 | 0x01 | 0x04 = 0x0305.
TEST(DioSwitchWord, ComposedFromSwitchesShownAndLastRead) {
    struct Case {
        const char* what;
        std::vector<int> on;  // rows whose switch shows on
        DioSwitch kind;
        int row;
        std::int32_t last_read;
        std::uint16_t word;
    } cases[] = {
        {"DIN3 simulate, DIN1 on", {0}, DioSwitch::simulate, 2, 0x0301, 0x0305},
        {"DIN1 polarity, DIN2 on", {1}, DioSwitch::polarity, 0, 0x1202, 0x1203},
        {"DIN8 on is switched off", {7, 3}, DioSwitch::simulate, 7, 0x0088, 0x0008},
        {"OUT1 simulate keeps bit 7", {9}, DioSwitch::simulate, 8, 0x0480, 0x0483},
        {"OUT1 simulate with bit 7 clear", {9}, DioSwitch::simulate, 8, 0x0002, 0x0003},
        {"OUT7 polarity", {}, DioSwitch::polarity, 14, 0xFF00, 0xFF40},
        {"OUT8 toggles bit 7", {8}, DioSwitch::simulate, 15, 0x0081, 0x0001},
    };
    for (const Case& c : cases) {
        std::array<IoRow, 16> rows{};
        for (int r : c.on)
            rows[r] = switch_row(c.kind == DioSwitch::simulate, c.kind == DioSwitch::polarity);
        // The other kind's switches must not count.
        for (IoRow& r : rows) (c.kind == DioSwitch::simulate ? r.polarity : r.simulate) = true;
        EXPECT_EQ(dio_compose_switch_word(rows, c.kind, c.row, c.last_read), c.word) << c.what;
    }
}

TEST(DioSwitchWord, RowPictures) {
    IoRow r;
    r.simulate = true;
    r.real = true;
    using P = DioPicture;
    // With simulate and real both on, passing true swaps the two state pictures, while the switch
    // pictures stay in place.
    EXPECT_EQ(dio_row_pictures(r, false),
              (std::array<P, 4>{P::switch_on, P::state_on, P::switch_off, P::state_off}));
    EXPECT_EQ(dio_row_pictures(r, true),
              (std::array<P, 4>{P::switch_on, P::state_off, P::switch_off, P::state_on}));
}

// Switches stay disabled until the word they compose from has been read in the current background
// epoch.
TEST_F(DioModel, SwitchesWaitForTheDrivesWordAfterEachConnection) {
    DioSwitches s{link, st, live};
    st.restart_background();  // a connection
    EXPECT_FALSE(s.enabled(2, DioSwitch::simulate, false));
    EXPECT_FALSE(s.click(2, DioSwitch::simulate, false));
    EXPECT_TRUE(port.tx.isEmpty());

    live.io_rows[0].simulate = true;
    live.dinData = 0x0301;
    // Only the input simulate word is marked read. So polarity, output row 8 and DIN8 under the
    // partner switch all stay disabled.
    live.mark_read(st.background_epoch, LiveWord::din_simulate);
    EXPECT_TRUE(s.enabled(2, DioSwitch::simulate, false));
    EXPECT_FALSE(s.enabled(2, DioSwitch::polarity, false));
    EXPECT_FALSE(s.enabled(8, DioSwitch::simulate, false));
    EXPECT_FALSE(s.enabled(7, DioSwitch::simulate, true));  // DIN8 hidden in the partner edition

    st.poll_state = poll_monitor;
    // Row 0 on, row 2 toggled and 0x03 taken from dinData give 0x0305 at 0x201002. The row shows
    // its new state before the drive confirms it, and polling restarts.
    EXPECT_TRUE(s.click(2, DioSwitch::simulate, false));
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201002, 0x0305}}));
    EXPECT_TRUE(live.io_rows[2].simulate);  // shown at once
    EXPECT_TRUE(restarted());

    // A new background epoch makes the earlier read stale, so the switch is disabled again.
    st.restart_background();  // a reset: wait for the word again
    EXPECT_FALSE(s.enabled(2, DioSwitch::simulate, false));
}

}  // namespace
}  // namespace tavro::testing
