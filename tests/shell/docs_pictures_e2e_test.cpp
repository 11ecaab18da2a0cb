// The README's pictures of the program against the simulated drive, in both languages: the main
// window with the Basic Operation page live, and the tuner after a sweep and a simulation with a
// notch filter. Taken only when TAVRO_DOCS_PICTURES names the folder to write them to:
//   TAVRO_DOCS_PICTURES=$PWD/docs QT_QPA_PLATFORM=offscreen
//   build/tests/shell/shell_e2e_tests --gtest_filter='DocsPictures.*'
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "pages/ui/param_page_window.h"
#include "platform/save_picture.h"
#include "run_path_fixture.h"
#include "sim/default_engines.h"
#include "tuner/tuner_model.h"
#include "tuner/ui/advtunner_window.h"

using namespace tavro;
using tavro::testing::RunPath;

namespace {

struct DocsPictures : RunPath {
    QString out;
    void prepare_drive() override { sim::add_default_engines(drive); }
    // `widget` as "<name>.png" in English and "<name>-zh.png" in Chinese.
    void take(QWidget* widget, const QString& name) {
        for (const bool chinese : {false, true}) {
            chinese ? w->switch_to_chinese() : w->switch_to_english();
            QApplication::processEvents();
            const QString path = QDir(out).filePath(name + (chinese ? "-zh.png" : ".png"));
            EXPECT_TRUE(save_picture(path, widget->grab().toImage())) << path.toStdString();
        }
        w->switch_to_english();
    }
};

}  // namespace

TEST_F(DocsPictures, MainWindowWithTheBasicPageAndTheTunerAfterASweep) {
    out = qEnvironmentVariable("TAVRO_DOCS_PICTURES");
    if (out.isEmpty()) GTEST_SKIP() << "TAVRO_DOCS_PICTURES names no folder";
    // The tuner's analysis library stands in the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_BUILT_PROGRAM_DIR "/libfreqresp.so"),
                            dir.filePath("libfreqresp.so")));
    ASSERT_TRUE(start());
    w->switch_to_english();
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
    // The drive's reference values first, which the scaled values need.
    const RefValues& refs = w->state.ref_values;
    ASSERT_TRUE(run_until(
        [&] {
            return refs.is_known(RefToken::ref_64100320) && refs.is_known(RefToken::ref_65100310) &&
                   refs.is_known(RefToken::ref_60F61310) && refs.is_known(RefToken::ref_60F61110);
        },
        15000));
    w->resize(1230, 690);
    w->menu("Basic_Operation")->trigger();
    ParamPageWindow* basic = w->page_window("Basic");
    PageGrid* grid = basic->page().grid_in_view();
    auto filled = [&] {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 4).isEmpty() || grid->TextMatrix(r, 4).contains('?'))
                return false;  // "?????" until the drive's reference values are read
        return true;
    };
    ASSERT_TRUE(run_until(filled, 15000));
    basic->parentWidget()->move(0, 0);
    take(w.get(), "main-window-basic-page");

    w->menu("tunner")->trigger();
    auto* tuner = dynamic_cast<ADVtunnerWindow*>(w->all_forms.find("ADVtunner")->window);
    ASSERT_NE(tuner, nullptr);
    tuner->Check(1)->click();  // the safety warning, answered OK
    sink.messages.clear();
    ASSERT_TRUE(tuner->Command(1)->isEnabled());
    // A sweep from 10 to 600 Hz in steps of 20.
    tuner->Text(2)->setText("10");
    tuner->Text(3)->setText("600");
    tuner->Text(4)->setText("20");
    tuner->Command(1)->click();
    ASSERT_TRUE(run_until(
        [&] { return tuner->Label(36)->text() == "Finished"; }, 60000));
    // A notch on tab 1, the simulated loops and the filter shown.
    tuner->Combo(3)->setCurrentIndex(2);
    tuner->Text(13)->setText("300");
    tuner->Text(14)->setText("0.5");
    tuner->Text(15)->setText("60");
    tuner->Text(16)->setText("-20");
    tuner->Check(17)->setChecked(true);
    for (int box : {3, 5, 6, 9}) tuner->Check(box)->setChecked(true);
    tuner->Command(4)->click();
    QApplication::processEvents();
    for (const auto& m : sink.messages) ADD_FAILURE() << m.text.toStdString();
    take(tuner->parentWidget(), "tuner-bode-plot");
}
