// The Scope window over its model, offscreen: what the widgets forward (the frames that reach the
// port), what they show of the model, Import mode, the language step, and one grab of a drawn
// capture checked by robust pixel facts (a black centre cross, each trace's colour).
#include "scope/ui/scope_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "scope/ui/scope_plot.h"
#include "scope_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

void press(QWidget* w, Qt::MouseButton b, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void release(QWidget* w, Qt::MouseButton b, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), b, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void move(QWidget* w, Qt::MouseButtons held, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    press(w, b, c);
    release(w, b, c);
}
void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
}
void type(QWidget* w, const QString& text) {
    for (QChar c : text) key(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, QString(c));
}
void enter(QWidget* w) {
    key(w, Qt::Key_Return, "\r");
}

struct ScopeWindowTest : ScopeFixture {
    std::vector<std::uint8_t> picked;
    std::unique_ptr<ScopeWindow> w;

    void SetUp() override {
        ScopeFixture::SetUp();
        w = std::make_unique<ScopeWindow>(scope, [this](std::uint8_t r) { picked.push_back(r); });
        w->change_my_language();  // the start-up's language step loads the window
        w->show();
        port.tx.clear();
    }
    void TearDown() override {
        w.reset();
        cur_lang = 1;
    }
    // The 4-byte writes that reached the port, as (key, value).
    std::vector<std::pair<std::int32_t, std::int64_t>> writes() {
        std::vector<std::pair<std::int32_t, std::int64_t>> out;
        for (const SentFrame& f : sent())
            if (f.command == 0x23 || f.command == 0x2B || f.command == 0x2F)
                out.emplace_back(f.key, f.data);
        return out;
    }
    // CH1 and CH3 ticked on 16-bit current, a sine and a ramp of 500 samples, decoded and drawn.
    void draw_capture() {
        refs.store(RefToken::ref_65100310, 100);  // the current's unit needs it
        for (int c : {0, 2}) {
            scope.setup.select_object(c, scope.setup.entry_index_or_add(0x607800, c) + 1);
            ch(c).enabled = true;
        }
        constexpr int n = 500;
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::int16_t>(std::lround(1000 * std::sin(i / 40.0)));
            const auto b = static_cast<std::int16_t>(i * 4 - 1000);
            auto* p = &scope.capture.scope_raw[static_cast<std::size_t>(4 * i)];
            p[0] = static_cast<std::uint8_t>(a), p[1] = static_cast<std::uint8_t>(a >> 8);
            p[2] = static_cast<std::uint8_t>(b), p[3] = static_cast<std::uint8_t>(b >> 8);
        }
        scope.capture.bytes_per_sample = 4;
        scope.capture.sample_count = n;
        scope.capture.scope_raw_count[1] = 4 * n;
        scope.display.Movingdata();
    }
};

}  // namespace

TEST_F(ScopeWindowTest, AfterLoadingTheListsShowTheDefaultsAndTheWindowIsLaidOut) {
    EXPECT_EQ(w->windowTitle(), "Scope");
    for (int c = 0; c < 5; ++c) {
        QComboBox* list = w->object_list[static_cast<std::size_t>(c)];
        ASSERT_EQ(list->count(), 8) << c;
        EXPECT_EQ(list->itemText(0), "Null");
        EXPECT_EQ(list->currentIndex(), c < 4 ? c + 1 : 0);
    }
    EXPECT_EQ(w->Text1->text(), "1");
    EXPECT_EQ(w->Text3->text(), "500");
    EXPECT_EQ(w->Label18->text(), "62.5us");
    EXPECT_EQ(w->Command6->text(), "Start");
    EXPECT_TRUE(w->Check5->isChecked());
    EXPECT_FALSE(w->Text13->isEnabled());
    EXPECT_EQ(w->Combo12->currentText(), "Null");
    // The plot fills the top of the window at the designed size (twips / 15), wider by as much
    // as the object lists widened the window (designed 938 px).
    EXPECT_EQ(w->Picture1->size(), QSize(933 + w->width() - 938, 429));
    // Loading wrote nothing: no user acted.
    EXPECT_TRUE(writes().empty());
}

TEST_F(ScopeWindowTest, EnableBoxesWriteTheirMappingAtThePressAndListsOnAChoice) {
    // CH3 shows 0x60F9:16 at load; a left click ticks it and writes its slot (a 32-bit object
    // also clears CH4's own slot).
    QCheckBox* ch3 = w->enable_box[2];
    const OdEntry* e = ch(2).shown_entry();
    ASSERT_NE(e, nullptr);
    click(ch3);
    EXPECT_TRUE(ch3->isChecked());
    EXPECT_TRUE(ch(2).enabled);
    auto wr = writes();
    const bool wide = scope_bit_length(e->type_name) == 32;
    ASSERT_EQ(wr.size(), wide ? 2u : 1u);
    EXPECT_EQ(wr[0].first, 0x230003 + (wide ? 3 : 0));
    EXPECT_EQ(static_cast<std::uint32_t>(wr[0].second), scope_mapping_value(*e));
    if (wide) {
        EXPECT_EQ(wr[1], (std::pair<std::int32_t, std::int64_t>{0x230004, 0}));
    }

    // A right press writes as a left one does (the box is ticked: it clears), the box stays.
    click(ch3, Qt::RightButton);
    EXPECT_TRUE(ch3->isChecked());
    wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0].second, 0);

    // Choosing "Null" in the list of a ticked channel clears its own slot, then the wide one.
    QComboBox* list = w->object_list[2];
    list->setCurrentIndex(0);
    emit list->activated(0);
    wr = writes();
    ASSERT_EQ(wr.size(), 2u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x230003, 0}));
    EXPECT_EQ(wr[1], (std::pair<std::int32_t, std::int64_t>{0x230006, 0}));

    // A read-back that changes the model shows without writing anything.
    ch(2).enabled = false;
    w->refresh();
    EXPECT_FALSE(ch3->isChecked());
    EXPECT_TRUE(writes().empty());
}

TEST_F(ScopeWindowTest, BoxesFilterKeysAndWriteOnEnter) {
    w->Text3->setFocus();
    w->Text3->clear();
    scope.setup.sample_count_text.clear();
    type(w->Text3, "12ab.-.-");
    EXPECT_EQ(w->Text3->text(), "12ab.-");  // a second "." or "-" is refused
    enter(w->Text3);
    auto wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x23000A, 12}));
    EXPECT_EQ(w->focusWidget(), w->Command6);  // Enter moves on to Start

    // The mask box refuses a key that is no hexadecimal digit, with the message.
    click(w->Check15);
    ASSERT_TRUE(w->Text13->isEnabled());
    writes();
    w->Text13->clear();
    scope.setup.mask_text.clear();
    type(w->Text13, "fG");
    EXPECT_EQ(w->Text13->text(), "f");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please input Hex value!");
    type(w->Text13, "fff");
    enter(w->Text13);
    wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x23000E, 65535}));
}

TEST_F(ScopeWindowTest, TheReadBackShowsInTheBoxesExceptTheOneBeingTyped) {
    answer(0x4B, 0x230008, 24);
    EXPECT_EQ(w->Text1->text(), "24");
    EXPECT_EQ(w->Label18->text(), "1500us");
    answer(0x4F, 0x23000B, 0x08);  // both edges
    EXPECT_EQ(scope.setup.edge, EdgePicture::both);
    // While the user types in the count box, the read-back leaves it alone.
    w->activateWindow();
    w->Text3->setFocus();
    answer(0x4B, 0x23000A, 700);
    EXPECT_EQ(w->Text3->text(), "500");
    w->Command6->setFocus();
    answer(0x4B, 0x23000A, 700);
    EXPECT_EQ(w->Text3->text(), "700");
}

TEST_F(ScopeWindowTest, PickerButtonsAskTheBrowserForTheirChannel) {
    for (QPushButton* b : w->picker_button) click(b);
    EXPECT_EQ(picked, (std::vector<std::uint8_t>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(writes().empty());
}

TEST_F(ScopeWindowTest, StartWithThePortClosedSaysSoAndChangesNothing) {
    scope.acquisition.port_closed = [] { return true; };
    click(w->Command6);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please Set the Communication first!");
    EXPECT_EQ(w->Command6->text(), "Start");
    EXPECT_TRUE(writes().empty());
}

TEST_F(ScopeWindowTest, StartShowsSamplingAndTheProgressFollowsTheModel) {
    click(w->enable_box[0]);
    writes();
    click(w->Command6);
    EXPECT_EQ(w->Command6->text(), "Sampling");
    auto wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x230007, 1}));
    scope.capture.progress = 40;
    scope.acquisition.changed();
    EXPECT_EQ(w->ProgressBar1->value(), 40);
    // A segment of an upload tells the window of its progress alone.
    ASSERT_TRUE(scope.acquisition.progressed);
    scope.capture.progress = 55;
    scope.acquisition.progressed();
    EXPECT_EQ(w->ProgressBar1->value(), 55);
    EXPECT_EQ(w->Command6->text(), "Sampling");
    click(w->Command6);
    EXPECT_EQ(w->Command6->text(), "Start");
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

TEST_F(ScopeWindowTest, TheLanguageStepSetsCaptionsAndTheEnglishOnlyStartKeepsEnglish) {
    cur_lang = 0;
    w->change_my_language();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("示波器"));
    EXPECT_EQ(w->Command7->text(), QString::fromUtf8("重读数据"));
    EXPECT_EQ(w->Command6->text(), QString::fromUtf8("开始"));
    EXPECT_EQ(w->Frame1->title(), QString::fromUtf8("光标"));
    EXPECT_EQ(w->Combo13->itemText(1), QString::fromUtf8("绝对值比较"));
    EXPECT_EQ(scope.display.zoom_text, QString::fromUtf8("缩放等级:0"));
    // Without a Chinese font the Start/Stop button reads English whatever the language.
    w->keep_english_captions();
    w->change_my_language();
    EXPECT_EQ(w->Command6->text(), "Start");
    cur_lang = 1;
    w->change_my_language();
    EXPECT_EQ(w->Command7->text(), "Reread");
    EXPECT_EQ(w->Frame1->title(), "Cursors");
}

TEST_F(ScopeWindowTest, ImportModeDisablesTheCaptureControlsAndHereReturnsToNormal) {
    draw_capture();
    QTemporaryDir dir;
    const QString path = dir.filePath("one.scope");
    w->save_file_name = [&] { return path; };
    click(w->Command8);
    ASSERT_TRUE(QFile::exists(path));
    w->open_file_name = [&] { return path; };
    click(w->Command13);
    ASSERT_TRUE(scope.import_mode())
        << (sink.messages.empty() ? "" : sink.messages[0].text.toStdString());
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->Text1, w->Text2, w->Text3, w->Command6, w->Command7,
                                         w->object_list[0], w->enable_box[3]})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Combo13->isEnabled());
    EXPECT_TRUE(w->Command8->isEnabled());
    QLabel* here = w->Picture1->Label22;
    QApplication::processEvents();
    w->Picture1->repaint();
    ASSERT_TRUE(here->isVisible());
    click(here);
    EXPECT_FALSE(scope.import_mode());
    w->Picture1->repaint();
    EXPECT_FALSE(here->isVisible());
    EXPECT_TRUE(w->Text1->isEnabled());
    EXPECT_EQ(scope.mode_caption, "Scope Mode:Normal");
    // A cancelled dialog gives no message.
    sink.messages.clear();
    w->open_file_name = [] { return QString(); };
    click(w->Command13);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ScopeWindowTest, CopyPutsTheSamplesOnTheClipboard) {
    draw_capture();
    QString want;
    click(w->Command14);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), scope.clipboard_text());
    EXPECT_EQ(QGuiApplication::clipboard()->text().count('\r'), 499);
}

TEST_F(ScopeWindowTest, ADrawnCaptureShowsTheBlackCrossOverEachTracesColour) {
    ch(1).enabled = false;
    draw_capture();
    const QImage img = w->Picture1->grab().toImage();
    ASSERT_EQ(img.size(), w->Picture1->size() * img.devicePixelRatio());
    const int cx = img.width() / 2, cy = img.height() / 2;
    // The centre cross is solid black along its whole length, also where traces cross it.
    for (int y = 10; y < img.height() - 10; y += 7)
        EXPECT_EQ(img.pixelColor(cx, y), QColor(Qt::black)) << y;
    for (int x = 200; x < img.width() - 200; x += 11)
        EXPECT_EQ(img.pixelColor(x, cy), QColor(Qt::black)) << x;
    auto count = [&](const QColor& c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
        return n;
    };
    EXPECT_GT(count(trace_colors[0]), 500);  // CH1 and CH3 are drawn
    EXPECT_GT(count(trace_colors[2]), 500);
    EXPECT_EQ(count(trace_colors[1]), 0);  // CH2 and CH4 are off
    EXPECT_EQ(count(trace_colors[3]), 0);
    // Hiding CH3 takes its trace away.
    click(w->hide_box[2]);
    EXPECT_EQ(count(trace_colors[2]) > 0, true);
    const QImage hidden = w->Picture1->grab().toImage();
    int left = 0;
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x) left += hidden.pixelColor(x, y) == trace_colors[2];
    EXPECT_EQ(left, 0);
}

TEST_F(ScopeWindowTest, CursorReadOutsAndHeadersNeverRunTogether) {
    // A long sample period makes long times; four cursors fill both read-out rows.
    scope.setup.period_text = "100";
    draw_capture();
    for (int i = 0; i < 4; ++i) click(w->cursor_button[static_cast<std::size_t>(i)]);
    w->Combo12->setCurrentIndex(0);
    emit w->Combo12->activated(0);
    ASSERT_FALSE(w->Label25->text().isEmpty());
    ASSERT_FALSE(w->Label29->text().isEmpty());
    for (const QFont& font : {QFont("DejaVu Sans", 9), QFont("Tahoma", 8), QFont("Tahoma", 9),
                              QFont(QString::fromUtf8("宋体"), 9)}) {
        SCOPED_TRACE(font.family().toStdString() + " " + std::to_string(font.pointSizeF()));
        w->setFont(font);
        w->change_my_language();
        // Each text's own extent, measured here: the next one starts clear of it, and every
        // read-out lies inside the cursor frame.
        for (const auto& row : {std::vector<QLabel*>{w->Label25, w->Label27, w->Label29, w->Label31},
                                std::vector<QLabel*>{w->Label35, w->Label34, w->Label33, w->Label32}}) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int ink = QFontMetrics(row[i]->font()).horizontalAdvance(row[i]->text());
                EXPECT_GE(row[i]->width(), ink) << row[i]->text().toStdString();
                EXPECT_LE(row[i]->x() + ink, w->Frame1->width()) << row[i]->text().toStdString();
                if (i + 1 < row.size()) {
                    EXPECT_LT(row[i]->x() + ink, row[i + 1]->x())
                        << row[i]->text().toStdString() << " runs into "
                        << row[i + 1]->text().toStdString();
                }
            }
        }
        // The header row over the channel rows: no caption reaches into the next control.
        std::vector<QWidget*> header;
        for (const char* n : {"Label13", "Check10", "Label41", "Label42"})
            header.push_back(w->findChild<QWidget*>(n));
        header.push_back(w->Frame1);
        for (std::size_t i = 0; i + 1 < header.size(); ++i) {
            const QWidget* a = header[i];
            EXPECT_GE(a->width(), a->sizeHint().width()) << a->objectName().toStdString();
            EXPECT_LE(a->geometry().right(), header[i + 1]->x()) << a->objectName().toStdString();
        }
        // The scale box holds its widest text whole.
        const QLineEdit* box = w->scale_box[0];
        EXPECT_GE(box->width() - 8,
                  QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("5.0E+01")));
        EXPECT_LE(box->geometry().right(), w->scale_up[0]->x());
        EXPECT_LE(w->scale_down[0]->geometry().right(), w->offset_box[0]->x());
    }
}

TEST_F(ScopeWindowTest, CursorsMoveOverTheTracesWithoutDrawingThemAgainAndZoomGoesInAndOut) {
    draw_capture();
    ScopePlot* plot = w->Picture1;
    plot->grab();
    const int draws = plot->trace_draws();
    // X1 on, channel CH1 chosen: the read-outs show X1's time and value.
    click(w->cursor_button[0]);
    w->Combo12->setCurrentIndex(0);
    emit w->Combo12->activated(0);
    EXPECT_FALSE(w->Label25->text().isEmpty());
    EXPECT_FALSE(w->Label35->text().isEmpty());
    // Drag X1 from its place to the middle: the line follows, the traces are not drawn again.
    const double x1 = plot->to_px_x(scope.cursors.position(Cursor::X1));
    const double y = plot->height() / 3.0;
    move(plot, Qt::NoButton, {x1, y});
    ASSERT_TRUE(scope.cursors.is_highlighted(Cursor::X1));
    press(plot, Qt::LeftButton, {x1, y});
    for (double x = x1; x <= plot->width() / 2.0; x += 20) {
        move(plot, Qt::LeftButton, {x, y});
        plot->grab();
    }
    release(plot, Qt::LeftButton, {plot->width() / 2.0, y});
    EXPECT_NEAR(scope.cursors.position(Cursor::X1), plot_width / 2, plot_width / 40);
    EXPECT_EQ(plot->trace_draws(), draws);
    EXPECT_FALSE(w->value_label[0]->text().isEmpty());  // the value under the pointer

    // A rectangle to the right zooms in; one to the left goes back to the whole capture.
    move(plot, Qt::NoButton, {10, 10});
    const SampleRange whole = scope.display.visible();
    press(plot, Qt::RightButton, {100, 50});
    move(plot, Qt::RightButton, {300, 200});
    release(plot, Qt::RightButton, {300, 200});
    EXPECT_EQ(scope.display.zoom_depth, 1);
    plot->grab();
    EXPECT_GT(plot->trace_draws(), draws);
    press(plot, Qt::RightButton, {300, 50});
    release(plot, Qt::RightButton, {100, 50});
    EXPECT_EQ(scope.display.zoom_depth, 0);
    EXPECT_EQ(scope.display.visible(), whole);
}

TEST_F(ScopeWindowTest, TheEdgePictureWritesTheNextEdgeAndChangesOnlyWithTheReadBack) {
    const QImage start = w->Image5->pixmap().toImage();
    click(w->Image5);  // the start picture: rising comes next
    auto wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x23000B, 0x01}));
    EXPECT_EQ(w->Image5->pixmap().toImage(), start);  // the click itself changes no picture
    answer(0x4F, 0x23000B, 0x05);                     // rising, mask in use
    const QImage rising = w->Image5->pixmap().toImage();
    EXPECT_NE(rising, start);
    EXPECT_TRUE(w->Check15->isChecked());
    EXPECT_TRUE(w->Text13->isEnabled());
    click(w->Image5);  // rising: falling comes next, keeping the mask bit
    wr = writes();
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(wr[0], (std::pair<std::int32_t, std::int64_t>{0x23000B, 0x04}));
    answer(0x4F, 0x23000B, 0x0C);  // both edges
    EXPECT_NE(w->Image5->pixmap().toImage(), rising);
}
