// The RS485 and Homing2 windows over a serial port in memory: a user's pick, click or Enter is
// forwarded to the model and writes one frame; a selection or tick made by the program and a
// polled value write nothing; the composer's options give the method, its picture and
// description in both languages; a close discards the RS485 window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "polled_pages_fixture.h"
#include "setup/ui/homing2_window.h"
#include "setup/ui/rs485_window.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

constexpr std::uint8_t write1 = 0x2F, write2 = 0x2B, write4 = 0x23;

struct SetupWindows : PolledPagesFixture {
    void SetUp() override {
        PolledPagesFixture::SetUp();
        // The pictures and descriptions as the build draws them into the program folder.
        const QDir pics(QStringLiteral(TAVRO_PROGRAM_DIR "/HomingPics"));
        for (const QString& f : pics.entryList(QDir::Files))
            QFile::copy(pics.filePath(f), dir.filePath(homing_pics_folder + "/" + f));
    }
    // A description file's text as the description box shows it.
    QString pics_file(const QString& name) {
        QFile f(dir.filePath(homing_pics_folder + "/" + name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).replace("\r\n", "\n");
    }
    // A user's key press on a box that holds the focus.
    static void key(QWidget* w, Qt::Key k) {
        w->setFocus();
        QTest::keyClick(w, k);
    }
};

TEST_F(SetupWindows, Rs485PicksWriteOneFrameAndProgramChangesWriteNothing) {
    Rs485Window w(writer);
    w.change_my_language();
    w.show();
    EXPECT_EQ(w.windowTitle(), "RS485 Set");
    EXPECT_EQ(w.Label[3]->text(), "Stop Bit");
    EXPECT_FALSE(w.Combo2->isEnabled());
    EXPECT_EQ(w.Combo3->currentText(), "NONE");

    // Polled answers select their items; the program's own selections write nothing.
    w.polled()->set_ods(270, 0);
    w.polled()->set_ods(8, 1);
    w.polled()->set_ods(1, 2);
    EXPECT_EQ(w.Combo1->currentText(), "38400");
    EXPECT_EQ(w.Combo4->currentText(), "1");
    EXPECT_EQ(w.Combo5->currentText(), "Tavro RS232");
    w.Combo1->setCurrentIndex(3);
    EXPECT_TRUE(sent().empty());

    struct Case {
        QComboBox* box;
        Qt::Key k;
        std::uint8_t command;
        std::int32_t key;
        std::uint32_t value;
    };
    // From "115200" up to "38400"; from "1" down to "2"; from "Tavro RS232" up to "MODBUS".
    for (const Case& c : {Case{w.Combo1, Qt::Key_Up, write2, 0x2FE200, 270},
                          Case{w.Combo4, Qt::Key_Down, write2, 0x65100E, 9},
                          Case{w.Combo5, Qt::Key_Up, write1, 0x65100C, 0}}) {
        key(c.box, c.k);
        const auto f = sent();
        ASSERT_EQ(f.size(), 1u) << c.key;
        EXPECT_EQ(f[0].command, c.command);
        EXPECT_EQ(f[0].key, c.key);
        EXPECT_EQ(f[0].data, c.value);
    }
}

TEST_F(SetupWindows, Rs485CloseDiscardsItsStateAndAMissingKeyFileDisablesIt) {
    Rs485Window w(writer);
    w.show();
    w.polled()->set_ods(90, 0);
    EXPECT_EQ(w.Combo1->currentText(), "115200");
    EXPECT_TRUE(w.polled()->Visible());

    w.hide();
    EXPECT_FALSE(w.polled()->Visible());
    EXPECT_EQ(w.Combo1->currentIndex(), -1);
    EXPECT_EQ(w.model().last_pick(0), -1);

    // Made again at its next use: the key file is read afresh.
    ASSERT_TRUE(QFile::remove(dir.filePath("sys/RS485.ini")));
    w.show();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(w.polled()->get_ODS_Num(), 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains("RS485.ini"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(SetupWindows, Homing2ParameterLabelsAreWholeAndClearOfTheirBoxes) {
    Homing2Window w(writer);
    const QWidget* values[] = {w.Text2, w.Text3, w.Text4, w.Text5, w.Text6, w.Combo2};
    for (int lang : {1, 0, 1}) {
        cur_lang = lang;
        QFont font(lang == 0 ? QString::fromUtf8("宋体") : QString("Tahoma"));
        font.setPointSizeF(lang == 0 ? 9 : 11);  // a larger font than the layout's as well
        w.setFont(font);
        w.change_my_language();
        int labels = 0;
        for (const QLabel* l : w.findChildren<QLabel*>()) {
            if (!l->autoFillBackground() ||
                l->palette().color(QPalette::Window) != QColor(224, 228, 227))
                continue;
            ++labels;
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->text().toStdString();
            for (const QWidget* v : values)
                EXPECT_FALSE(l->geometry().intersects(v->geometry())) << l->text().toStdString();
        }
        EXPECT_GE(labels, 6) << lang;
        for (const QWidget* v : values) EXPECT_LE(v->geometry().right(), w.width() - 1);
    }
}

TEST_F(SetupWindows, Homing2ComposerShowsMethodPictureAndDescription) {
    Homing2Window w(writer);
    w.change_my_language();
    w.show();
    // Loaded with the trigger Disabled: method 0, no picture, the heading alone.
    EXPECT_EQ(w.Text1->text(), "0");
    EXPECT_TRUE(w.Text1->isEnabled());
    EXPECT_TRUE(w.picture.isNull());
    EXPECT_EQ(w.RichTextBox1->toPlainText(), "Description:\n");

    // Index signal, limit switch only, negative limit: 1, direction follows, Frame2 disabled.
    w.Option1[0]->click();
    EXPECT_TRUE(w.option_frames[0]->isVisible());
    EXPECT_FALSE(w.option_frames[4]->isVisible());
    EXPECT_FALSE(w.Text1->isEnabled());
    w.Check1->click();
    w.Option[4]->click();
    EXPECT_EQ(w.Text1->text(), "1");
    EXPECT_TRUE(w.Option[3]->isChecked());
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.picture.isNull());

    // Home switch, negative direction, low level: 22; with the limit switch, positive
    // direction, high level, negative limit: 29.
    w.Option1[2]->click();
    w.Option[17]->click();
    w.Option[13]->click();
    EXPECT_EQ(w.Text1->text(), "22");
    w.Check5->click();
    w.Option[16]->click();
    w.Option[12]->click();
    w.Option[14]->click();
    EXPECT_EQ(w.Text1->text(), "29");
    EXPECT_TRUE(w.RichTextBox1->toPlainText().endsWith(pics_file("17-30_EN.txt")));

    // Special method, mechanical limit, negative, index after reverse: -20.
    w.Option1[3]->click();
    EXPECT_FALSE(w.Frame10->isEnabled());
    w.Option[18]->click();
    EXPECT_TRUE(w.Frame10->isEnabled());
    w.Option[21]->click();
    w.Check7->click();
    EXPECT_EQ(w.Text1->text(), "-20");
    const QString english = w.RichTextBox1->toPlainText();
    EXPECT_EQ(english, "Description:\n" + pics_file("-20-21_EN.txt"));

    // The language switch follows with picture and description.
    cur_lang = 0;
    w.change_my_language();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("原点定义"));
    EXPECT_EQ(w.Text1->text(), "-20");
    EXPECT_EQ(w.RichTextBox1->toPlainText(),
              QString::fromUtf8("描述:\n") + pics_file("-20-21.txt"));
    EXPECT_EQ(w.Combo1->itemText(1), QString::fromUtf8("1:运行到触发位置"));
    EXPECT_TRUE(sent().empty());  // composing writes nothing
}

TEST_F(SetupWindows, Homing2TypedMethodIsFilteredAndChecked) {
    Homing2Window w(writer);
    w.show();
    w.Text1->clear();
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, "-2.a0");  // "." and letters are refused
    EXPECT_EQ(w.Text1->text(), "-20");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_FALSE(w.picture.isNull());
    EXPECT_TRUE(w.RichTextBox1->toPlainText().endsWith(pics_file("-20-21_EN.txt")));

    for (const char* typed : {"15", "31", "-19"}) {
        sink.messages.clear();
        w.Text1->setText(typed);
        QTest::keyClick(w.Text1, Qt::Key_Return);
        ASSERT_EQ(sink.messages.size(), 1u) << typed;
        EXPECT_EQ(sink.messages[0].text, "Wrong Input");
        EXPECT_EQ(w.Text1->text(), "0");
        // The picture and description of the last good method stay.
        EXPECT_FALSE(w.picture.isNull());
    }
    w.Text1->setText("0");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.picture.isNull());
    EXPECT_EQ(w.RichTextBox1->toPlainText(), "Description:\n");

    // Write Down: a valid method as one byte to 0x6098:00, an invalid one refused.
    w.Text1->setText("-20");
    w.Command1->click();
    auto f = sent();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, write1);
    EXPECT_EQ(f[0].key, 0x609800);
    EXPECT_EQ(f[0].data & 0xFF, 0xECu);
    w.Text1->setText("15");
    w.Command1->click();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(w.Text1->text(), "0");
}

TEST_F(SetupWindows, Homing2ParametersWriteOnUserActionsOnly) {
    Homing2Window w(writer);
    w.show();
    HomingPage& m = w.model();

    // Polled values reach their controls and write nothing.
    w.polled()->set_ods(512, 2);
    w.polled()->set_ods(2, 4);
    w.polled()->set_ods(1, 7);
    w.polled()->set_ods(2, 8);
    w.polled()->set_ods(35, 1);
    EXPECT_EQ(w.Text2->text(), "1875.00");
    EXPECT_TRUE(w.Check4->isChecked());
    EXPECT_EQ(w.Combo1->currentIndex(), 1);
    EXPECT_EQ(w.Combo2->currentIndex(), 2);
    EXPECT_EQ(w.Label3->text(), "35");
    w.Check4->setChecked(false);
    w.Combo2->setCurrentIndex(0);
    EXPECT_TRUE(sent().empty());

    // 1875 rpm with the reference value 1: a 4-byte write of 512; the focus leaves the box.
    w.Text2->setFocus();
    w.Text2->setText("1875");
    QTest::keyClick(w.Text2, Qt::Key_Return);
    auto f = sent();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, write4);
    EXPECT_EQ(f[0].key, m.get_ods(2));
    EXPECT_EQ(f[0].data, 512u);
    EXPECT_EQ(w.focusWidget(), w.RichTextBox1);

    // A current whose raw value needs more than 16 bits is refused and the box keeps it.
    w.Text6->setFocus();
    w.Text6->setText("20");  // 20 * 2048 / 100 * 10 = 4096 fits
    QTest::keyClick(w.Text6, Qt::Key_Return);
    f = sent();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, write2);
    EXPECT_EQ(f[0].data, 4096u);
    w.Text6->setFocus();
    w.Text6->setText("200");  // 40960 does not
    QTest::keyClick(w.Text6, Qt::Key_Return);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(w.Text6->text(), "200");
    EXPECT_FALSE(sink.messages.empty());

    // A box the user is typing in keeps the text while polled values arrive.
    w.Text3->setFocus();
    w.Text3->setText("12");
    w.polled()->set_ods(7, 0);
    EXPECT_EQ(w.Text3->text(), "12");
    w.RichTextBox1->setFocus();
    w.polled()->set_ods(7, 0);
    EXPECT_EQ(w.Text3->text(), "7");

    // Tick and picks.
    w.Check4->click();
    key(w.Combo2, Qt::Key_Down);
    key(w.Combo1, Qt::Key_Up);
    f = sent();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].key, m.get_ods(4));
    EXPECT_EQ(f[0].data, 1u);
    EXPECT_EQ(f[1].key, m.get_ods(8));
    EXPECT_EQ(f[1].data, 1u);
    EXPECT_EQ(f[2].key, m.get_ods(7));
    EXPECT_EQ(f[2].data, 0u);
    for (const SentFrame& s : f) EXPECT_EQ(s.command, write1);
}

TEST_F(SetupWindows, Homing2WithoutItsKeyFileKeepsTheComposerAndDisablesTheParameters) {
    ASSERT_TRUE(QFile::remove(dir.filePath("sys/HomingMode.ini")));
    Homing2Window w(writer);
    w.show();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains("HomingMode.ini"));
    EXPECT_FALSE(w.Text2->isEnabled());
    EXPECT_FALSE(w.Combo2->isEnabled());
    EXPECT_EQ(w.polled()->get_ODS_Num(), 0);
    w.Option1[1]->click();
    w.Option[9]->click();
    EXPECT_EQ(w.Text1->text(), "17");
    EXPECT_TRUE(w.Option[10]->isChecked());
    w.Check4->click();  // disabled: no write
    EXPECT_TRUE(sent().empty());
}

}  // namespace
