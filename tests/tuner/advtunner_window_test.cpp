// The tuner window offscreen: its key filters, its language, the sweep buttons and status, the
// Simulation click and what the Bode plot puts on the screen.
#include "tuner/ui/advtunner_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "freqresp/freqresp_loader.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "tuner/bode_file.h"
#include "tuner/bode_plot.h"
#include "tuner/loop_simulation.h"
#include "tuner/tuner_inputs.h"
#include "tuner/tuner_model.h"
#include "tuner/ui/bode_plot_widget.h"

using namespace tavro;

namespace {

// For four fonts, down to a wide CJK one, checks which grid numbers grid_numbers_written keeps: no
// two kept numbers may overlap, and the decades and the well-spaced numbers must always be among
// them.
TEST(BodeNumbers, TheWrittenGridNumbersNeverTouchAndKeepTheDecades) {
    // A default view with no curves, so the numbers depend only on the grid, placed in twips on
    // the 13000 x 6120 surface.
    const BodeScene scene = draw_tunner_screen(BodeView{}, {});
    for (const QFont& font : {QFont("Tahoma", 8), QFont("Tahoma", 12), QFont("DejaVu Sans", 9),
                              QFont(QString::fromUtf8("宋体"), 9)}) {
        const QFontMetricsF fm(font);
        // One flag per scene number, in the same order, so written[i] speaks for numbers[i].
        const std::vector<bool> written = grid_numbers_written(scene.numbers, fm);
        ASSERT_EQ(written.size(), scene.numbers.size());
        // The digits' extents in pixels, measured here from the scene's own positions.
        std::vector<std::pair<double, double>> ink;
        QStringList shown;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!written[i]) continue;
            const BodeText& t = scene.numbers[i];
            // Twips to pixels at 15 per pixel: the number "10", placed at 4344 - 45 = 4299 twips,
            // starts at about 286.6 pixels.
            const double x = t.top_left.x() / 15;
            // The texts carry a leading space (" 1"), so the digits start one space's advance in
            // and end at the advance of the whole text.
            ink.emplace_back(x + fm.horizontalAdvance(" "),
                             x + fm.horizontalAdvance(t.text));
            shown << t.text.trimmed();
        }
        // Two extents count as apart when one ends at or before the other starts, so sharing an
        // edge is allowed.
        for (std::size_t a = 0; a < ink.size(); ++a)
            for (std::size_t b = a + 1; b < ink.size(); ++b)
                EXPECT_TRUE(ink[a].second <= ink[b].first || ink[b].second <= ink[a].first)
                    << shown[int(a)].toStdString() << " and " << shown[int(b)].toStdString()
                    << " in " << font.family().toStdString() << " " << font.pointSizeF();
        // These four must stay in every font, whatever gets dropped around them.
        for (const char* decade : {"1", "10", "100", "1000"})
            EXPECT_TRUE(shown.contains(decade)) << decade;
        // Where the lines stand apart every number is written.
        for (const char* roomy : {"2", "3", "5", "20", "30", "200", "300", "400"})
            EXPECT_TRUE(shown.contains(roomy)) << roomy << " in " << font.pointSizeF();
    }
}

// What the user reads under the plot: every written grid number stays clear of the grid's red and
// of the curves, here a phase curve that runs along the bottom edge (-180 degrees) and one that
// falls out through it.
TEST(BodeNumbers, NoLineIsDrawnOverAWrittenNumber) {
    // Pixels are compared for exact colour, so only pure grid red and the plant's green count as
    // crossing a number.
    const QColor grid_red(255, 0, 0);
    const QColor plant(0, 192, 0);
    // A constant -180 degrees maps to 6118 twips, below where the numbers start (200 twips above
    // the 6120 bottom). The falling curve drops 0.4 degrees a point, from 0 down to -399.6 at the
    // last, so it starts inside the plot and leaves through the bottom.
    std::vector<float> gain(1000, 1.0f), along_bottom(1000, -180.0f), falling(1000);
    for (int i = 0; i < 1000; ++i) falling[i] = -0.4f * i;
    BodeCurve bottom_edge;
    bottom_edge.shown = true;
    bottom_edge.color = plant;
    bottom_edge.gain = gain.data();
    bottom_edge.phase = along_bottom.data();
    bottom_edge.points = 1000;
    BodeCurve falling_out = bottom_edge;
    falling_out.phase = falling.data();

    BodePlotWidget plot;
    // Sized to the surface in whole pixels. The scene lambda takes the widget's own W and H, so
    // what is painted and what is recomputed below share one geometry.
    plot.resize(int(bode_width / twips_per_pixel), int(bode_height / twips_per_pixel));
    plot.scene = [&](double W, double H) {
        BodeView v;
        v.W = W;
        v.H = H;
        return draw_tunner_screen(v, {bottom_edge, falling_out});
    };
    const QImage img = plot.grab().toImage();
    // The scene is built again at the same size, and the flags use the widget's font, so positions
    // and written flags match what grab painted.
    const BodeScene scene = plot.scene(plot.W(), plot.H());
    const QFontMetricsF fm(plot.font());
    const std::vector<bool> written = grid_numbers_written(scene.numbers, fm);
    int plant_pixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) plant_pixels += QColor(img.pixel(x, y)) == plant;
    // Without this, the loop below could pass on an image where no curve was drawn at all.
    EXPECT_GT(plant_pixels, 0) << "the falling curve is drawn inside the plot";
    for (std::size_t i = 0; i < scene.numbers.size(); ++i) {
        if (!written[i]) continue;
        const BodeText& t = scene.numbers[i];
        // The number's box in pixels runs from its top-left, as wide as the whole text and as tall
        // as the font. It is rounded outwards and clipped, so the pixel loop never reads outside
        // the image.
        const QRect box =
            QRectF(t.top_left / twips_per_pixel, QSizeF(fm.horizontalAdvance(t.text), fm.height()))
                .toAlignedRect()
                .intersected(img.rect());
        int crossed = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c(img.pixel(x, y));
                // A pixel counts when it exactly matches grid red or the plant's green.
                crossed += c == grid_red || c == plant;
            }
        EXPECT_EQ(crossed, 0) << "over \"" << t.text.trimmed().toStdString() << "\"";
    }
}

// Each case types one key into a box of the given kind that already holds the given text, and says
// whether the filter keeps it. 8 and 127 are the backspace and delete codes: whole numbers keep
// both, while signed decimals keep only backspace and refuse a second point, letters and spaces.
TEST(TunerKeys, WhatEachKindOfBoxKeeps) {
    using K = TunerKeyKind;
    struct Case {
        K kind;
        char16_t key;
        const char* text;
        bool kept;
    } const cases[] = {
        {K::whole_number, u'7', "", true},      {K::whole_number, 8, "12", true},
        {K::whole_number, 127, "12", true},     {K::whole_number, u'-', "", false},
        {K::whole_number, u'.', "12", false},   {K::whole_number, u'a', "", false},
        {K::signed_decimal, u'-', "10", true},  {K::signed_decimal, u'-', "-", true},
        {K::signed_decimal, u'.', "10", true},  {K::signed_decimal, u'.', "0.1", false},
        {K::signed_decimal, u'5', "0.1", true}, {K::signed_decimal, 127, "", false},
        {K::signed_decimal, u'e', "1", false},  {K::signed_decimal, 8, "1", true},
        {K::signed_decimal, u' ', "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tuner_key_accepted(c.kind, QChar(c.key), c.text), c.kept)
            << int(c.key) << " in '" << c.text << "'";
}

// Members are built in the order written: the link state on refs, the model on link and state, and
// the simulation on the loader, which points at the folder holding the freqresp library.
// ScopedMessageSink routes every message box into sink.messages. Destruction runs backwards, so
// the window goes before the model and simulation it was given.
struct WindowTest : ::testing::Test {
    DriveLink link;
    RefValues refs;
    LinkState st{refs};
    TunerModel model{link, st};
    FreqrespLoader lib{QFileInfo(QStringLiteral(FREQRESP_LIBRARY)).absolutePath()};
    LoopSimulation sim{lib};
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    std::unique_ptr<ADVtunnerWindow> w;
    QTemporaryDir dir;

    WindowTest() {
        // 1 gives the English texts the tests expect. The destructor sets it back, since some
        // tests switch to 0.
        cur_lang = 1;
        // Stubbed to report an open port before the window is built.
        model.port_is_open = [] { return true; };
        w = std::make_unique<ADVtunnerWindow>(model, sim);
        w->show();
    }
    ~WindowTest() override { cur_lang = 1; }

    // The box is cleared first, so the filter judges each key only against what this call has
    // typed.
    void typed(int box, const char* keys) {
        w->Text(box)->clear();
        QTest::keyClicks(w->Text(box), keys);
    }
    // A sweep of 11 points from 20 Hz in steps of 3, loaded through the Load button; its plant
    // then set to a gain of 3 and a phase of -120 degrees.
    void measured_plant() {
        // Eleven points at 20, 23, ... 50 Hz, each with the same current and a rising speed pair.
        SweepData d;
        d.start_f = 20;
        d.end_f = 50;
        d.step_f = 3;
        d.mag_current = 100;
        d.tuner_points = 11;
        for (int i = 0; i < 11; ++i) {
            d.tuner_cur_re[i] = 90;
            d.tuner_cur_im[i] = -20;
            d.tuner_speed[2 * i] = -40000 + 1000 * i;
            d.tuner_speed[2 * i + 1] = -900000 + 30000 * i;
        }
        QFile f(dir.filePath("plant.bode"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(write_bode(d));
        f.close();
        // Stands in for the file dialog: a load gets the file written above, and a save gets an
        // empty path, as a cancelled dialog gives.
        w->CommonDialog1 = [this](bool save) {
            return save ? QString() : dir.filePath("plant.bode");
        };
        // Command(2) is Load. A refusal would leave a message in the sink, which the assertion
        // prints.
        w->Command(2)->click();
        ASSERT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
        EXPECT_EQ(w->Text(2)->text(), "20");
        EXPECT_EQ(w->Text(3)->text(), "50");
        // Loading fills Text(12) as well, not only the frequency range.
        EXPECT_FALSE(w->Text(12)->text().isEmpty());
        TunerCurves& c = model.curves();
        // Analysis gives one point fewer than the sweep has: 10 for 11.
        ASSERT_EQ(c.analysed_points, 10);
        // A flat plant, so later checks know where its curve lies: a gain of 3 and -120 degrees in
        // the phase half.
        c.plant_gain.fill(3);
        c.plant_phase.fill(-120);
    }
    QImage plot() { return w->Picture1->grab().toImage(); }
    // Counts exact matches of color in rows y0 up to, but not including, y1, clamped to the image.
    static int count(const QImage& img, const QColor& color, int y0, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
            for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == color;
        return n;
    }
};

// Box 2 drops the point and box 1 the minus. Box 10 keeps a minus even after digits, box 11 drops
// a second point and box 29 drops the letter.
TEST_F(WindowTest, KeyFiltersThroughTheBoxes) {
    typed(2, "12.5");
    EXPECT_EQ(w->Text(2)->text(), "125");
    typed(1, "-60");
    EXPECT_EQ(w->Text(1)->text(), "60");
    typed(10, "10-");
    EXPECT_EQ(w->Text(10)->text(), "10-");
    typed(11, "0.1.5");
    EXPECT_EQ(w->Text(11)->text(), "0.15");
    typed(29, "-2.5x");
    EXPECT_EQ(w->Text(29)->text(), "-2.5");
}

// The state right after construction in English, then how picking a filter type changes captions
// and which boxes are enabled.
TEST_F(WindowTest, StartValuesAndLanguage) {
    EXPECT_EQ(w->Text(1)->text(), "60");
    EXPECT_EQ(w->Text(10)->text(), "100");
    EXPECT_EQ(w->Label(36)->text(), "Not start");
    EXPECT_FALSE(w->Command(1)->isEnabled());
    EXPECT_EQ(w->Label(16)->text(), "Bandwidth") << "tab 1 shows the first-order low-pass";
    EXPECT_FALSE(w->Text(14)->isEnabled());
    EXPECT_TRUE(w->Check(3)->isChecked());
    EXPECT_FALSE(w->Check(4)->isChecked());
    EXPECT_EQ(w->Combo(7)->count(), 6);
    EXPECT_EQ(w->Combo(3)->count(), 5);

    // Index 5 is MAF: its caption turns to an integer order and Text(30) is switched off.
    w->Combo(7)->setCurrentIndex(5);
    EXPECT_EQ(w->Label(32)->text(), "Order(Int)");
    EXPECT_FALSE(w->Text(30)->isEnabled());
    w->Combo(4)->setCurrentIndex(2);
    EXPECT_EQ(w->Label(23)->text(), "Notch Depth");

    // Switching to 0 retranslates the title, statuses, buttons, tabs and combo items, while each
    // combo keeps its selected index.
    cur_lang = 0;
    w->change_my_language();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("整定器"));
    EXPECT_EQ(w->Label(36)->text(), QString::fromUtf8("未启动"));
    EXPECT_EQ(w->Command(4)->text(), QString::fromUtf8("仿真"));
    EXPECT_EQ(w->Check(17)->text(), QString::fromUtf8("使用"));
    EXPECT_EQ(w->SSTab1->tabText(5), QString::fromUtf8("滤波器6"));
    EXPECT_EQ(w->Combo(7)->itemText(5), QString::fromUtf8("滑动平均滤波"));
    EXPECT_EQ(w->Combo(7)->currentIndex(), 5);
    EXPECT_EQ(w->Combo(4)->itemText(2), QString::fromUtf8("陷波滤波器"));
    EXPECT_EQ(w->Combo(4)->currentIndex(), 2);
    EXPECT_EQ(w->Label(23)->text(), "Notch Depth") << "field captions are the same in both";
    EXPECT_TRUE(w->Text(10)->toolTip().contains("fi = 0"));

    cur_lang = 1;
    w->change_my_language();
    EXPECT_EQ(w->windowTitle(), "Advanced Tuner");
    EXPECT_EQ(w->Check(6)->text(), "Cur Loop Close");
    EXPECT_EQ(w->SSTab1->tabText(0), "Filter1");
    EXPECT_EQ(w->Combo(7)->itemText(5), "MAF");
    EXPECT_EQ(w->Combo(5)->count(), 5);
    EXPECT_EQ(w->Combo(1)->itemText(4), "2nd order leadlag filter");
}

// Unlocking asks for confirmation through the sink. Cancel leaves the box unticked and Start
// disabled; Ok enables Start.
TEST_F(WindowTest, UnlockStartAndStatus) {
    sink.answer = MsgResult::Cancel;
    w->Check(1)->click();
    EXPECT_FALSE(w->Check(1)->isChecked());
    EXPECT_FALSE(w->Command(1)->isEnabled());

    sink.answer = MsgResult::Ok;
    w->Check(1)->click();
    EXPECT_TRUE(w->Check(1)->isChecked());
    ASSERT_TRUE(w->Command(1)->isEnabled());
    sink.messages.clear();
    // Starting marks the sweep running and shows Acquiring. It also disables Start, Load and
    // Command(3), and clears the unlock tick.
    w->Command(1)->click();
    ASSERT_TRUE(sink.messages.empty());
    EXPECT_EQ(st.tuner_active, SweepState::running);
    EXPECT_EQ(w->Label(36)->text(), "Acquiring");
    EXPECT_FALSE(w->Command(1)->isEnabled());
    EXPECT_FALSE(w->Check(1)->isChecked());
    EXPECT_FALSE(w->Command(2)->isEnabled()) << "no Load while a sweep runs";
    EXPECT_FALSE(w->Command(3)->isEnabled());

    cur_lang = 0;
    w->change_my_language();
    EXPECT_EQ(w->Label(36)->text(), QString::fromUtf8("采集中"));
    // Closing the port ends the sweep: the status shows its end text in the current language and
    // Load is enabled again.
    model.port_closed();
    EXPECT_EQ(w->Label(36)->text(), QString::fromUtf8("结束"));
    EXPECT_TRUE(w->Command(2)->isEnabled());
}

// Tab 1 is set to a notch, with values typed into Text(13) to Text(16) and its use ticked.
// Simulation must then run without any message.
TEST_F(WindowTest, SimulationFromTheTabs) {
    measured_plant();
    w->Combo(3)->setCurrentIndex(2);  // tab 1: notch
    typed(13, "100");
    typed(14, "0.5");
    typed(15, "10");
    typed(16, "-20");
    w->Check(17)->setChecked(true);
    w->Command(4)->click();
    EXPECT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
    // -20 is typed into Text(16), and 10^(-20/20) = 0.1 is the gain expected at index 99 of filter
    // 1's curve.
    EXPECT_NEAR(sim.curves().filter_gain[0][99], 0.1, 1e-4);
    // -1 marks a curve as ready, as it does for the measured curves; the simulation makes the
    // closed speed loop ready.
    EXPECT_EQ(model.curves().speed_close_ready, -1);

    // Tab 2 is ticked too, with its type changed and a damping of 0. The run then stops with
    // exactly one message naming filter 2.
    w->Check(18)->setChecked(true);  // tab 2: first-order low-pass, takes anything
    w->Combo(4)->setCurrentIndex(1);
    typed(17, "100");
    typed(18, "0");  // damping 0
    w->Command(4)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "The filter 2 setting is wrong.");
}

TEST_F(WindowTest, PlotShowsTheTickedCurvesInTheirColours) {
    measured_plant();
    w->resize(w->size());
    const QColor plant(0, 192, 0);
    const int mid = w->Picture1->height() / 2;
    QImage img = plot();
    // The segment from 20 to 23 Hz at a gain of 3 (1165 twips) and its middle away from the grid.
    const int x = static_cast<int>((bode_x(20) + bode_x(23)) / 2 / twips_per_pixel);
    // Gain 3 is log10(3) = 0.477 decades above 0 dB at 765 twips a decade, which gives the 1165
    // twips, about 77.7 pixels.
    const int y = static_cast<int>(bode_gain_y(3, 40) / twips_per_pixel);
    bool found = false;
    // One row either way allows for rounding between twips and pixels.
    for (int dy = -1; dy <= 1; ++dy) found = found || QColor(img.pixel(x, y + dy)) == plant;
    EXPECT_TRUE(found);
    EXPECT_GT(count(img, plant, mid, img.height()), 0) << "the phase half";

    // With Check(15) unticked, the upper half loses every green pixel while the phase half keeps
    // its own.
    w->Check(15)->click();  // Gain Plot off
    img = plot();
    EXPECT_EQ(count(img, plant, 0, mid), 0);
    EXPECT_GT(count(img, plant, mid, img.height()), 0);

    // Ticked filters that no simulation computed draw nothing.
    for (int n = 9; n <= 14; ++n) w->Check(n)->setChecked(true);
    // Each filter's colour is read from its tick box's palette. None may appear, since no
    // simulation has filled them.
    img = plot();
    for (int n = 9; n <= 14; ++n)
        EXPECT_EQ(count(img, w->Check(n)->palette().color(QPalette::Window), 0, img.height()), 0)
            << n;

    // The read-out follows the mouse.
    const QPointF at(4344 / twips_per_pixel, 10);
    // 4344 twips is 10 Hz on the log axis, and y = 10 pixels lies in the gain half, so the value
    // read-out is in dB.
    QMouseEvent move(QEvent::MouseMove, at, w->Picture1->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Picture1, &move);
    EXPECT_EQ(w->Label(15)->text(), "10.0 Hz");
    EXPECT_TRUE(w->Label(37)->text().endsWith("dB"));
}

}  // namespace
