// The polled setup pages against the simulated drive through a real pty: page polling reads
// their objects and shows them; a user's pick or Write Down sends exactly one frame.
#include <QFile>

#include "../pages/page_test_support.h"
#include "link/ref_values.h"
#include "fake_controls.h"
#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/pages_module.h"
#include "setup/homing_page.h"
#include "setup/rs485_page.h"
#include "setup_e2e_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {
// The windows' poll slots in the workspace.
constexpr int rs485_slot = 27;
constexpr int homing2_slot = 20;

using Kind = PolledControl::Kind;

struct PolledPagesE2e : SetupE2e {
    // The pages' part of the program over the fixture's link.
    PagesModule pages{link, st, [this] { return form.is_open(); }};
    // These references bind to members of pages, which is declared above them, so pages is fully
    // built before they are taken.
    PageWriter& writer = pages.writer;
    GridForms& forms = pages.grid_forms;
    PagePolling& polling = pages.polling;
    // The tests store into the global reference values, so the values from before the test are
    // kept here and put back in TearDown.
    RefValues saved = ref_values();

    void SetUp() override {
        SetupE2e::SetUp();
        // The pages read these key files in load(), so each test finds them in the program folder
        // before it builds its page.
        for (const char* f : {"RS485.ini", "HomingMode.ini"})
            ASSERT_TRUE(QFile::copy(QString(TAVRO_SYS_DIR "/") + f, dir.filePath("sys/") + f));
        // The polling page goes to the scheduler before any test selects a page, so run_until can
        // advance its passes.
        sched.set_page(&polling);
    }
    void TearDown() override {
        ref_values() = saved;
        SetupE2e::TearDown();
    }
    // The write frames the drive received since the log was cleared.
    std::vector<SentFrame> writes() {
        std::vector<SentFrame> out;
        // Only the three SDO write commands are kept, so the read requests that polling keeps
        // sending never count as writes.
        for (const SentFrame& f : decode_sent_frames(written()))
            if (f.command == sdo_write1 || f.command == sdo_write2 || f.command == sdo_write4)
                out.push_back(f);
        return out;
    }
    // Lets at least `n` more requests reach the drive.
    bool requests(std::uint64_t n) {
        // The target is taken from the count seen now, so n counts from this call on and not from
        // the start.
        const std::uint64_t target = drive.requests_seen() + n;
        return run_until([&] { return drive.requests_seen() >= target; });
    }
};

TEST_F(PolledPagesE2e, Rs485IsPolledAndAPickWritesOneFrame) {
    FakeControl Combo1{Kind::combo_box, 4}, Combo4{Kind::combo_box, 2}, Combo5{Kind::combo_box, 2};
    Rs485Page rs485{writer, Combo1, Combo4, Combo5};
    ASSERT_TRUE(rs485.load());
    rs485.visible_query = [] { return true; };  // as the shown window answers
    forms.set(rs485_slot, &rs485);
    // These values select items #3 (90 is "115200"), #1 (9 is two stop bits) and #1 on the three
    // boxes.
    ASSERT_TRUE(drive.set_value(0x2FE200, 90));
    ASSERT_TRUE(drive.set_value(0x65100E, 9));
    ASSERT_TRUE(drive.set_value(0x65100C, 1));
    polling.select_page(rs485_slot);
    ASSERT_TRUE(run_until([&] {
        return Combo1.state() == "#3" && Combo4.state() == "#1" && Combo5.state() == "#1";
    }));
    // Showing polled values must send nothing to the drive.
    EXPECT_TRUE(writes().empty());

    // The log is cleared here so that writes() later holds only the frame sent by the pick.
    drive.clear_log();
    ASSERT_TRUE(rs485.baud_rate_chosen(1));  // "19200"
    // The box now shows the last pick, so the polled answer of 540 may select its item again and
    // leave it at "#1".
    Combo1.index = 1;
    // Several passes give any repeated write a chance to show up, which the single-frame check
    // below would then catch.
    ASSERT_TRUE(requests(12));  // a few passes of the page
    // 540 is 10368000 / 19200.
    EXPECT_EQ(drive.value(0x2FE200), 540);
    EXPECT_EQ(Combo1.state(), "#1");
    const auto w = writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].command, sdo_write2);
    EXPECT_EQ(w[0].key, 0x2FE200);
    EXPECT_EQ(w[0].data, 540u);
}

TEST_F(PolledPagesE2e, HomingParametersArePolledAndWriteDownSendsTheMethod) {
    FakeControl offset{Kind::text_box}, actual_method{Kind::label}, back_speed{Kind::text_box},
        speed{Kind::text_box}, power_on_homing{Kind::check_box}, acceleration{Kind::text_box},
        current{Kind::text_box}, offset_method{Kind::combo_box, 2}, blind_zone{Kind::combo_box, 3};
    HomingPage homing{writer,
                      {offset, actual_method, back_speed, speed, power_on_homing, acceleration,
                       current, offset_method, blind_zone}};
    ASSERT_TRUE(homing.load());
    homing.visible_query = [] { return true; };
    forms.set(homing2_slot, &homing);
    // R = 1 goes into the speed scaling: 512 × 1875 / 512 / 1 gives "1875.00".
    ref_values().store(RefToken::ref_64100320, 1);
    ASSERT_TRUE(drive.set_value(0x609902, 512));
    ASSERT_TRUE(drive.set_value(0x607C00, -300));
    ASSERT_TRUE(drive.set_value(0x210005, -20));
    // A value of 1 shows the tick box as checked, and the 2 in 0x210004 selects blind-zone item
    // #2.
    ASSERT_TRUE(drive.set_value(0x210002, 1));
    ASSERT_TRUE(drive.set_value(0x210004, 2));
    polling.select_page(homing2_slot);
    ASSERT_TRUE(run_until([&] {
        return back_speed.state() == "1875.00" && offset.state() == "-300" &&
               actual_method.state() == "-20" && power_on_homing.state() == "checked" &&
               blind_zone.state() == "#2";
    }));

    drive.clear_log();
    // Write Down sends a valid method as one 1-byte write to 0x609800, with no extra frames.
    EXPECT_TRUE(homing.write_down("-21").sent);
    ASSERT_TRUE(requests(12));
    EXPECT_EQ(drive.value(0x609800), -21);
    const auto w = writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].command, sdo_write1);
    EXPECT_EQ(w[0].key, 0x609800);
}

}  // namespace
