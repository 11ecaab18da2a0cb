// The tuner in the program: its menu entry shows the ADVtunner window, Start asks the program's
// link and the other long activities, and the port's close ends a running sweep.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "link/ui/form1_window.h"
#include "platform/tab_rows.h"
#include "shell_fixture.h"
#include "tuner/ui/advtunner_window.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

// The fixture starts the program, clicks the "tunner" menu entry and looks up the ADVtunner form;
// a missing form or a failed cast stops each test before the null window is used.
struct TunerInProgram : ShellFixture {
    ADVtunnerWindow* tuner = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(start());
        w->menu_click("tunner");
        const FormRef* f = w->all_forms.find("ADVtunner");
        ASSERT_NE(f, nullptr);
        tuner = dynamic_cast<ADVtunnerWindow*>(f->contract);
        ASSERT_NE(tuner, nullptr);
        EXPECT_TRUE(f->frame()->isVisible());
    }
    // Unlock confirmed, then Start; the messages Start gave.
    std::vector<RecordedMessage> start_sweep() {
        sink.answer = MsgResult::Ok;
        // Ticking Check(1) is what raises the confirmation that the Ok answer set above accepts; a
        // box already ticked is left as it is, since clicking it again would untick it.
        if (!tuner->Check(1)->isChecked()) tuner->Check(1)->click();  // a refusal leaves it ticked
        EXPECT_TRUE(tuner->Command(1)->isEnabled());
        // Cleared after the unlock and before Start, so the returned messages are only those Start
        // gave, and an empty result means Start raised none.
        sink.messages.clear();
        tuner->Command(1)->click();
        return sink.messages;
    }
};

TEST_F(TunerInProgram, EveryFilterTabAndCurveCaptionIsWholeInBothLanguages) {
    // English, then Chinese, then English again, so the layout is also checked after switching
    // back; lang 0 selects Chinese and any other value English.
    for (std::uint8_t lang : {1, 0, 1}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        QApplication::processEvents();
        SCOPED_TRACE(int(lang));
        const QRect rows = tuner->filter_tab_rows->rect();
        for (int i = 0; i < 6; ++i) {
            QToolButton* tab = tuner->filter_tab_rows->tab_button(i);
            ASSERT_NE(tab, nullptr);
            EXPECT_TRUE(tab->isVisible()) << i;
            EXPECT_TRUE(rows.contains(tab->geometry())) << i;
            EXPECT_EQ(tab->text(), tuner->SSTab1->tabText(i));
            // A button narrower than its size hint would cut its caption.
            EXPECT_GE(tab->width(), tab->sizeHint().width()) << tab->text().toStdString();
            tab->click();
            EXPECT_EQ(tuner->SSTab1->currentIndex(), i);
            // The page shows its type list, fields and Apply box whole.
            QWidget* page = tuner->SSTab1->currentWidget();
            // Only direct children are measured against the page; widgets nested deeper are not
            // checked here.
            for (QWidget* c : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(page->rect().contains(c->geometry()))
                    << c->objectName().toStdString() << " tab " << i;
        }
        // The curve boxes are drawn in the window's font and hold their captions whole.
        for (int n = 3; n <= 14; ++n) {
            QCheckBox* box = tuner->Check(n);
            EXPECT_EQ(QFontInfo(box->font()).pointSizeF(), QFontInfo(tuner->font()).pointSizeF())
                << n;
            EXPECT_EQ(QFontInfo(box->font()).family(), QFontInfo(tuner->font()).family()) << n;
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
            // Its back colour, the curve's, fills the box beyond its caption.
            const QImage shown = box->grab().toImage();
            // The pixel two from the right edge at mid-height lies past the caption, so it shows
            // the box's own back colour.
            EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, shown.height() / 2)),
                      box->palette().color(QPalette::Window))
                << n;
        }
    }
}

TEST_F(TunerInProgram, StartAsksTheLinkAndTheOtherActivities) {
    auto refused = start_sweep();
    // No port is saved yet, so the link refusal is the only message.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "Please Set the Communication first!");

    // Saving the port and triggering commx opens it, which takes the link refusal out of the way
    // for the cases below.
    write_ini("[com]\r\ncomid=/dev/ttyS0\r\n");
    w->commx->trigger();  // opens the saved port
    ASSERT_TRUE(port->is_open());
    const char* busy =
        "The frequency scanning can't be initialized when other data exchange function "
        "working.e.g.,Scope,batch read or write,download";
    // Each pass makes exactly one activity busy (0 scope armed, 1 bulk config write, 2 download
    // running) and resets all three afterwards, so each case sees only its own activity.
    for (int what = 0; what < 3; ++what) {
        SCOPED_TRACE(what);
        LinkState& st = w->program().state;
        st.scope_phase = what == 0 ? ScopePhase::armed : ScopePhase::idle;
        st.bulk_mode = what == 1 ? bulk_config_write : bulk_none;
        st.download_active = what == 2 ? DownloadState::running : DownloadState::idle;
        refused = start_sweep();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].text, busy);
        // A refused Start leaves the sweep idle.
        EXPECT_EQ(st.tuner_active, SweepState::idle);
        st.scope_phase = ScopePhase::idle;
        st.bulk_mode = bulk_none;
        st.download_active = DownloadState::idle;
    }

    // With the port open and nothing else busy, Start shows no message and the sweep runs.
    EXPECT_TRUE(start_sweep().empty());
    EXPECT_EQ(w->program().state.tuner_active, SweepState::running);
    EXPECT_EQ(tuner->Label(36)->text(), "Acquiring");

    // Closing the port ends the running sweep: the state returns to idle, the label reads
    // Finished, Start is disabled and the unlock box is cleared.
    w->Form1->Command1->click();  // close the port
    EXPECT_EQ(w->program().state.tuner_active, SweepState::idle);
    EXPECT_EQ(tuner->Label(36)->text(), "Finished");
    EXPECT_FALSE(tuner->Command(1)->isEnabled());
    EXPECT_FALSE(tuner->Check(1)->isChecked());
}

}  // namespace
