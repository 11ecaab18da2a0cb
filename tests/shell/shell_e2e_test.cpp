// The program as the run command starts it: the simulated drive on a pty, saved as the last port,
// the link button connects at once and the Basic page shows the drive's values.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "pages/object_picker.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "run_path_fixture.h"

using namespace tavro;
using tavro::testing::RunPath;

TEST_F(RunPath, TheLinkButtonConnectsAtOnceAndTheBasicPageGoesLive) {
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
    EXPECT_FALSE(w->form1_visible());  // connected without showing the settings window
    w->menu("Basic_Operation")->trigger();
    PageGrid* grid = w->page_window("Basic")->page().grid_in_view();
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
    EXPECT_FALSE(w->serial_port->is_open());
}

TEST_F(RunPath, TheBrowserShowsATextObjectLiveAndItsPickerMapsAChannel) {
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());

    w->menu("ODs")->trigger();
    auto* od = dynamic_cast<ObjectDictionaryWindow*>(w->all_forms.find("ObjectDictionay")->window);
    ASSERT_NE(od, nullptr);
    ASSERT_EQ(w->program().object_picker(), od);
    od->browse_and_search("100800");  // the device name, read by segmented upload
    PageGrid& value = od->browser().value_page.grid(0);
    ASSERT_EQ(value.TextMatrix(1, 1), "100800");
    const auto expected =
        drive.with_core([](sim::DriveCore& c) { return *c.store().text(0x100800); });
    EXPECT_TRUE(run_until([&] { return !value.TextMatrix(1, 4).isEmpty(); }, 15000));
    EXPECT_EQ(value.TextMatrix(1, 4), QString::fromStdString(expected));

    // The channel-1 button's pick of a 16-bit object.
    w->program().object_picker()->show_picker(show_reason::scope_ch1);
    od->Text2->setText("604100");
    od->Command1_Click();
    od->MSHFlexGrid2_DblClick();
    EXPECT_FALSE(w->all_forms.find("ObjectDictionay")->frame()->isVisible());
    EXPECT_TRUE(run_until([&] { return drive.value(0x230001) == 0x60410010; }, 15000));
    w->close();
}
