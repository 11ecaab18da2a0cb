// The program as the run command starts it: the simulated drive on a pty, saved as the last port,
// the link button connects at once and the Basic page shows the drive's values.
#include <gtest/gtest.h>

#include <QAction>

#include "pages/ui/param_page_window.h"
#include "run_path_fixture.h"

using namespace tavro;
using tavro::testing::RunPath;

TEST_F(RunPath, TheLinkButtonConnectsAtOnceAndTheBasicPageGoesLive) {
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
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
