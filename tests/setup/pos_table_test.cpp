// The position table's model: control-word fields, the item codec, the cell editors, selection,
// copy and paste, Clear Table, and the refusals of Read Table and Write Table.
#include "setup/pos_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "bad_files.h"
#include "link/ref_values.h"
#include "link/bulk_transfer.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/pos_table_cdo.h"
#include "setup/pos_table_ctl_reg.h"
#include "setup/pos_table_editors.h"
#include "setup/pos_table_items.h"
#include "setup/pos_table_transfer.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// Fixture for the model tests: English texts, with every message recorded in sink, so the expected
// wordings below are the English ones.
struct English : ::testing::Test {
    void SetUp() override { cur_lang = 1; }
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
};

// Builds a reply as a read answer carries it: byte 0 is 0x43, bytes 1-3 are zero and raw goes
// little-endian into bytes 4-7, so 0x27 gives 43 00 00 00 27 00 00 00.
SdoBytes answer_with(std::uint32_t raw) {
    SdoBytes b{0x43, 0, 0, 0};
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    return b;
}

}  // namespace

using PosTableModel = English;

// The cases fix the layout: field 0 is bits 0-4, fields 1 to 7 are bits 5 to 11, one each, field 8
// is bits 12-13 and field 9 is bits 14-15. For 1234, bits 0-4 are 0x14 = 20, bits 5 and 9 are set,
// and bits 12-13 give 1.
TEST_F(PosTableModel, ControlWordSplitsIntoItsFieldsAndComposesBack) {
    struct Case {
        const char* cell;
        std::array<const char*, 10> fields;
        const char* mode;
        const char* start;
    };
    // Field 8 names the MODE (0 A, 1 RN, 3 none) and field 9 the StartCond. (0 Ignore, 1 Wait, 2
    // Interrupt, 3 none), which is why FFFF shows both cells empty.
    const Case cases[] = {
        {"1234", {"20", "1", "0", "0", "0", "1", "0", "0", "1", "0"}, "RN", "Ignore"},
        {"FFFF", {"31", "1", "1", "1", "1", "1", "1", "1", "3", "3"}, "", ""},
        {"8000", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "2"}, "A", "Interrupt"},
        {"5003", {"3", "0", "0", "0", "0", "0", "0", "0", "1", "1"}, "RN", "Wait"},
    };
    for (const Case& c : cases) {
        PosTable t;
        // The first left press on row 4 only selects it, so the following control-word edit lands
        // on that row and fills the bit fields from it.
        ASSERT_EQ(t.press_segment(4, PosTable::col_pos, true), PosTable::Press::nothing);
        ASSERT_EQ(store_edit(t, PosEditor::segment, PosTable::col_ctl, c.cell),
                  PosEditResult::changed);
        for (int i = 0; i < ctl_field_count; ++i) EXPECT_EQ(t.field(i), c.fields[i]) << c.cell;
        EXPECT_EQ(t.seg(4, PosTable::col_mode), c.mode) << c.cell;
        EXPECT_EQ(t.seg(4, PosTable::col_start), c.start) << c.cell;
        // Composing the same fields gives the word again.
        t.set_seg(4, PosTable::col_ctl, "0");
        t.build_ctl_reg();
        EXPECT_EQ(t.seg(4, PosTable::col_ctl), c.cell);
    }
}

// The cases fit speed = rpm × 512 × R / 1875 and acc or dec = rps/s × 65536 × R / 4000000, rounded
// to an integer. For example, 1000 rpm at R = 10000 gives 2730666.67 and is sent as 2730667.
// Likewise 1 rps/s at R = 4000 gives 65.536 and is sent as 66; read back, 66 × 4000000 / (65536 ×
// 4000) = 1.007 shows as 1.01.
TEST_F(PosTableModel, ItemsScaleByTheEncoderResolutionBothWays) {
    struct Case {
        int item;
        double R;
        const char* cell;  // written from
        std::int32_t raw;  // on the wire
        std::uint32_t raw_read;
        const char* shown;  // after a read of raw_read
    };
    // Position, delay and loops go unscaled. Position is signed, so the answer 0xFFFE1DC0 reads
    // back as -123456.
    const Case cases[] = {
        {48, 1875, "1", 512, 512, "1.00"},                 // speed of segment 0
        {0, 4000, "1", 66, 66, "1.01"},                    // acceleration 65.536 rounds to 66
        {9, 4000, "2.5", 164, 164, "2.50"},                // deceleration 163.84; 164 -> 2.50
        {50, 10000, "1000", 2730667, 2730667, "1000.00"},  // 2730666.67 rounds up
        {16, 10000, "-123456", -123456, 0xFFFE1DC0u, "-123456"},  // position as it stands
        {85, 10000, "65535", 65535, 65535, "65535"},              // delay of segment 5
        {150, 10000, "7", 7, 7, "7"},                             // loops of segment 6
    };
    for (const Case& c : cases) {
        PosTable t;
        const PosItem it = pos_item(c.item);
        // Items of kind acc or dec belong to the pair grid; every other kind sits in the segment
        // grid, at row it.row and the column of its kind.
        const bool pair = it.kind == PosItemKind::acc || it.kind == PosItemKind::dec;
        const int col = it.kind == PosItemKind::acc     ? int{PosTable::pair_acc}
                        : it.kind == PosItemKind::dec   ? int{PosTable::pair_dec}
                        : it.kind == PosItemKind::speed ? PosTable::col_speed
                        : it.kind == PosItemKind::pos   ? PosTable::col_pos
                        : it.kind == PosItemKind::delay ? PosTable::col_delay
                                                        : PosTable::col_loops;
        pair ? t.set_pair(it.row, col, c.cell) : t.set_seg(it.row, col, c.cell);
        // Each case runs both ways: the cell gives the raw value to send, then storing raw_read
        // gives the shown text, with two decimals for speed and the pair values.
        EXPECT_EQ(pos_item_write_value(t, c.item, c.R), c.raw) << c.item;
        pos_item_store(t, c.item, answer_with(c.raw_read), c.R);
        EXPECT_EQ(pair ? t.pair(it.row, col) : t.seg(it.row, col), c.shown) << c.item;
    }
}

TEST_F(PosTableModel, ControlWordAndIndexByteItems) {
    PosTable t;
    // Index byte 0x27 of segment 4 (item 179): Acc idx 2, Dec idx 7; 7 and 5 write 0x75.
    pos_item_store(t, 179, answer_with(0x27), 1);
    // The high nibble of the index byte goes to acc idx and the low nibble to dec idx, both in row
    // 4, the row that item 179 maps to.
    EXPECT_EQ(t.seg(4, PosTable::col_acc), "2");
    EXPECT_EQ(t.seg(4, PosTable::col_dec), "7");
    t.set_seg(4, PosTable::col_acc, "7");
    t.set_seg(4, PosTable::col_dec, "5");
    EXPECT_EQ(pos_item_write_value(t, 179, 1), 0x75);
    // CtlReg 0xC01F of segment 0 (item 112): MODE "A", no start condition.
    pos_item_store(t, 112, answer_with(0xC01F), 1);
    // A stored control word also sets MODE and StartCond.: in 0xC01F, bits 12-13 are 0, which
    // gives A, and bits 14-15 are 3, which names no condition.
    EXPECT_EQ(t.seg(1, PosTable::col_ctl), "C01F");
    EXPECT_EQ(t.seg(1, PosTable::col_mode), "A");
    EXPECT_EQ(t.seg(1, PosTable::col_start), "");
    // C000 travels as the negative number with the same 16 bits.
    t.set_seg(1, PosTable::col_ctl, "C000");
    // 0xC000 is 49152 unsigned; read as a signed 16-bit value it is 49152 - 65536 = -16384.
    EXPECT_EQ(pos_item_write_value(t, 112, 1), -16384);
    // Values that do not fit their item are not sent.
    t.set_seg(2, PosTable::col_speed, "2147483647");
    // At R = 10000, 2147483647 rpm scales far past the signed 32-bit range, so nullopt comes back
    // and nothing is sent.
    EXPECT_EQ(pos_item_write_value(t, 49, 10000), std::nullopt);
    t.set_seg(2, PosTable::col_delay, "70000");
    // Delay is limited to 65535, so 70000 gets no value.
    EXPECT_EQ(pos_item_write_value(t, 81, 10000), std::nullopt);
    t.set_seg(2, PosTable::col_ctl, "12345");
    // Five hex digits need more than the sixteen bits of the control word.
    EXPECT_EQ(pos_item_write_value(t, 113, 10000), std::nullopt);
}

// check_edit judges a text for one editor and column and returns the text to store. Leading zeros
// drop (007 becomes 7) and hex turns uppercase (00a becomes A). Where only whole numbers fit, a
// zero fraction is stored plainly (1.0 becomes 1) and 1.5 is refused.
TEST_F(PosTableModel, CellEditorsAcceptTheirRangesOnly) {
    using E = PosEditor;
    struct Case {
        E editor;
        int column;
        const char* text;
        const char* stored;  // nullptr: refused
    };
    // Position and the pair values take the signed 32-bit range, delay and loops take 0 to 65535,
    // acc and dec idx take 0 to 7, and the control word takes one to four hex digits. Bit field 0
    // takes 0 to 31 and field 3 takes only 0 or 1. Field 8 takes 2, while field 9 refuses 3.
    const Case cases[] = {
        {E::segment, PosTable::col_pos, "-2147483648", "-2147483648"},
        {E::segment, PosTable::col_pos, "2147483647", "2147483647"},
        {E::segment, PosTable::col_pos, "2147483648", nullptr},
        {E::segment, PosTable::col_speed, "12.5", "12.5"},
        {E::segment, PosTable::col_speed, "-", nullptr},
        {E::segment, PosTable::col_speed, "", nullptr},
        {E::segment, PosTable::col_delay, "65535", "65535"},
        {E::segment, PosTable::col_delay, "65536", nullptr},
        {E::segment, PosTable::col_delay, "-1", nullptr},
        {E::segment, PosTable::col_delay, "1.0", "1"},
        {E::segment, PosTable::col_delay, "1.5", nullptr},
        {E::segment, PosTable::col_acc, "7", "7"},
        {E::segment, PosTable::col_acc, "8", nullptr},
        {E::segment, PosTable::col_dec, "007", "7"},
        {E::segment, PosTable::col_ctl, "ffff", "FFFF"},
        {E::segment, PosTable::col_ctl, "00a", "A"},
        {E::segment, PosTable::col_ctl, "10000", nullptr},
        {E::segment, PosTable::col_ctl, "", nullptr},
        {E::segment, PosTable::col_loops, "65535", "65535"},
        {E::segment, PosTable::col_loops, "65536", nullptr},
        {E::bit_field, 0, "31", "31"},
        {E::bit_field, 0, "32", nullptr},
        {E::bit_field, 3, "1.0", "1"},
        {E::bit_field, 3, "2", nullptr},
        {E::bit_field, 8, "2", "2"},
        {E::bit_field, 9, "3", nullptr},
        {E::bit_field, 8, "", nullptr},
        {E::pair, PosTable::pair_acc, "-2147483648", "-2147483648"},
        {E::pair, PosTable::pair_dec, "2147483648", nullptr},
        {E::pair, PosTable::pair_dec, "0.25", "0.25"},
    };
    for (const Case& c : cases) {
        const EditCheck r = check_edit(c.editor, c.column, c.text);
        EXPECT_EQ(r.accepted, c.stored != nullptr) << c.column << " " << c.text;
        if (c.stored) {
            EXPECT_EQ(r.stored, c.stored) << c.column << " " << c.text;
        }
    }
}

// editor_key_accepted judges one key against the text already typed. The control word takes hex
// letters in either case but no point. Speed refuses letters, takes a minus on empty text and
// allows only one point. Bit fields take no letters.
TEST_F(PosTableModel, KeyFilterLetsHexDigitsOnlyIntoTheControlWord) {
    struct Case {
        PosEditor editor;
        int column;
        char key;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {PosEditor::segment, PosTable::col_ctl, 'a', "", true},
        {PosEditor::segment, PosTable::col_ctl, 'F', "", true},
        {PosEditor::segment, PosTable::col_ctl, 'g', "", false},
        {PosEditor::segment, PosTable::col_ctl, '.', "", false},
        {PosEditor::segment, PosTable::col_speed, 'a', "", false},
        {PosEditor::segment, PosTable::col_speed, '.', "1", true},
        {PosEditor::segment, PosTable::col_speed, '.', "1.", false},
        {PosEditor::segment, PosTable::col_speed, '-', "", true},
        {PosEditor::bit_field, 0, 'b', "", false},
        {PosEditor::pair, 1, '7', "", true},
        {PosEditor::pair, 1, 'x', "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor_key_accepted(c.editor, c.column, QChar(c.key), c.text), c.accepted)
            << c.column << " " << c.key;
}

// Row 6 is selected, then fields 0, 1 and 8 and the start pick compose 0x14 + 0x20 + 0x1000 +
// 0x4000 = 0x5034 into that row alone. pick_start(1) sets field 9 to 1, which is Wait.
TEST_F(PosTableModel, BitFieldEditsGoToTheSelectedSegmentOnly) {
    PosTable t;
    t.press_segment(6, PosTable::col_speed, true);  // select segment 5
    const PosTable before = t;
    // A refused field changes nothing.
    EXPECT_EQ(store_edit(t, PosEditor::bit_field, 0, "32"), PosEditResult::refused);
    EXPECT_EQ(store_edit(t, PosEditor::bit_field, 0, "20"), PosEditResult::changed);
    EXPECT_EQ(store_edit(t, PosEditor::bit_field, 1, "1"), PosEditResult::changed);
    EXPECT_EQ(store_edit(t, PosEditor::bit_field, 8, "1"), PosEditResult::changed);
    // Storing the value a field already holds reports unchanged rather than changed.
    EXPECT_EQ(store_edit(t, PosEditor::bit_field, 8, "1"), PosEditResult::unchanged);
    t.pick_start(1);
    // Every other segment row, MODE and StartCond. included, must still match the copy taken
    // before the edits.
    for (int r = 1; r < PosTable::seg_rows; ++r) {
        for (int c = 0; c < PosTable::seg_cols; ++c) {
            if (r == 6) continue;
            EXPECT_EQ(t.seg(r, c), before.seg(r, c)) << r << "," << c;
        }
    }
    EXPECT_EQ(t.seg(6, PosTable::col_ctl), "5034");
    EXPECT_EQ(t.seg(6, PosTable::col_mode), "RN");
    EXPECT_EQ(t.seg(6, PosTable::col_start), "Wait");
    // The caption names the selected segment, which is row 6 less one.
    EXPECT_EQ(t.bit_caption(), "CTL Reg of index:5");
}

// Row 0 is the headings and col_idx holds the segment numbers, so presses there neither select nor
// open anything. A left press on an unselected row selects it and returns nothing. Later left
// presses on the selected row open the list or editor of the column, and Rest opens nothing. A
// right press returns popup and keeps the selection.
TEST_F(PosTableModel, PressesSelectThenOpenTheColumnsEditor) {
    PosTable t;
    EXPECT_EQ(t.selected_row(), 1);
    EXPECT_EQ(t.press_segment(0, PosTable::col_pos, true), PosTable::Press::nothing);
    EXPECT_EQ(t.press_segment(3, PosTable::col_idx, true), PosTable::Press::nothing);
    EXPECT_EQ(t.selected_row(), 1);
    EXPECT_EQ(t.press_segment(3, PosTable::col_pos, true), PosTable::Press::nothing);
    EXPECT_EQ(t.selected_row(), 3);
    EXPECT_EQ(t.press_segment(3, PosTable::col_mode, true), PosTable::Press::mode_list);
    EXPECT_EQ(t.press_segment(3, PosTable::col_start, true), PosTable::Press::start_list);
    EXPECT_EQ(t.press_segment(3, PosTable::col_ctl, true), PosTable::Press::editor);
    EXPECT_EQ(t.press_segment(3, PosTable::col_rest, true), PosTable::Press::nothing);
    EXPECT_EQ(t.press_segment(9, PosTable::col_pos, false), PosTable::Press::popup);
    EXPECT_EQ(t.selected_row(), 3);
}

// The copied speed text is longer than twelve characters, to show that the paste keeps it whole. A
// right press notes a row for copy or paste without selecting it, and can_paste stays false until
// copy_row has run.
TEST_F(PosTableModel, CopyAndPasteRowsAndClearTable) {
    PosTable t;
    t.set_seg(2, PosTable::col_speed, "-2147483648.25");  // longer than twelve characters
    t.set_seg(2, PosTable::col_ctl, "1234");
    t.set_seg(2, PosTable::col_mode, "RN");
    t.set_seg(4, PosTable::col_rest, "17");
    t.press_segment(2, PosTable::col_pos, false);
    EXPECT_FALSE(t.can_paste());
    t.copy_row();
    t.press_segment(4, PosTable::col_pos, true);   // select segment 3
    t.press_segment(4, PosTable::col_pos, false);  // and paste onto it
    t.paste_row();
    // Paste fills columns 1 up to, but not including, col_rest, so the target keeps its own
    // segment number 3 and its rest value 17.
    for (int c = 1; c < PosTable::col_rest; ++c) EXPECT_EQ(t.seg(4, c), t.seg(2, c)) << c;
    EXPECT_EQ(t.seg(4, PosTable::col_idx), "3");
    EXPECT_EQ(t.seg(4, PosTable::col_rest), "17");
    // Row 4 is both selected and the paste target, so its bit fields follow 1234: field 0 is 0x14
    // = 20.
    EXPECT_EQ(t.field(0), "20");  // the selected row's bit fields follow the pasted word
    t.set_seg(4, PosTable::col_speed, "1");
    t.press_segment(0, PosTable::col_pos, false);  // a press on the headings notes no row
    t.paste_row();  // so the paste goes to segment 3 again
    EXPECT_EQ(t.seg(4, PosTable::col_speed), "-2147483648.25");
    // The headings row is never written: every cell of row 0 stays empty.
    for (int c = 0; c < PosTable::seg_cols; ++c) EXPECT_EQ(t.seg(0, c), "") << c;

    t.set_pair(3, PosTable::pair_dec, "5");
    // Clear Table sets every segment to MODE A and StartCond. Ignore with 0 from col_pos on, and
    // zeroes every pair value after column 0 and every bit field.
    t.clear_table();
    for (int r = 1; r < PosTable::seg_rows; ++r) {
        EXPECT_EQ(t.seg(r, PosTable::col_mode), "A");
        EXPECT_EQ(t.seg(r, PosTable::col_start), "Ignore");
        for (int c = PosTable::col_pos; c < PosTable::seg_cols; ++c) EXPECT_EQ(t.seg(r, c), "0");
    }
    for (int r = 1; r < PosTable::pair_rows; ++r)
        for (int c = 1; c < PosTable::pair_cols; ++c) EXPECT_EQ(t.pair(r, c), "0");
    for (int i = 0; i < ctl_field_count; ++i) EXPECT_EQ(t.field(i), "0");
    // change_my_language rewrites the shown texts held in the table, so the cleared StartCond.
    // cells turn into their Chinese text; English is set back afterwards.
    cur_lang = 0;
    t.change_my_language();
    EXPECT_EQ(t.seg(5, PosTable::col_start), QString::fromUtf8("忽略"));
    cur_lang = 1;
}

TEST_F(PosTableModel, TransferListIsCheckedWhole) {
    // The shipped list must load, with 208 lines numbered 0 to 207; each line is six hex digits of
    // key followed by two of bit length.
    const PosFlowCdo shipped = load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo");
    ASSERT_FALSE(shipped.cdo_load_failed) << shipped.problem.toStdString();
    EXPECT_EQ(shipped.cdo_lines.value(0), "24000120");
    EXPECT_EQ(shipped.cdo_lines.value(207), "24072008");

    QTemporaryDir dir;
    QStringList good = shipped.cdo_lines;
    struct Case {
        const char* what;
        std::function<void(QStringList&)> change;
        bool fails;
    };
    const Case cases[] = {
        {"blanks inside a line", [](QStringList& l) { l[3] = "2400 04 20"; }, false},
        {"207 lines", [](QStringList& l) { l.removeLast(); }, true},
        {"209 lines", [](QStringList& l) { l << "24000120"; }, true},
        {"bit length 18", [](QStringList& l) { l[5] = "24000618"; }, true},
        {"not hexadecimal", [](QStringList& l) { l[5] = "24G00620"; }, true},
        {"seven digits", [](QStringList& l) { l[5] = "2400620"; }, true},
    };
    // Each case changes a copy of the shipped lines and writes it, CRLF-ended and in Latin-1, over
    // the same PosFlow.cdo. Only blanks inside a line are tolerated. A wrong line count, a bit
    // length of 0x18, a non-hex digit or seven digits fails the whole load.
    for (const Case& c : cases) {
        QStringList lines = good;
        c.change(lines);
        const QString path = dir.filePath("PosFlow.cdo");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
        f.close();
        EXPECT_EQ(load_posflow_cdo(path).cdo_load_failed, c.fails) << c.what;
    }
    // A list that cannot be opened also fails the load.
    EXPECT_TRUE(load_posflow_cdo(dir.filePath("missing.cdo")).cdo_load_failed);
    // A transfer list that is no sane file is refused at once, never waited on or read without end.
    for (BadFile kind : all_bad_files) {
        const QString path = dir.filePath(bad_file_name(kind));
        ASSERT_TRUE(make_bad_file(path, kind, qint64{1} << 32)) << bad_file_name(kind);
        EXPECT_TRUE(load_posflow_cdo(path).cdo_load_failed) << bad_file_name(kind);
    }
}

// Each refusal gives one Notice and leaves the table alone. The port is closed in every case, so
// the messages show the order of the checks: the transfer list first, then R unknown or zero, then
// a running sweep, download, capture or configuration transfer, and the closed port last.
TEST_F(PosTableModel, TransfersAreRefusedWithAMessageAndChangeNothing) {
    DriveLink link;  // no port: closed
    RefValues refs;
    LinkState st{refs};
    BulkTransfer bulk{link, st};
    PosTable table;
    table.set_seg(3, PosTable::col_pos, "77");
    const PosFlowCdo cdo = load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo");
    PosFlowCdo broken;
    broken.cdo_load_failed = true;

    struct Case {
        const char* what;
        bool cdo_ok;
        bool r_known;
        std::int32_t R;
        std::function<void()> busy;
        QString message;
    };
    const Case cases[] = {
        {"no transfer list", false, true, 10000, [] {}, cdo_failed_text()},
        {"R unknown", true, false, 10000, [] {}, encoder_unknown_text()},
        {"R zero", true, true, 0, [] {}, encoder_unknown_text()},
        {"sweep", true, true, 10000, [&] { st.tuner_active = SweepState::running; },
         bulk_busy_text()},
        {"download", true, true, 10000, [&] { st.download_active = DownloadState::running; },
         bulk_busy_text()},
        {"capture", true, true, 10000, [&] { st.scope_phase = ScopePhase::drive_sampling; },
         bulk_busy_text()},
        {"configuration transfer", true, true, 10000, [&] { st.bulk_mode = bulk_config_read; },
         bulk_busy_text()},
        {"port closed", true, true, 10000, [] {}, bulk_no_link_text()},
    };
    for (const Case& c : cases) {
        // The shared state is reset at the top of each case, since the busy lambdas change st and
        // all cases run in one loop.
        st.tuner_active = SweepState::idle;
        st.download_active = DownloadState::idle;
        st.scope_phase = ScopePhase::idle;
        st.bulk_mode = bulk_none;
        // Every reference value takes the known flag of the case, and R is then stored with that
        // same flag.
        refs.known.fill(c.r_known);
        refs.store(RefToken::ref_64100320, c.R, c.r_known);
        c.busy();
        // Each case builds its transfer over either the loaded list or the failed one. Read and
        // write must both refuse with the same message and leave busy false.
        PosTableTransfer xfer{table, bulk, refs, c.cdo_ok ? cdo : broken};
        for (bool read : {true, false}) {
            sink.messages.clear();
            EXPECT_FALSE(read ? xfer.read_table() : xfer.write_table()) << c.what;
            ASSERT_EQ(sink.messages.size(), 1u) << c.what;
            EXPECT_EQ(sink.messages[0].text, c.message) << c.what;
            EXPECT_EQ(sink.messages[0].title, " Notice");
            EXPECT_FALSE(xfer.busy());
            EXPECT_EQ(table.seg(3, PosTable::col_pos), "77") << c.what;
        }
    }
}

// Every cell is converted before anything goes out. A single value that does not fit refuses the
// whole write, with a message naming its column and segment, and the bulk mode stays bulk_none.
// The link has no port, yet the value message comes back, so the values are checked before the
// port.
TEST_F(PosTableModel, WriteTableChecksEveryValueBeforeSendingAny) {
    DriveLink link;
    RefValues refs;
    refs.store(RefToken::ref_64100320, 10000);
    LinkState st{refs};
    BulkTransfer bulk{link, st};
    PosTable table;
    // 2147483647 rpm is a valid cell but no 32-bit value once scaled by R = 10000.
    table.set_seg(2, PosTable::col_speed, "2147483647");
    PosTableTransfer xfer{table, bulk, refs, load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo")};
    EXPECT_FALSE(xfer.write_table());
    ASSERT_EQ(sink.messages.size(), 1u);
    // Row 2 holds segment 1, which is the segment the message names.
    EXPECT_EQ(sink.messages[0].text,
              "The value of Speed rpm of segment 1 cannot be written to the drive!");
    EXPECT_EQ(st.bulk_mode, bulk_none);
}
