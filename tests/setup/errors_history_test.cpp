// The error words' texts, the mask boxes and their writes, and the fault history's order and
// formats.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "pages/page_grid.h"
#include "platform/language.h"
#include "setup/error_masks.h"
#include "setup/fault_history.h"

namespace tavro::testing {
namespace {

// Each case pairs a box index and an edition flag with both captions. cur_lang is set before each
// call, 1 for English and 0 for Chinese, because error_caption reads that global rather than
// taking the language as an argument.
TEST(ErrorRows, CaptionsByLanguageAndEdition) {
    struct Case {
        int box;
        bool partner;
        const char* english;
        const char* chinese;
    } cases[] = {
        {0, false, "Extended Error", "扩展错误"},
        {1, false, "Encoder ABZ or not connected", "编码器ABZ故障或通信故障"},
        {1, true, "Encoder not connected", "编码器未连接"},
        {2, false, "Encoder UVW or Encoder\r\ninternal", "编码器UVW故障或内部故障"},
        {4, true, "Controller Temperature", "驱动器温度过高"},
        {11, true, "Motor or Controller IIt", "电机或控制器IIt故障"},
        {14, true, "Encoder information", "编码器信息错误"},
        {21, false, "Logic output", "逻辑输出故障"},
        {21, true, "Reserved", "保留"},
        {22, false, "STO1", "STO1"},
        {30, true, "Reserved", "保留"},
        {31, true, "Master counting", "主编码器计数错误"},
    };
    for (const Case& c : cases) {
        cur_lang = 1;
        // Streaming c.box into the expectation labels any failure with the box index that produced
        // it.
        EXPECT_EQ(error_caption(c.box, c.partner), c.english) << c.box;
        cur_lang = 0;
        EXPECT_EQ(error_caption(c.box, c.partner), QString::fromUtf8(c.chinese)) << c.box;
    }
    // English is selected again so the remaining captions compare against English text.
    cur_lang = 1;
    // The box caption is the box's bit value within its 16-bit word, in hexadecimal. Box 0 gives
    // 0001 and box 15 gives 8000. Box 17 is bit 1 of the second word, so it gives 0002.
    EXPECT_EQ(error_box_caption(0), "0001");
    EXPECT_EQ(error_box_caption(15), "8000");
    EXPECT_EQ(error_box_caption(17), "0002");
    EXPECT_EQ(error_caption(static_cast<int>(ErrorBit::current_sensor), false), "Current sensor");
    EXPECT_EQ(error_caption(static_cast<int>(ErrorBit::master_counting), false), "Master counting");
    // Boxes 4, 5, 7 and 10 are fixed in both editions, and the partner edition also fixes 21, 22,
    // 23, 28 and 30. Every other box up to error_boxes is expected to be free in both.
    for (int k = 0; k < error_boxes; ++k) {
        const bool standard = k == 4 || k == 5 || k == 7 || k == 10;
        const bool partner = standard || k == 21 || k == 22 || k == 23 || k == 28 || k == 30;
        EXPECT_EQ(error_box_fixed(k, false), standard) << k;
        EXPECT_EQ(error_box_fixed(k, true), partner) << k;
    }
}

// The FakeLink base is constructed before the masks member, so link, st and live already exist
// when ErrorMasks takes them.
class MaskBoxes : public ::testing::Test, protected FakeLink {
  protected:
    ErrorMasks masks{link, st, live};

    // Each test starts in a fresh background epoch, with neither mask word read.
    void SetUp() override { st.restart_background(); }
    // Simulates the drive answering one mask word. Bits 0 to 15 go to boxes word*16+b, so word 1
    // with 0x8001 sets boxes 16 and 31. The word is then marked read in the current epoch.
    void read_mask(int word, std::uint16_t value) {
        for (int b = 0; b < 16; ++b) live.mask_boxes[word * 16 + b] = (value >> b) & 1;
        live.mark_read(st.background_epoch, word == 0 ? LiveWord::mask1 : LiveWord::mask2);
        live.notify_errors();
    }
};

TEST_F(MaskBoxes, DisabledUntilBothWordsReadAfterEachConnection) {
    // With only the first word read, boxes stay disabled, and a click is refused without changing
    // the shown box.
    read_mask(0, 0x0000);
    EXPECT_FALSE(masks.box_enabled(0, false));
    EXPECT_FALSE(masks.mask_box_clicked(0, true, false));
    EXPECT_FALSE(live.mask_boxes[0]);
    read_mask(1, 0x0000);
    EXPECT_TRUE(masks.box_enabled(0, false));
    // Box 4 in the standard edition and box 21 in the partner edition stay disabled even once both
    // words are read.
    EXPECT_FALSE(masks.box_enabled(4, false));
    EXPECT_FALSE(masks.box_enabled(21, true));
    EXPECT_TRUE(port.tx.isEmpty());  // reading never writes

    // A new epoch voids both earlier reads, so the boxes are disabled until both words arrive
    // again.
    st.restart_background();  // reconnection or reset
    EXPECT_FALSE(masks.box_enabled(0, false));
    read_mask(0, 0);
    read_mask(1, 0);
    EXPECT_TRUE(masks.box_enabled(0, false));
}

// A click writes the whole word with only the clicked bit changed. Box 17 is bit 1 of word 2, so
// 0x8001 | 0x0002 = 0x8003, written to 0x260504. Clearing box 31 from 0xFFFF gives 0x7FFF. Word 1
// goes to 0x260501.
TEST_F(MaskBoxes, AClickWritesTheWholeWordAsShown) {
    struct Case {
        std::uint16_t word1, word2;
        int box;
        bool checked;
        std::int32_t key;
        std::uint32_t written;
    } cases[] = {
        {0x0000, 0x8001, 17, true, 0x260504, 0x8003},
        {0x0001, 0x0000, 0, false, 0x260501, 0x0000},
        {0x0010, 0x0000, 1, true, 0x260501, 0x0012},  // the disabled bit 4 kept
        {0xFFFF, 0xFFFF, 31, false, 0x260504, 0x7FFF},
    };
    for (const Case& c : cases) {
        // Clearing the sent bytes lets writes() see only this case's frame.
        port.tx.clear();
        read_mask(0, c.word1);
        read_mask(1, c.word2);
        EXPECT_TRUE(masks.mask_box_clicked(c.box, c.checked, false));
        EXPECT_EQ(writes(), (std::vector<Write>{{c.key, c.written}})) << c.box;
        EXPECT_EQ(live.mask_boxes[c.box], c.checked);
    }
    port.tx.clear();
    EXPECT_FALSE(masks.mask_box_clicked(22, true, true));  // reserved in the partner edition
    EXPECT_TRUE(port.tx.isEmpty());
}

// Records come back by time, newest first, and equal times keep index order, as in the all-5 case.
// In the last case the order is 1 (time 3), then the zeros 3 to 7, then 2 (time -1), then 0 (time
// -5).
TEST(FaultHistory, NewestFirstAndEveryRecordOnce) {
    using Times = std::array<float, 8>;
    using Order = std::array<int, 8>;
    struct Case {
        Times times;
        Order order;
    } cases[] = {
        {{10, 30, 20, 0, 0, 0, 0, 0}, {1, 2, 0, 3, 4, 5, 6, 7}},
        {{5, 5, 5, 5, 5, 5, 5, 5}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{1, 9, 1, 9, 0, 0, 0, 2}, {1, 3, 7, 0, 2, 4, 5, 6}},
        {{-5, 3, -1, 0, 0, 0, 0, 0}, {1, 3, 4, 5, 6, 7, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(history_order(c.times), c.order);
}

TEST(FaultHistory, TableFormats) {
    HistoryValues v;
    // Record k takes the eight fields v[8k] to v[8k+7]. Records 3 onward stay empty.
    auto set = [&](int k, std::array<const char*, 8> fields) {
        for (int f = 0; f < 8; ++f) v[8 * k + f] = fields[f];
    };
    // code, DC V, speed, current, temperature, mode, time, PWM
    set(0, {"0x2601", "310.6", "-1500.5", "12.345", "45.5", "250", "1234.5", "ON"});
    set(1, {"7", "?????", "", "0.05", "?????", "127", "2000", "OFF"});
    set(2, {"9", "1", "2", "3", "4", "?????", "?????", "x"});
    const HistoryTable t = history_table(v);
    using Row = std::array<QString, 8>;
    EXPECT_EQ(t[0], (Row{"7", "?????", "", "0.1", "?????", "127", "OFF", "2000.00"}));
    // Volts, speed and temperature are rounded to whole numbers: 310.6 becomes 311, -1500.5
    // becomes -1501, and 45.5 becomes 46. Mode 250 shows as the signed byte 250-256 = -6.
    EXPECT_EQ(t[1], (Row{"0x2601", "311", "-1501", "12.3", "46", "-6", "ON", "1234.50"}));
    // An unread time sorts as 0, after the records with times, before none.
    EXPECT_EQ(t[2], (Row{"9", "1", "2", "3.0", "4", "0", "x", "?????"}));
    // An all-empty record still shows its mode as 0.
    EXPECT_EQ(t[3], (Row{"", "", "", "", "", "0", "", ""}));
}

// history_values takes column 4 of each grid row in order. Slots past the grid's ten rows, up to
// index 63, are left empty.
TEST(FaultHistory, ValuesComeFromTheHiddenGridsValueColumn) {
    PageGrid grid;
    for (int r = 1; r <= 10; ++r)  // a short key file
        grid.AddItem({QString::number(r), "x", "y", "name", "v" + QString::number(r), "unit"});
    const HistoryValues v = history_values(grid);
    EXPECT_EQ(v[0], "v1");
    EXPECT_EQ(v[9], "v10");
    EXPECT_EQ(v[10], "");
    EXPECT_EQ(v[63], "");
}

}  // namespace
}  // namespace tavro::testing
