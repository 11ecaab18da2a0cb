// The tuner window against the simulated drive through a real pty: Unlock, Start, the sweep run
// by the scheduler, the analysed plant on the plot, then Simulation with a filter.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "freqresp/freqresp_loader.h"
#include "tuner/loop_simulation.h"
#include "tuner/ui/advtunner_window.h"
#include "tuner/ui/bode_plot_widget.h"
#include "tuner_link_test.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

struct TunerWindowE2e : TunerLinkTest {
    // The simulation library is loaded from the folder of the built library whose path the build
    // passes in FREQRESP_LIBRARY.
    FreqrespLoader lib{QFileInfo(QStringLiteral(FREQRESP_LIBRARY)).absolutePath()};
    LoopSimulation sim{lib};
    // Held by pointer so TearDown can destroy the window before the link fixture tears down.
    std::unique_ptr<ADVtunnerWindow> w;

    void SetUp() override {
        wire_tuner();
        w = std::make_unique<ADVtunnerWindow>(tuner, sim);
        w->show();
    }
    void TearDown() override {
        w.reset();
        TunerLinkTest::TearDown();
    }
    // Counts pixels of exactly the given colour in the top half of the plot (gain) or the bottom
    // half (phase); a grab 400 pixels high splits at row 200. Exact matching ignores antialiased
    // blends, so only solid curve pixels count.
    int pixels(const QColor& color, bool gain_half) {
        const QImage img = w->Picture1->grab().toImage();
        const int mid = img.height() / 2;
        int n = 0;
        for (int y = gain_half ? 0 : mid; y < (gain_half ? mid : img.height()); ++y)
            for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == color;
        return n;
    }
};

TEST_F(TunerWindowE2e, SweepThenSimulationOnThePlot) {
    sink.answer = MsgResult::Ok;
    // Ticks Unlock with OK as the answer, then clears the confirmation so that later checks see
    // only new messages.
    w->Check(1)->click();
    ASSERT_TRUE(w->Command(1)->isEnabled());
    sink.messages.clear();
    w->Command(1)->click();  // the default settings: 20 points from 4 Hz
    ASSERT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
    EXPECT_EQ(w->Label(36)->text(), "Acquiring");
    // Drives the scheduler tick by tick, up to 20000 ticks, until the model reports the sweep
    // finished.
    ASSERT_TRUE(run_ticks_until(
        sched, st, [&] { return tuner.status() == SweepStatus::finished; }, 20000));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(w->Label(36)->text(), "Finished");
    EXPECT_FALSE(w->Text(12)->text().isEmpty());
    EXPECT_TRUE(w->Command(2)->isEnabled());
    EXPECT_EQ(tuner.curves().analysed_points, 19);
    EXPECT_GT(pixels(QColor(0, 192, 0), true), 0) << "the plant's gain";
    EXPECT_GT(pixels(QColor(0, 192, 0), false), 0) << "the plant's phase";

    // A notch on tab 1 and the closed speed loop.
    w->Combo(3)->setCurrentIndex(2);
    w->Text(13)->setText("40");
    w->Text(14)->setText("0.5");
    w->Text(15)->setText("10");
    w->Text(16)->setText("-20");
    w->Check(17)->setChecked(true);
    w->Check(5)->setChecked(true);
    w->Check(9)->setChecked(true);
    // Runs the simulation; the closed loop and filter 1 must appear in their own colours in the
    // gain half.
    w->Command(4)->click();
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_GT(pixels(QColor(255, 0, 255), true), 0) << "the closed speed loop";
    EXPECT_GT(pixels(QColor(255, 60, 60), true), 0) << "filter 1";
}

}  // namespace
