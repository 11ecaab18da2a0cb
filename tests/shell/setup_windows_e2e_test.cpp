// The RS485 and Homing2 windows in the running program against the simulated drive through a
// pty, opened from their menu entries: the polled objects are shown, a user's pick or tick
// writes exactly one frame, a selection made by the program writes nothing, and both windows
// follow the language switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "run_path_fixture.h"
#include "setup/ui/homing2_window.h"
#include "setup/ui/rs485_window.h"
#include "sim/frame_log.h"

using namespace tavro;
using tavro::testing::RunPath;

namespace {

constexpr int deadline_ms = 20000;

struct SetupWindowsE2e : RunPath {
    template <class W>
    W* window(const char* name) {
        const FormRef* f = w->all_forms.find(QString::fromLatin1(name));
        return f ? dynamic_cast<W*>(f->window) : nullptr;
    }
    // The write frames (commands 0x2F, 0x2B, 0x23) the drive received since the log was cleared.
    int writes() {
        int n = 0;
        for (const auto& e : drive.frame_log()) {
            if (e.kind != sim::LogKind::rx || e.bytes.size() < 2) continue;
            const auto command = static_cast<std::uint8_t>(e.bytes[1]);
            if (command == 0x2F || command == 0x2B || command == 0x23) ++n;
        }
        return n;
    }
    // Lets the drive see at least `n` more requests.
    bool requests(std::uint64_t n) {
        const std::uint64_t target = drive.requests_seen() + n;
        return run_until([&] { return drive.requests_seen() >= target; }, deadline_ms);
    }
};

}  // namespace

TEST_F(SetupWindowsE2e, PolledWindowsShowTheDriveAndOnlyTheUserWrites) {
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(connect_by_link_button());
    auto* rs = window<Rs485Window>("RS485");
    auto* homing = window<Homing2Window>("Homing2");
    ASSERT_TRUE(rs && homing);
    ASSERT_TRUE(drive.set_value(0x210005, 19));  // the drive's actual homing method

    w->menu("RS485X")->trigger();
    w->menu("Homing2x")->trigger();
    // RS485 is the polled page; page polling goes on to Homing2 while both are shown.
    EXPECT_TRUE(run_until(
        [&] {
            return rs->Combo1->currentText() == "38400" && rs->Combo4->currentText() == "1" &&
                   rs->Combo5->currentText() == "MODBUS" && homing->Label3->text() == "19" &&
                   !homing->Text2->text().isEmpty();
        },
        deadline_ms));
    EXPECT_EQ(homing->Text3->text(), "0");

    // The program's own selection and tick write nothing, also over further poll passes.
    drive.clear_log();
    rs->Combo5->setCurrentIndex(1);
    homing->Check4->setChecked(true);
    ASSERT_TRUE(requests(20));
    EXPECT_EQ(writes(), 0);

    // A user's pick and tick write one frame each; the drive takes the values.
    rs->Combo1->setFocus();
    QTest::keyClick(rs->Combo1, Qt::Key_Down);  // "115200"
    // Polling has shown the drive's value again over the program's tick; the user ticks it.
    ASSERT_FALSE(homing->Check4->isChecked());
    homing->Check4->click();
    EXPECT_TRUE(run_until([&] { return drive.value(0x2FE200) == 90; }, deadline_ms));
    ASSERT_TRUE(requests(20));
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(drive.value(0x210002), 1);
    EXPECT_EQ(rs->Combo1->currentText(), "115200");

    // The language switch reaches both windows.
    w->switch_to_chinese();
    EXPECT_EQ(rs->Label[0]->text(), QString::fromUtf8("波特率"));
    EXPECT_EQ(homing->windowTitle(), QString::fromUtf8("原点定义"));
    w->switch_to_english();
    EXPECT_EQ(homing->Combo1->itemText(0), "0:Run to Home -Offset");
    w->close();
}
