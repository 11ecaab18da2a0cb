// The position table in the running program: opened from its menu, read from the simulated drive
// through the program's own bulk transfer, and refused while the table is being read.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "dictionary/od_source.h"
#include "platform/ini_file.h"
#include "setup/bulk_config_list.h"
#include "setup/pos_table.h"
#include "setup/ui/pos_flow_window.h"
#include "shell_fixture.h"
#include "sim/pty_drive.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

// Fixture for the full program talking to a simulated drive. The drive is seeded from the object
// dictionary source and started before the program, so its pseudo-terminal exists by the time the
// program is told about it. After start(), the pty's slave path is written as the saved port and
// becomes the only port listed. The final assertion checks that the program now counts the saved
// port as found.
struct PosFlowInProgram : ShellFixture {
    sim::PtyDrive drive;

    void SetUp() override {
        ShellFixture::SetUp();
        std::vector<OdSourceObject> source;
        std::string error;
        ASSERT_TRUE(read_od_source(TAVRO_OD_SOURCE, source, error)) << error;
        drive.seed(source);
        ASSERT_TRUE(drive.start(&error)) << error;
        ASSERT_TRUE(drive.set_value(0x641003, 1875));  // R
        program_port = true;
        ASSERT_TRUE(start());
        const QString pty = QString::fromStdString(drive.slave_path());
        write_private_profile_string("com", "comid", pty, dir.filePath("sys/sys.ini"));
        w->comm.enumerate_ports = [pty] { return QStringList{pty}; };
        w->comm.refresh_ports();
        ASSERT_TRUE(w->comm.saved_port_found);
    }
    // Destroys the program window while the drive is still running, then stops the drive, and runs
    // the base teardown last.
    void TearDown() override {
        w.reset();
        drive.stop();
        ShellFixture::TearDown();
    }
    // Runs the event loop in slices of up to 5 ms until `done` holds or `ms` milliseconds pass. It
    // then checks `done()` once more, so a condition that became true during the last slice still
    // counts.
    template <class Pred>
    bool run_until(Pred done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // Returns null when no "PosFlow" form is registered or when its window is not a PosFlowWindow.
    PosFlowWindow* window() const {
        const FormRef* f = w->all_forms.find("PosFlow");
        return f ? dynamic_cast<PosFlowWindow*>(f->window) : nullptr;
    }
};

}  // namespace

TEST_F(PosFlowInProgram, OpensFromItsMenuAndReadsTheDrivesTable) {
    PosFlowWindow* pf = window();
    ASSERT_NE(pf, nullptr);
    // Item 16 is the position of segment 0, item 112 its control word (shipped PosFlow.cdo).
    ASSERT_TRUE(drive.set_value(0x240201, -123456));
    ASSERT_TRUE(drive.set_value(0x240501, 0x9005));
    // The link button opens the saved port, which is the drive's pty.
    w->commx->trigger();
    ASSERT_TRUE(w->serial_port->is_open());
    w->menu("PosFlowx")->trigger();
    EXPECT_TRUE(w->window_shown(*workspace_row("PosFlow")));
    // Waits up to 15 s for the program to learn this reference value from the drive before the
    // table is read.
    ASSERT_TRUE(
        run_until([&] { return w->state.ref_values.is_known(RefToken::ref_64100320); }, 15000));

    // Starts the table read. The button stays disabled until the read is done.
    pf->Command1->click();
    EXPECT_FALSE(pf->Command1->isEnabled());
    // Another long activity is refused while the table is read.
    BulkConfigList list{bulk_config_read};
    // The refusal is reported once, as the busy notice.
    EXPECT_FALSE(w->program().bulk.start(bulk_config_read, list));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, bulk_busy_text());
    // Reading every segment over the pty can take long, so the wait allows up to 60 s.
    ASSERT_TRUE(run_until([&] { return pf->Label3->text() == "finished"; }, 60000));
    EXPECT_EQ(pf->MSHFlexGrid2->item(0, PosTable::col_pos)->text(), "-123456");
    EXPECT_EQ(pf->MSHFlexGrid2->item(0, PosTable::col_ctl)->text(), "9005");
    EXPECT_EQ(pf->MSHFlexGrid2->item(0, PosTable::col_mode)->text(), "RN");
    EXPECT_EQ(pf->MSHFlexGrid2->item(0, PosTable::col_start)->text(), "Interrupt");
    EXPECT_EQ(pf->MSHFlexGrid3->item(2, 0)->text(), "5");  // segment 0 is selected
    EXPECT_TRUE(pf->Command1->isEnabled());
    // When the read is done, the program is back to no bulk activity.
    EXPECT_EQ(w->state.bulk_mode, bulk_none);
}
