// The program as the run command starts it: the simulated drive on a pty, saved as the last port,
// the link button connects at once and the Basic page shows the drive's values.
#include <gtest/gtest.h>

#include <QAction>

#include "pages/ui/param_page_window.h"
#include "sim_shell_fixture.h"

using namespace tavro;

using RunPath = tavro::testing::SimShellFixture;

TEST_F(RunPath, TheLinkButtonConnectsAtOnceAndTheBasicPageGoesLive) {
    ASSERT_TRUE(start());
    // The real port on the simulator's pty in place of the memory one.
    w->MSComm1 = make_qt_serial_port();
    w->link.set_port(w->MSComm1.get());
    w->comm.enumerate_ports = [this] { return QStringList{pty}; };
    w->comm.Command2_Click();
    ASSERT_TRUE(w->comm.saved_port_found);

    w->commx->trigger();
    ASSERT_TRUE(w->MSComm1->is_open());
    EXPECT_FALSE(w->form1_visible());  // connected without showing the settings window
    w->menu("Basic_Operation")->trigger();
    PageGrid* grid = w->page_window("Basic")->page().MSHFlexGrid1();
    ASSERT_GT(grid->Rows(), 2);
    auto filled = [&] {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 4).isEmpty()) return false;
        return true;
    };
    EXPECT_TRUE(run_until(filled, 15000));
    EXPECT_EQ(w->live.link_picture(), LinkPicture::CommOKpic);
    EXPECT_EQ(w->state.no_response_cnts, 0);
    w->close();
    EXPECT_FALSE(w->MSComm1->is_open());
}
