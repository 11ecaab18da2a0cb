// A capture from the Scope window as a user makes it: the program against the simulated drive
// with its capture engine on a pty, the scheduler on its own timer. The user opens the scope from
// the menu, ticks two channels, types the sample count, presses Start; the capture is uploaded,
// decoded and drawn, and the cursors and the zoom work on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>

#include "platform/save_picture.h"
#include "run_path_fixture.h"
#include "scope/ui/scope_plot.h"
#include "scope/ui/scope_window.h"
#include "sim/scope_engine.h"

using namespace tavro;
using tavro::testing::RunPath;

namespace {

void mouse(QWidget* w, QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
    QMouseEvent e(t, at, w->mapToGlobal(at), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    mouse(w, QEvent::MouseButtonPress, b, b, c);
    mouse(w, QEvent::MouseButtonRelease, b, Qt::NoButton, c);
}
void type_and_enter(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QApplication::sendEvent(e, &del);
    for (QChar c : text) {
        QKeyEvent k(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &k);
    }
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(e, &ret);
}
int pixels_of(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

struct ScopeRun : RunPath {
    void prepare_drive() override {
        drive.add_engine(std::make_unique<sim::ScopeEngine>());
        // Velocity mode, standing: the test sets the axis going as the capture starts.
        drive.set_value(0x606000, 3);
        drive.set_value(0x60FF00, 0);
        write_private_profile_string("tick", "systick", "1", dir.filePath("sys/sys.ini"));
    }
    ScopeWindow* scope_window() {
        const FormRef* f = w->all_forms.find("Scope");
        return f ? dynamic_cast<ScopeWindow*>(f->window) : nullptr;
    }
};

}  // namespace

TEST_F(ScopeRun, ACaptureStartedFromTheWindowIsDrawnAndMeasured) {
    ASSERT_TRUE(start());
    ScopeWindow* s = scope_window();
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
    // The units of the traces need the drive's reference values, read after connecting.
    const RefValues& refs = w->state.ref_values;
    ASSERT_TRUE(run_until(
        [&] {
            return refs.is_known(RefToken::ref_64100320) && refs.is_known(RefToken::ref_65100310);
        },
        15000));
    w->menu("Scopex")->trigger();
    ASSERT_TRUE(s->isVisible());
    ScopeModel& m = s->model();

    // CH1 actual velocity (32 bits), CH3 current (16 bits): chosen in the lists, then ticked.
    const int vel = m.setup.entry_index_or_add(0x606C00, 0) + 1;
    s->object_list[0]->setCurrentIndex(vel);
    emit s->object_list[0]->activated(vel);
    s->object_list[2]->setCurrentIndex(1);  // current, 0x6078:00
    emit s->object_list[2]->activated(1);
    click(s->enable_box[0]);
    click(s->enable_box[2]);
    ASSERT_EQ(m.setup.channels[2].shown_entry()->key, 0x607800);
    type_and_enter(s->Text1, "4");
    type_and_enter(s->Text3, "400");
    ASSERT_TRUE(run_until([&] { return drive.value(0x23000A) == 400; }, 10000));
    ASSERT_TRUE(run_until([&] { return drive.value(0x230005) == 0x606C0020; }, 10000));
    EXPECT_EQ(drive.value(0x230003), 0x60780010);

    drive.set_value(0x60FF00, 1000);  // a speed step: the velocity rises, the current kicks
    click(s->Command6);
    EXPECT_EQ(s->Command6->text(), "Sampling");
    ASSERT_TRUE(run_until(
        [&] { return s->Command6->text() == "Start" && m.capture.scope_raw_count[1] == 2400; },
        30000));
    ASSERT_TRUE(m.display.valid_data);
    EXPECT_EQ(m.display.zoom_text, "Zoom Depth:0;Time Grid:9975uS");
    // The axis followed the step: it ends near the new speed.
    EXPECT_NEAR(m.setup.channels[0].samples[399], 1000, 100);

    // The traces of CH1 and CH3 are drawn under the black cross.
    const QImage img = s->Picture1->grab().toImage();
    EXPECT_GT(pixels_of(img, trace_colors[0]), 100);
    EXPECT_GT(pixels_of(img, trace_colors[2]), 100);
    EXPECT_EQ(img.pixelColor(img.width() / 2, 20), QColor(Qt::black));

    // X1 and X2 on, read out on CH1: the time difference is that of the two cursor samples.
    click(s->cursor_button[0]);
    click(s->cursor_button[1]);
    s->Combo12->setCurrentIndex(0);
    emit s->Combo12->activated(0);
    EXPECT_FALSE(s->Label25->text().isEmpty());
    EXPECT_FALSE(s->Label27->text().isEmpty());
    const double dx = s->Label27->text().toDouble() - s->Label25->text().toDouble();
    EXPECT_EQ(s->Label29->text().toDouble(), dx);
    EXPECT_GT(dx, 0);

    // A zoom rectangle to the right: depth 1, a narrower window; back out to the whole capture.
    ScopePlot* plot = s->Picture1;
    mouse(plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {300, 100});
    mouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {600, 200});
    mouse(plot, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {600, 200});
    EXPECT_EQ(m.display.zoom_depth, 1);
    const SampleRange zoomed = m.display.visible();
    EXPECT_LT(zoomed.last - zoomed.first, 399);
    // Pan mode: dragging to the left moves the window towards the end of the capture.
    click(s->Image8);
    mouse(plot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {500, 300});
    mouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {400, 300});
    mouse(plot, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {400, 300});
    EXPECT_GT(m.display.visible().first, zoomed.first);
    click(s->Image8);
    mouse(plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {600, 100});
    mouse(plot, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {300, 100});
    EXPECT_EQ(m.display.zoom_depth, 0);
    EXPECT_EQ(m.display.visible(), (SampleRange{0, 399}));
    // The picture of the README: TAVRO_SCOPE_SCREENSHOT names the file to write; the Chinese one
    // goes beside it with "-zh" before ".png".
    if (const QString shot = qEnvironmentVariable("TAVRO_SCOPE_SCREENSHOT"); !shot.isEmpty()) {
        // As wide as the scope's frame, which its object lists widen, with the main window's edges.
        const int edges = w->width() - w->mdi->viewport()->width();
        w->resize(std::max(1000, s->parentWidget()->width() + edges), 720);
        s->parentWidget()->move(0, 0);
        QApplication::processEvents();
        EXPECT_TRUE(save_picture(shot, w->grab().toImage())) << shot.toStdString();
        w->switch_to_chinese();
        QApplication::processEvents();
        const QString zh = QString(shot).replace(QRegularExpression("\\.png$"), "-zh.png");
        EXPECT_TRUE(save_picture(zh, w->grab().toImage())) << zh.toStdString();
        w->switch_to_english();
    }

    // Closing the window only hides it; the capture and the traces are there when it comes back.
    s->parentWidget()->close();
    EXPECT_FALSE(s->isVisible());
    w->menu("Scopex")->trigger();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(m.capture.scope_raw_count[1], 2400);
    EXPECT_GT(pixels_of(s->Picture1->grab().toImage(), trace_colors[0]), 100);
}
