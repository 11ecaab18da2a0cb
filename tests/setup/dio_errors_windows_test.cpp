// The DigitalIO, Errors and ErrorHistory windows' wiring: what a user's click on a control
// writes, what the windows show of LiveStatus and of the hidden history grid, and the partner
// edition's layout, against a port in memory.
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "fake_link.h"
#include "pages/param_page.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/dio_function_slot.h"
#include "setup/ui/digital_io_window.h"
#include "setup/ui/error_history_window.h"
#include "setup/ui/errors_window.h"
#include "shown_dio_picture.h"
#include "shown_lamp.h"

namespace tavro::testing {
namespace {

// Group 0 {a, b}, page 8 {c, d}; outputs x, y.
const QByteArray small_list =
    "[DigitIN]\r\na/0001\r\nb/0002\r\nc/8001\r\nd/8002\r\n[DigitOUT]\r\nx/0001\r\ny/0002\r\n";

// Reads the project's full digital I/O list; a failed open is recorded but the empty read is still
// returned, so the test goes on and fails later.
QByteArray project_list_text() {
    QFile f(TAVRO_SYS_DIR "/DigitIOSettings.ini");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A user's click: a button or box as its own click does it, a picture by the mouse.
void click(QWidget* w) {
    // Buttons and boxes go through click(), so their clicked signals and checked state follow a
    // real click; other widgets such as the pictures get a left mouse click at their centre.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Digital I/O window fixture. Its messages go to a recording sink instead of real boxes, and the
// window is built before any function list reaches its slot.
struct DigitalIOWindowTest : ::testing::Test, FakeLink {
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    DioFunctionSlot slot;
    DigitalIOWindow w{slot, link, st, live};

    void SetUp() override {
        // The tests expect the English texts; TearDown sets this back because some tests switch to
        // the other language.
        cur_lang = 1;
        w.show();
    }
    void TearDown() override { cur_lang = 1; }
    // The start-up hands the list over after the window is made.
    void load(const QByteArray& text) {
        slot.list = DioFunctionList::parse(text);
        ASSERT_TRUE(slot.list);
        // Tells the window the list has arrived, so it builds its picker boxes from it.
        slot.loaded();
    }
    // The ticked state of each picker box, in list order, for inputs or outputs.
    std::vector<bool> ticked(bool output) {
        std::vector<bool> t;
        for (QCheckBox* b : output ? w.checkboxdout : w.checkboxdin) t.push_back(b->isChecked());
        return t;
    }
    void read_all_switch_words() {
        // Marks all four switch words as read in the current background epoch; until then the
        // switch pictures stay disabled.
        for (LiveWord lw : {LiveWord::din_polarity, LiveWord::din_simulate, LiveWord::dout_polarity,
                            LiveWord::dout_simulate})
            live.mark_read(st.background_epoch, lw);
        live.notify_io();
    }
};

TEST_F(DigitalIOWindowTest, PickerOpensOnTheRowsWordAndOkWritesTheTickedFunctions) {
    load(small_list);
    ASSERT_EQ(w.checkboxdin.size(), 4u);
    ASSERT_EQ(w.checkboxdout.size(), 2u);
    EXPECT_EQ(w.checkboxdin[2]->text(), "c");
    // 0x8003 is page bit 0x8000 plus bits 0 and 1, which in small_list are c (8001) and d (8002),
    // so the picker opens with only c and d ticked.
    live.din_func_words[2] = 0x8003;
    click(w.rows[2].Command1);
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Picture2->isVisible());
    EXPECT_TRUE(w.rows[2].Command1->property("highlighted").toBool());
    EXPECT_EQ(ticked(false), (std::vector<bool>{false, false, true, true}));

    // a with c: two groups, a message and nothing written; the picker stays.
    click(w.checkboxdin[0]);
    click(w.Command2);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Can't configure like this!");
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(w.Picture1->isVisible());

    // The message box takes the focus while it is shown and gives it back: the picker stays
    // open with the user's ticks.
    {
        QWidget box;  // stands for the message box, a top-level window of its own
        sink.while_shown = [&](const RecordedMessage&) {
            emit qApp->focusChanged(w.checkboxdin[0], &box);
            emit qApp->focusChanged(&box, w.checkboxdin[0]);
        };
        click(w.Command2);
        sink.while_shown = nullptr;
        ASSERT_EQ(sink.messages.size(), 2u);
        EXPECT_TRUE(w.Picture1->isVisible());
        EXPECT_EQ(w.open_io_row(), 2);
        EXPECT_EQ(ticked(false), (std::vector<bool>{true, false, true, true}));
        EXPECT_TRUE(writes().empty());
    }

    // Another row's ">>" moves the picker there with that row's word.
    live.din_func_words[0] = 0;
    click(w.rows[0].Command1);
    EXPECT_FALSE(w.rows[2].Command1->property("highlighted").toBool());
    EXPECT_EQ(ticked(false), (std::vector<bool>{false, false, false, false}));
    click(w.checkboxdin[0]);
    click(w.checkboxdin[1]);
    click(w.Command2);
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201003, 0x0003}}));
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);
    EXPECT_FALSE(w.rows[0].Command1->property("highlighted").toBool());
}

TEST_F(DigitalIOWindowTest, ColumnHeadingsStandApartInBothLanguages) {
    for (int lang : {0, 1}) {
        cur_lang = lang;
        // Each language gets its own font and point size, so the heading widths are checked with
        // the metrics that language really uses.
        QFont font(lang == 0 ? QString::fromUtf8("宋体") : QString("Tahoma"));
        font.setPointSizeF(lang == 0 ? 9 : 8.5);
        w.setFont(font);
        w.change_my_language();
        for (QGroupBox* frame : {w.Frame1, w.Frame2}) {
            // The heading row: the labels with a text above the first row.
            std::vector<QLabel*> row;
            // The heading row is taken as the visible, non-empty direct child labels above y 27.
            for (QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (!l->isHidden() && !l->text().isEmpty() && l->y() < 27) row.push_back(l);
            ASSERT_GE(row.size(), 5u) << lang;
            // A label's span runs from its left edge to the end of its drawn text, not to its full
            // width; each label must also be wide enough for its text.
            const auto span = [](const QLabel* l) {
                const int text = l->fontMetrics().horizontalAdvance(l->text());
                EXPECT_GE(l->width(), text) << l->text().toStdString();
                return std::pair{l->x(), l->x() + text};
            };
            for (const QLabel* a : row) {
                EXPECT_LE(a->geometry().right(), frame->width()) << a->text().toStdString();
                for (const QLabel* b : row) {
                    if (a != b && a->x() < b->x()) {
                        // For each pair, the text of the label further left must end before the
                        // text of the label to its right begins.
                        EXPECT_LT(span(a).second, span(b).first)
                            << a->text().toStdString() << " runs into " << b->text().toStdString();
                    }
                }
            }
        }
    }
}

TEST_F(DigitalIOWindowTest, PickerClosesWithoutWriting) {
    load(small_list);
    // Rows 8 to 15 are the outputs, so row 9 opens the output picker, Picture2.
    click(w.rows[9].Command1);  // OUT2
    EXPECT_TRUE(w.Picture2->isVisible());
    // A second click on the open row's ">>" closes the picker instead of reopening it.
    click(w.rows[9].Command1);  // a second click on the open row
    EXPECT_FALSE(w.Picture2->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);

    click(w.rows[1].Command1);
    click(w.checkboxdin[0]);
    click(w.Command3);  // X
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);

    click(w.rows[1].Command1);
    // Deactivating the window also closes an open picker, whatever was ticked.
    w.Form_Deactivate();
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);
    EXPECT_TRUE(writes().empty());
    EXPECT_FALSE(w.rows[15].Command1->isEnabled());  // OUT8 has no function
}

// The focus leaving the picker closes it; going to the open row's ">>" lets that button's click
// recognise the open row, so the click closes the picker instead of opening it again.
TEST_F(DigitalIOWindowTest, FocusLeavingThePickerClosesIt) {
    load(small_list);
    // The window must be active for focus changes to take place, and the picker closes on focus
    // changes.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(w.rows[1].Command1);
    // Opening the picker puts the focus on its first box.
    ASSERT_TRUE(w.checkboxdin[0]->hasFocus());
    w.checkboxdin[1]->setFocus();  // inside the panel: nothing happens
    EXPECT_TRUE(w.Picture1->isVisible());
    w.rows[4].Text1->setFocus();
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);
    EXPECT_FALSE(w.rows[1].Command1->property("highlighted").toBool());

    click(w.rows[1].Command1);
    // Focus moving onto the open row's own ">>" hides the panel but keeps that row as the open
    // one, so the click that follows closes it.
    w.rows[1].Command1->setFocus();
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), 1);
    click(w.rows[1].Command1);
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(w.open_io_row(), -1);
    EXPECT_TRUE(writes().empty());
}

TEST_F(DigitalIOWindowTest, ClearButtonsWriteTheirRowsInOrder) {
    load(small_list);
    // The output clear writes 0 to each output key from 0x20101F down to 0x20100F, in the order
    // listed.
    click(w.Command8);
    EXPECT_EQ(writes(), (std::vector<Write>{{0x20101F, 0},
                                            {0x20101E, 0},
                                            {0x201013, 0},
                                            {0x201012, 0},
                                            {0x201011, 0},
                                            {0x201010, 0},
                                            {0x20100F, 0}}));
    // Emptying the port's sent bytes makes the next check see only the next button's writes.
    port.tx.clear();
    // The input clear writes 0 to 0x201003 up to 0x201009 and then 0x20101D, in that order.
    click(w.Command7);
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201003, 0},
                                            {0x201004, 0},
                                            {0x201005, 0},
                                            {0x201006, 0},
                                            {0x201007, 0},
                                            {0x201008, 0},
                                            {0x201009, 0},
                                            {0x20101D, 0}}));
    port.tx.clear();
    // Row 15 has no function in small_list, so its clear writes nothing; row 3's clear writes only
    // its own key, 0x201006.
    click(w.rows[15].Command6);  // OUT8: nothing
    click(w.rows[3].Command6);
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201006, 0}}));
}

TEST_F(DigitalIOWindowTest, SwitchesWaitForTheDriveThenWriteFromThePictures) {
    load(small_list);
    // Before the switch words are read, the picture is disabled and a click writes nothing.
    click(w.rows[2].Image1);
    EXPECT_FALSE(w.rows[2].Image1->isEnabled());
    EXPECT_TRUE(writes().empty());

    live.io_rows[0].simulate = true;
    // Starting from 0x0301, the click on DIN3 sets bit 2, giving 0x0301 | 0x0004 = 0x0305.
    live.dinData = 0x0301;
    read_all_switch_words();
    ASSERT_TRUE(w.rows[2].Image1->isEnabled());
    EXPECT_EQ(shown_dio_picture(w.rows[0].Image1), DioPicture::switch_on);
    click(w.rows[2].Image1);  // DIN3 simulate
    EXPECT_EQ(writes(), (std::vector<Write>{{0x201002, 0x0305}}));
    EXPECT_EQ(shown_dio_picture(w.rows[2].Image1), DioPicture::switch_on);

    port.tx.clear();
    // Only OUT1's bit changes: 0x0080 | 0x0001 = 0x0081 goes to 0x20100D.
    live.doutPolarity = 0x0080;  // OUT8's bit as last read stays
    click(w.rows[8].Image3);     // OUT1 polarity
    EXPECT_EQ(writes(), (std::vector<Write>{{0x20100D, 0x0081}}));
}

TEST_F(DigitalIOWindowTest, RowsShowTheMonitorAnswers) {
    // After notify_io, each row's text and state pictures follow the values set in LiveStatus.
    load(small_list);
    live.io_rows[1].real = true;       // DIN2 real
    live.io_rows[1].internal = false;  // effective
    live.io_rows[10].real = true;      // OUT3 real
    live.io_rows[1].text = "Enable+Reset Errors";
    live.notify_io();
    EXPECT_EQ(w.rows[1].Text1->text(), "Enable+Reset Errors");
    EXPECT_EQ(shown_dio_picture(w.rows[1].Image2), DioPicture::state_on);
    EXPECT_EQ(shown_dio_picture(w.rows[1].Image4), DioPicture::state_off);
    EXPECT_EQ(shown_dio_picture(w.rows[10].Image4), DioPicture::state_on);
    EXPECT_FALSE(w.rows[10].Image2->isVisible());  // an output's internal state is not shown
}

// Every state lamp shown stands under the heading that names what it shows, in both editions:
// under "Real" the row's real state, under "Internal" the state the drive works with.
TEST_F(DigitalIOWindowTest, EachStateLampStandsUnderTheHeadingOfWhatItShows) {
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "partner" : "standard");
        // The check runs over both editions because the partner edition moves and hides columns.
        w.apply_edition(partner);
        for (QGroupBox* frame : {w.Frame1, w.Frame2}) {
            const bool output = frame == w.Frame2;
            std::vector<QLabel*> headings;
            for (QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l->isVisible() && (l->text() == "Real" || l->text() == "Internal"))
                    headings.push_back(l);
            // Frame1 holds rows 0 to 7, the inputs; Frame2 holds rows 8 to 15, the outputs. Hidden
            // rows are skipped.
            for (int r = output ? 8 : 0; r < (output ? 16 : 8); ++r) {
                if (!w.rows[r].Label2->isVisible()) continue;
                SCOPED_TRACE(w.rows[r].Label2->text().toStdString());
                bool real_shown = false;
                for (QLabel* lamp : {w.rows[r].Image2, w.rows[r].Image4}) {
                    if (!lamp->isVisible()) continue;
                    const QLabel* over = nullptr;
                    for (QLabel* h : headings) {
                        const int centre = h->geometry().center().x();
                        // A lamp lies under a heading when that heading's centre x falls within
                        // the lamp's left and right edges.
                        if (lamp->x() <= centre && centre <= lamp->geometry().right()) over = h;
                    }
                    ASSERT_NE(over, nullptr) << "a state lamp under no heading";
                    const bool real_column = over->text() == "Real";
                    real_shown = real_shown || real_column;
                    for (const bool real : {true, false}) {
                        // Real and internal are set opposite each other, so a lamp showing the
                        // other state than its heading names is caught in one of the two passes.
                        live.io_rows[r].real = real;
                        live.io_rows[r].internal = !real;
                        live.notify_io();
                        const bool lit = real_column ? real : !real;
                        EXPECT_EQ(shown_dio_picture(lamp),
                                  lit ? DioPicture::state_on : DioPicture::state_off)
                            << over->text().toStdString();
                    }
                }
                EXPECT_TRUE(real_shown) << "no lamp under Real";
            }
        }
    }
}

TEST_F(DigitalIOWindowTest, PartnerEditionHidesRowsAndReservesFunctions) {
    // The project list has 36 inputs, more than the picker shows at once, so its scroll bar must
    // appear and scrolling must move the boxes up.
    load(project_list_text());
    ASSERT_EQ(w.checkboxdin.size(), 36u);
    EXPECT_TRUE(w.VScroll1->isVisibleTo(w.Picture1));
    const int before = w.checkboxdin[35]->y();
    w.VScroll1->setValue(1);
    EXPECT_LT(w.checkboxdin[35]->y(), before);

    const int standard_height = w.height();
    w.apply_edition(true);
    EXPECT_LT(w.height(), standard_height);
    for (int r = 0; r < 16; ++r) {
        // In the partner edition rows 7, 13, 14 and 15 lose their clear button and switch picture;
        // every other row keeps both.
        const bool shown = r != 7 && r != 13 && r != 14 && r != 15;
        EXPECT_EQ(w.rows[r].Command6->isVisible(), shown) << r;
        EXPECT_EQ(w.rows[r].Image1->isVisible(), shown) << r;
    }
    for (const auto& [output, j] : std::vector<std::pair<bool, int>>{{false, 10},
                                                                     {false, 11},
                                                                     {false, 16},
                                                                     {false, 22},
                                                                     {true, 11},
                                                                     {true, 12},
                                                                     {true, 13},
                                                                     {true, 14},
                                                                     {true, 16}}) {
        QCheckBox* b = (output ? w.checkboxdout : w.checkboxdin)[j];
        EXPECT_EQ(b->text(), "Reserved") << j;
        EXPECT_FALSE(b->isEnabled()) << j;
        // Switching to the other language and back keeps each reserved box disabled and its text
        // on the reserved wording.
        cur_lang = 0;
        w.change_my_language();
        EXPECT_EQ(b->text(), QString::fromUtf8("保留")) << j;
        EXPECT_FALSE(b->isEnabled()) << j;
        cur_lang = 1;
        w.change_my_language();
    }
    EXPECT_EQ(w.checkboxdin[9]->text(), "Din Vel Index1");
    cur_lang = 0;
    w.change_my_language();
    EXPECT_EQ(w.checkboxdin[9]->text(), QString::fromUtf8("Din速度索引1"));
    EXPECT_EQ(w.Frame1->title(), QString::fromUtf8("数字输入"));
}

struct ErrorsWindowTest : ::testing::Test, FakeLink {
    ErrorsWindow w{link, st, live};
    void SetUp() override {
        cur_lang = 1;
        w.change_my_language();
        w.show();
    }
    void TearDown() override { cur_lang = 1; }
    // Box b is bit b of the first mask word and box 16 + b is bit b of the second; both words are
    // then marked read and the window notified.
    void read_masks(std::uint16_t m1, std::uint16_t m2) {
        for (int b = 0; b < 16; ++b) {
            live.mask_boxes[b] = (m1 >> b) & 1;
            live.mask_boxes[16 + b] = (m2 >> b) & 1;
        }
        live.mark_read(st.background_epoch, LiveWord::mask1);
        live.mark_read(st.background_epoch, LiveWord::mask2);
        live.notify_errors();
    }
};

TEST_F(ErrorsWindowTest, WordsAndLampsFollowTheDrive) {
    EXPECT_EQ(w.Label39->text(), "0000");
    EXPECT_EQ(shown_lamp(w.Image1[0]), Lamp::grey);
    live.error_labels[0] = "0011";
    // Bits 0 and 4 of 0x0011 turn lamps 0 and 4 red; the lamps of the second word are left alone
    // and stay grey.
    for (int i = 0; i < 16; ++i) live.error_lamps[i] = (0x0011 >> i) & 1 ? Lamp::red : Lamp::green;
    live.notify_errors();
    EXPECT_EQ(w.Label39->text(), "0011");
    EXPECT_EQ(w.Label40->text(), "0000");
    EXPECT_EQ(shown_lamp(w.Image1[0]), Lamp::red);
    EXPECT_EQ(shown_lamp(w.Image1[1]), Lamp::green);
    EXPECT_EQ(shown_lamp(w.Image1[4]), Lamp::red);
    EXPECT_EQ(shown_lamp(w.Image1[16]), Lamp::grey);
    // Each box is labelled with its bit's value in hex within its own word: bit 0 is 0001, and box
    // 31 (bit 15 of the second word) is 8000.
    EXPECT_EQ(w.Check1[0]->text(), "0001");
    EXPECT_EQ(w.Check1[31]->text(), "8000");
}

TEST_F(ErrorsWindowTest, FaultTextsKeepTheirLabelIds) {
    struct Case {
        const char* id;
        const char* text;
    } cases[] = {
        {"Label4", "Extended Error"}, {"Label19", "EEPROM data"},     {"Label35", "Current sensor"},
        {"Label29", "STO1"},          {"Label20", "Master counting"},
    };
    for (const Case& c : cases) {
        const auto* label = w.findChild<QLabel*>(c.id);
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_EQ(label->text(), c.text) << c.id;
    }
}

TEST_F(ErrorsWindowTest, MaskBoxesWaitForBothWordsAndOnlyAClickWrites) {
    // With only the first mask word read, the boxes stay disabled and a click on one writes
    // nothing.
    live.mark_read(st.background_epoch, LiveWord::mask1);
    live.notify_errors();
    EXPECT_FALSE(w.Check1[0]->isEnabled());
    click(w.Check1[0]);
    read_masks(0x0010, 0x8001);  // a programmatic update writes nothing
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(w.Check1[16]->isChecked());
    EXPECT_TRUE(w.Check1[31]->isChecked());
    EXPECT_TRUE(w.Check1[4]->isChecked());
    EXPECT_FALSE(w.Check1[4]->isEnabled());  // never offered
    ASSERT_TRUE(w.Check1[17]->isEnabled());
    click(w.Check1[17]);
    // 0x8001 with bit 1 set gives 0x8003, written to the second mask key 0x260504.
    EXPECT_EQ(writes(), (std::vector<Write>{{0x260504, 0x8003}}));
    port.tx.clear();
    click(w.Check1[0]);  // the disabled bit 4 keeps its state in the word
    // 0x0010 with bit 0 set gives 0x0011 for the first mask key, 0x260501; bit 4 keeps its read
    // value even though its box is disabled.
    EXPECT_EQ(writes(), (std::vector<Write>{{0x260501, 0x0011}}));

    // Restarting the background cycle starts a new epoch, so the earlier mask reads no longer
    // count.
    st.restart_background();  // a new connection: the boxes wait again
    live.notify_errors();
    EXPECT_FALSE(w.Check1[17]->isEnabled());
}

TEST_F(ErrorsWindowTest, PartnerReservedRowsAndTwoLineTexts) {
    // Label 13 sets the height of one line, which the two-line labels are measured against.
    const int one_line = w.labels[13]->height();
    EXPECT_EQ(w.labels[2]->height(), 2 * one_line);  // "Encoder UVW or Encoder" / "internal"
    EXPECT_EQ(w.labels[1]->height(), one_line);
    w.apply_edition(true);
    EXPECT_EQ(w.labels[2]->text(), "Encoder internal");
    EXPECT_EQ(w.labels[2]->height(), one_line);
    read_masks(0, 0);
    for (int lang : {1, 0}) {
        cur_lang = lang;
        w.change_my_language();
        // In the partner edition bits 21, 22, 23, 28 and 30 are reserved in both languages and
        // their boxes stay disabled; bit 20 is still offered.
        for (int k : {21, 22, 23, 28, 30}) {
            EXPECT_EQ(w.labels[k]->text(), lang ? QString("Reserved") : QString::fromUtf8("保留"));
            EXPECT_FALSE(w.Check1[k]->isEnabled()) << k;
        }
        EXPECT_TRUE(w.Check1[20]->isEnabled());
    }
}

// The lines a label draws, as its own text document lays them out (a plain text: its lines).
QStringList drawn_lines(QLabel* label) {
    // grab() paints the label, which lays out its text document before its lines are read.
    label->grab();  // laid out as it is painted
    const auto* doc = label->findChild<QTextDocument*>();
    // With no document, or a plain-text label, the lines are just the text split at each newline.
    if (!doc || label->textFormat() == Qt::PlainText) return label->text().split(QLatin1Char('\n'));
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            lines << b.text().mid(line.textStart(), line.textLength());
        }
    return lines;
}

// A text set on two lines breaks where a blank stood: the second line starts flush with the first,
// in either language and edition.
TEST_F(ErrorsWindowTest, NoLineStartsWithTheBlankItBrokeAt) {
    for (const bool partner : {false, true})
        for (const int lang : {1, 0}) {
            cur_lang = lang;
            w.apply_edition(partner);
            // Every error label is checked in each edition and language pair.
            for (int k = 0; k < error_boxes; ++k)
                for (const QString& line : drawn_lines(w.labels[k]))
                    EXPECT_FALSE(line.startsWith(QLatin1Char(' ')) || line.startsWith(QChar::Nbsp))
                        << "\"" << line.toStdString() << "\" of bit " << k << ", lang " << lang
                        << (partner ? ", partner" : ", standard");
        }
    cur_lang = 1;
    w.apply_edition(false);
    const struct {
        int bit;
        QStringList lines;
    } two_lines[] = {{2, {"Encoder UVW or Encoder", "internal"}},
                     {3, {"Encoder counting or Encoder", "CRC"}},
                     {14, {"Motor Commutation or Encoder", "information"}}};
    for (const auto& c : two_lines) {
        QStringList lines = drawn_lines(w.labels[c.bit]);
        // Line separators are removed so that only the words on each drawn line are compared.
        for (QString& l : lines) l.remove(QChar::LineSeparator);
        EXPECT_EQ(lines.join(" | ").toStdString(), c.lines.join(" | ").toStdString()) << c.bit;
    }
}

TEST(ErrorHistoryWindowTest, TimerShowsTheHiddenGridNewestFirst) {
    ParamPage page("ErrorHistory", QString::fromUtf8("历史故障/Error History"), "");
    PageGrid& grid = *page.grid_in_view();
    // Record k: code k, 310.6 V, speed, current 12.345, temperature, mode 250, time, PWM.
    const double times[8] = {10, 30, 20, 0, 0, 0, 0, 1234.5};
    for (int k = 0; k < 8; ++k) {
        const QStringList fields{
            QString::number(k),        "310.6", "1500", "12.345", "40", k == 0 ? "250" : "3",
            QString::number(times[k]), "on"};
        // Each record's eight fields go into the hidden grid one item each, with the value in the
        // fifth column.
        for (const QString& v : fields) grid.AddItem({"", "", "", "", v, ""});
    }
    ErrorHistoryWindow w(page);
    cur_lang = 1;
    w.change_my_language();
    EXPECT_EQ(w.windowTitle(), "Error History");
    EXPECT_EQ(w.MSHFlexGrid2->item(0, 8)->text(), "Time Min");
    // The history page itself stays hidden; the window shows a copy of its grid.
    EXPECT_FALSE(page.Visible());
    // One timer tick copies the hidden grid into the shown grid, newest first.
    w.Timer1_Timer();
    const auto cell = [&](int r, int c) { return w.MSHFlexGrid2->item(r, c)->text(); };
    // Newest first: 1234.5 (record 7), 30 (1), 20 (2), 10 (0), then 3..6 in record order.
    const QStringList codes{"7", "1", "2", "0", "3", "4", "5", "6"};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(cell(r, 1), codes[r - 1]) << r;
    EXPECT_EQ(cell(1, 8), "1234.50");
    // Record 0's mode 250 is shown as a signed byte, 250 - 256 = -6, in row 4 where record 0
    // sorts.
    EXPECT_EQ(cell(4, 6), "-6");
    // 310.6 is shown rounded to 311, 12.345 to one decimal (12.3) and 1234.5 with two decimals;
    // column 0 holds the row number.
    EXPECT_EQ(cell(1, 2), "311");
    EXPECT_EQ(cell(1, 4), "12.3");
    EXPECT_EQ(cell(1, 7), "on");
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_TRUE(w.Timer1.isActive());
}

TEST(ErrorHistoryWindowTest, FaultCodesAndHeadingsAreWhole) {
    ParamPage page("ErrorHistory", QString::fromUtf8("历史故障/Error History"), "");
    PageGrid& grid = *page.grid_in_view();
    for (int k = 0; k < 8; ++k) {
        const QStringList fields{k == 0 ? "?????" : QString::number(0x7380 + k, 16).toUpper(),
                                 "310.6", "-1500", "12.345", "40", "3",
                                 QString::number(100000 + k), "65535"};
        for (const QString& v : fields) grid.AddItem({"", "", "", "", v, ""});
    }
    ErrorHistoryWindow w(page);
    w.show();
    for (int lang : {1, 0}) {
        cur_lang = lang;
        w.change_my_language();
        w.Timer1_Timer();
        // Processing events lets the grid finish laying itself out before its columns are
        // measured.
        QApplication::processEvents();
        QTableWidget* g = w.MSHFlexGrid2;
        const QFontMetrics fm = g->fontMetrics();
        int all = 0;
        for (int c = 0; c < 9; ++c) {
            all += g->columnWidth(c);
            for (int r = 0; r <= 8; ++r)
                EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(g->item(r, c)->text()) + 4)
                    << "row " << r << " col " << c << ": " << g->item(r, c)->text().toStdString();
        }
        // Every column lies inside the grid, and the grid inside the window.
        EXPECT_LE(all, g->viewport()->width()) << g->width() << " " << g->verticalScrollBar()->isVisible() << " " << g->horizontalScrollBar()->isVisible();
        EXPECT_LE(g->geometry().right(), w.width() - 1);
    }
}

}  // namespace
}  // namespace tavro::testing
