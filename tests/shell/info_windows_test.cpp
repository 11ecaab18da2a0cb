// The information windows: About in both editions and its web address, the ModBus list, the
// motor list and the set-up wizard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "dictionary/dictionary.h"
#include "dictionary/od_record.h"
#include "drawn_face.h"
#include "info/info_texts.h"
#include "info/ui/about_window.h"
#include "info/ui/easy1_window.h"
#include "info/ui/modbus_window.h"
#include "info/ui/motorcodes_window.h"
#include "platform/twips.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::drawn_face;
using tavro::testing::ShellFixture;

namespace {

// Adds to the shell fixture two helpers: one that writes the motor list before the program starts,
// and one that finds an already made window by its name in all_forms.
struct Info : ShellFixture {
    // Writes the bytes as given into sys/motorcode.ini under the test folder, so it must run
    // before start(). Its ASSERT can only end this helper, not the test, which is why the caller
    // further down wraps it in ASSERT_NO_FATAL_FAILURE.
    void write_motor_list(const QByteArray& text) {
        QFile f(dir.filePath("sys/motorcode.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    template <typename W>
    W* window(const char* name) {
        // The dynamic_cast gives null when the window found is not a W; the About test checks for
        // that with ASSERT_NE.
        return dynamic_cast<W*>(w->all_forms.find(name)->window);
    }
};

// In the program's own edition the partner's label and image stay hidden. Clicking the address
// goes through open_url, which the test replaces so that nothing is launched.
TEST_F(Info, AboutShowsTheEditionsTextsAndOpensOnlyWebAddresses) {
    ASSERT_TRUE(start());
    auto* about = window<AboutWindow>("About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Label1->text(), "TavroServo+");
    EXPECT_TRUE(about->Label6->isHidden());
    EXPECT_TRUE(about->Image2->isHidden());
    // Both layout values are turned into pixels one by one before subtracting, so the expected x
    // carries the rounding of each conversion.
    EXPECT_EQ(about->Label1->x(), twips_to_px(1830) - twips_to_px(75));
    std::vector<QUrl> opened;
    // The recorder takes the place of the browser: every address the click would open lands in
    // `opened`.
    about->open_url = [&](const QUrl& u) { opened.push_back(u); };
    about->Label5_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");
    // A local file URL, a bare path, a script scheme and an http address with no host. None of
    // them may be opened, so the count stays at the one https address.
    for (const char* text :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http://"}) {
        about->Label5->setText(text);
        about->Label5_Click();
    }
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Info, AboutOfThePartnerEditionKeepsItsNoticeOnOneLine) {
    // A Servo.dat beside tavro.dat makes the program start as the partner edition, so the copy has
    // to come before start().
    QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
    ASSERT_TRUE(start());
    auto* about = window<AboutWindow>("About");
    EXPECT_EQ(about->Label1->text(), "QRVL Configurator");
    EXPECT_FALSE(about->Label6->isHidden());
    // For each language the notice is laid out left to right: Image2 starts 10 twips after Label3
    // ends, and Label6 30 twips after Image2. The link's size follows the language: 11 points in
    // Chinese, 9 in English.
    for (std::uint8_t lang : {0, 1}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        EXPECT_EQ(about->Image2->x(),
                  about->Label3->x() + about->Label3->width() + twips_to_px(10));
        EXPECT_EQ(about->Label6->x(),
                  about->Image2->x() + about->Image2->width() + twips_to_px(30));
        EXPECT_EQ(about->Label5->font().pointSize(), lang == 0 ? 11 : 9);
        EXPECT_TRUE(about->Label5->font().underline());
    }
}

TEST_F(Info, EveryLineOfAboutLiesInsideItsWindowInBothEditionsAndLanguages) {
    for (bool partner : {false, true}) {
        // reset() drops the running program so that start() can begin it again; the files in the
        // test folder stay as they are.
        w.reset();
        if (partner) QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        ASSERT_TRUE(start());
        auto* about = window<AboutWindow>("About");
        // The languages go 0, 1, 0, so the return to Chinese after English is checked as well as
        // the first showing.
        for (std::uint8_t lang : {0, 1, 0}) {
            lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
            for (QLabel* l : about->findChildren<QLabel*>()) {
                if (l->isHidden() || l->text().isEmpty()) continue;
                // The text's advance in the label's own font, added to the label's x, must end
                // within the window's width.
                const int ink = QFontMetrics(l->font()).horizontalAdvance(l->text());
                EXPECT_LE(l->x() + ink, about->width())
                    << l->text().toStdString() << " partner " << partner << " lang " << int(lang);
            }
            // The frame shows the whole window.
            EXPECT_GE(w->all_forms.find("About")->frame()->width(), about->width());
        }
    }
}

// Builds the expected index column straight from the dictionary table, not from the window, then
// compares it with the grid row by row.
TEST_F(Info, TheModbusListHoldsTheObjectsWithAnAddressAndTheNameOfTheLanguage) {
    ASSERT_TRUE(start());
    // Independently of the list: the records whose Modbus field does not begin with "N".
    QStringList want;
    const auto& table = od_dictionary().od_table();
    // The loop leaves out the table's last record. Writing i + 1 < size, rather than i < size - 1,
    // also keeps an empty table from underflowing.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const QByteArray field = table[i].field(od_field::modbus);
        if (!field.startsWith('N')) want << QString::fromLatin1(table[i].field(od_field::index));
    }
    ASSERT_FALSE(want.isEmpty());
    w->switch_to_english();
    w->menu_click("ModBusList");
    auto* list = window<ModbusWindow>("modbus");
    QTableView* g = list->MSHFlexGrid1;
    // Count and order must both match, with the index in column 1.
    ASSERT_EQ(g->model()->rowCount(), want.size());
    for (int r = 0; r < g->model()->rowCount(); ++r)
        ASSERT_EQ(g->model()->index(r, 1).data().toString(), want[r]) << r;
    EXPECT_TRUE(g->isColumnHidden(3));
    EXPECT_FALSE(g->isColumnHidden(4));
    // In English column 4 shows, at 7/20 of the grid's width rounded: a 400 px grid gives 140 px.
    // Chinese swaps columns 3 and 4.
    EXPECT_EQ(g->columnWidth(4), qRound(g->width() * 7 / 20.0));
    w->switch_to_chinese();
    EXPECT_FALSE(g->isColumnHidden(3));
    EXPECT_TRUE(g->isColumnHidden(4));
    // Closed by the user: hidden, the rows kept.
    list->close();
    w->menu_click("ModBusList");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(g->model()->rowCount(), want.size());
}

// Proportional letters of very different widths test whether the list's face keeps every character
// the same width.
TEST_F(Info, TheMotorListLinesUpItsColumnsInEitherLanguage) {
    // Columns lined up with blanks, behind letters of very different widths in a proportional
    // face: each column starts at the same character on every line.
    const QStringList lines = {"Code  Model         Power",  //
                               "0101  iiiilll.11    50",     //
                               "WWWW  MMMMWWWWmm    1000",   //
                               "i.1   m_M           7"};
    write_motor_list(lines.join('\n').toUtf8());
    ASSERT_TRUE(start());
    w->menu_click("moremotors");
    auto* list = window<MotorcodesWindow>("Motorcodes")->RichTextBox1;
    ASSERT_EQ(list->document()->blockCount(), lines.size());
    QList<int> column_starts;
    // A column starts at position 0 or at a non-blank right after a blank. The header line gives
    // 0, 6 and 20.
    for (int i = 0; i < lines[0].size(); ++i)
        if (lines[0][i] != ' ' && (i == 0 || lines[0][i - 1] == ' ')) column_starts << i;
    ASSERT_EQ(column_starts, (QList<int>{0, 6, 20}));
    // Where the user sees a character of the list begin.
    auto x_of = [&](int line, int character) {
        QTextCursor c(list->document()->findBlockByNumber(line));
        c.setPosition(c.block().position() + character);
        return list->cursorRect(c).x();
    };
    // The order 1, 0, 1 checks both directions of the switch. processEvents lets the relayout
    // after the font change finish before any positions are read.
    for (std::uint8_t lang : {1, 0, 1}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        QApplication::processEvents();
        for (int line = 1; line < lines.size(); ++line)
            for (int column : column_starts)
                EXPECT_EQ(x_of(line, column), x_of(0, column))
                    << "line " << line << " column at " << column << " lang " << int(lang) << " in "
                    << QFontInfo(list->font()).family().toStdString();
        EXPECT_GT(x_of(0, column_starts.last()), x_of(0, 0)) << int(lang);
        const QFontMetrics m(list->font());
        // Equal advances for thin and wide letters show that the font is fixed-pitch.
        EXPECT_EQ(m.horizontalAdvance("iiii1111"), m.horizontalAdvance("MMMMWWWW")) << int(lang);
        // The list keeps the size of the language's font.
        EXPECT_EQ(list->font().pointSizeF(), lang == 0 ? 11.0 : 9.0) << int(lang);
    }
}

// The list is drawn in DejaVu Sans Mono, installed with the program, in either language, whatever
// other monospace face the system has: Noto Sans Mono (fonts-noto-mono) lines up as well, but its
// lines are a sixth taller and fewer motors are in view.
TEST_F(Info, TheMotorListIsDrawnInTheMonospaceFaceInstalledWithTheProgram) {
    // The expectation names this one face, so the test cannot pass on a machine without it.
    if (!QFontDatabase::families().contains("DejaVu Sans Mono"))
        GTEST_SKIP() << "DejaVu Sans Mono is not installed";
    ASSERT_TRUE(start());
    w->menu_click("moremotors");
    auto* list = window<MotorcodesWindow>("Motorcodes")->RichTextBox1;
    const QString first_line = list->document()->firstBlock().text();
    ASSERT_FALSE(first_line.isEmpty());
    for (std::uint8_t lang : {1, 0}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        // drawn_face's answer is compared with the face's name in lower case.
        EXPECT_EQ(drawn_face(first_line, list->font()).toStdString(), "dejavu sans mono")
            << int(lang);
    }
}

// More Motors opens below the main window's menus, wide and tall enough to show the list's lines
// whole where the screen is (the shipped list's lines are wider than the test's screen: the window then
// takes the screen's width), its line above the list as far off the edge as the list's lines.
TEST_F(Info, MoreMotorsShowsItsLinesWholeWhereTheScreenAllowsAndCoversNoMenu) {
    const QByteArray fitting_list =
        "; Code  Model             Flange  Power  Voltage  Current(A)   Speed  Torque(Nm)\n"
        "0101    TM40-0050-30-A17  40      50     48       1.9(5.7)     3000   0.16(0.48)\n"
        "0404    TM130-1000-15-B17 130     1000   220      4.5(13.5)    1500   6.37(19.1)\n";
    // The shipped list goes first; the second pass writes fitting_list before the start.
    for (const bool shipped : {true, false}) {
        w.reset();
        if (!shipped) {
            ASSERT_NO_FATAL_FAILURE(write_motor_list(fitting_list));
        }
        ASSERT_TRUE(start());
        w->menu_click("moremotors");
        auto* motors = window<MotorcodesWindow>("Motorcodes");
        QPlainTextEdit* list = motors->RichTextBox1;
        for (std::uint8_t lang : {0, 1, 0}) {
            lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
            QApplication::processEvents();
            const std::string how = std::string(shipped ? "shipped list" : "fitting list") +
                                    (lang == 0 ? ", Chinese" : ", English");
            const QRect screen = motors->screen()->availableGeometry();
            const QRect frame = motors->frameGeometry();
            // Either the list has no horizontal scroll range, so its lines show whole, or the
            // frame already takes the screen's full width. The next check does the same for
            // height.
            EXPECT_TRUE(list->horizontalScrollBar()->maximum() == 0 ||
                        frame.width() >= screen.width())
                << how << ": " << frame.width() << " px wide on a screen of " << screen.width();
            EXPECT_TRUE(list->verticalScrollBar()->maximum() == 0 ||
                        frame.height() >= screen.height())
                << how << ": " << frame.height() << " px high on a screen of " << screen.height();
            EXPECT_TRUE(screen.contains(frame)) << how;
            // The menu bar's rectangle in global coordinates; the window's frame must not overlap
            // it.
            const QRect menus(w->menuBar()->mapToGlobal(QPoint(0, 0)), w->menuBar()->size());
            EXPECT_FALSE(frame.intersects(menus)) << how;
            // Where Label1's text begins, in the window's coordinates: the label's position, plus
            // its contents offset, plus its margin. It is compared with the list's first cursor
            // position mapped from the viewport.
            const int label_text_x = motors->Label1->mapTo(motors, QPoint(0, 0)).x() +
                                     motors->Label1->contentsRect().x() + motors->Label1->margin();
            const int list_text_x =
                list->viewport()
                    ->mapTo(motors, list->cursorRect(QTextCursor(list->document())).topLeft())
                    .x();
            EXPECT_GE(label_text_x, list_text_x) << how;
        }
    }
}

// With the file present the list holds its text. Once the file is removed the list comes up empty,
// and no message is recorded.
TEST_F(Info, TheMotorListIsTheFileAndEmptyWithoutIt) {
    ASSERT_TRUE(start());
    const QString text = window<MotorcodesWindow>("Motorcodes")->RichTextBox1->toPlainText();
    EXPECT_TRUE(text.contains("motor code")) << text.left(80).toStdString();
    w.reset();
    QFile::remove(dir.filePath("sys/motorcode.ini"));
    ASSERT_TRUE(start());
    EXPECT_TRUE(window<MotorcodesWindow>("Motorcodes")->RichTextBox1->toPlainText().isEmpty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Info, TheWizardsOptionsReadTheirCaptionsFromTheFirstShow) {
    // Started in English: the option whose Tag has no English half keeps its one caption; a Tag
    // read in English takes its second part only ("主从跟随/Master/Slave" reads "Master").
    ASSERT_TRUE(start());
    auto* easy = window<Easy1Window>("EASY1");
    // Gathers, in findChildren order, the captions of the radio buttons inside every group box
    // whose title matches.
    auto options_of = [&](const QString& frame_title) {
        QStringList texts;
        for (QGroupBox* g : easy->findChildren<QGroupBox*>())
            if (g->title() == frame_title)
                for (QRadioButton* o : g->findChildren<QRadioButton*>()) texts << o->text();
        return texts;
    };
    EXPECT_EQ(options_of("Application type"), (QStringList{"P2P", "CNC", "Master"}));
    EXPECT_EQ(options_of("Load type"), (QStringList{"Belt", "Ballscrew", "Noload"}));
    w->switch_to_chinese();
    EXPECT_EQ(options_of(QString::fromUtf8("应用类型")),
              (QStringList{QString::fromUtf8("点到点"), "CNC", QString::fromUtf8("主从跟随")}));
}

// visible_frames lists which of the four method frames are not hidden. Choosing item n in Combo1
// must leave only frame n showing.
TEST_F(Info, TheWizardShowsOneMethodFrameAndSwitchesItsBoxes) {
    ASSERT_TRUE(start());
    auto* easy = window<Easy1Window>("EASY1");
    auto visible_frames = [&] {
        std::vector<int> v;
        for (int i = 0; i < 4; ++i)
            if (!easy->method_frames[static_cast<std::size_t>(i)]->isHidden()) v.push_back(i);
        return v;
    };
    EXPECT_EQ(visible_frames(), std::vector<int>{0});
    EXPECT_EQ(easy->Combo2->currentText(), "PD");
    easy->Combo1->setCurrentIndex(2);
    EXPECT_EQ(visible_frames(), std::vector<int>{2});
    // Frame 2 is moved to its layout place of 210 by 690 twips when it is chosen.
    EXPECT_EQ(easy->method_frames[2]->pos(), QPoint(twips_to_px(210), twips_to_px(690)));
    easy->Combo1->setCurrentIndex(3);
    EXPECT_EQ(visible_frames(), std::vector<int>{3});
    // While Check1 is checked Text2 is disabled. Unchecking it enables Text2 and Text3 only.
    EXPECT_FALSE(easy->Text2->isEnabled());
    easy->Check1->setChecked(false);
    EXPECT_TRUE(easy->Text2->isEnabled() && easy->Text3->isEnabled());
    EXPECT_FALSE(easy->Text4->isEnabled() || easy->Text5->isEnabled() || easy->Text6->isEnabled());
    EXPECT_EQ(easy->MSHFlexGrid1->item(7, 0)->text(), "Dout1");
    w->switch_to_english();
    // The method frame's title follows the language, with the operating mode in both.
    EXPECT_EQ(easy->method_frames[0]->title(), "Pulse control,Operation mode:-4");
    w->switch_to_chinese();
    EXPECT_EQ(easy->method_frames[0]->title(), QString::fromUtf8("脉冲控制,工作模式配置为:-4"));
}

}  // namespace
