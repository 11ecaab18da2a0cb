// The configuration backup and restore window end to end: its buttons (the file dialogs answered
// by the test) read a list from the simulated drive through a real pty, save it, open it again and
// write it back; refused rows are counted and painted red, bad files and refused starts say why.
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "link/bulk_transfer.h"
#include "setup/imexport.h"
#include "setup/init_save.h"
#include "setup/ui/imexport_window.h"
#include "setup_e2e_fixture.h"

namespace tavro::testing {
namespace {

// Objects of the simulated drive, one of each width, and one the drive does not have.
constexpr std::int32_t velocity = 0x608100;      // unsigned 32
constexpr std::int32_t homing = 0x609800;        // signed 8
constexpr std::int32_t kvp = 0x60F901;           // unsigned 16
constexpr std::int32_t din_velocity = 0x202202;  // signed 32
constexpr std::int32_t missing = 0x2FFE01;

const QColor red(255, 0, 0);

class ImexportE2e : public SetupE2e {
  protected:
    BulkTransfer bulk{link, st};
    InitSave commands{link, st, sched, [this] { return !form.is_open(); }};
    Imexport model{bulk, commands, [](std::int32_t) { return ObjectNames{}; }};
    ImexportWindow window{model};
    QString next_path;  // what the next file dialog answers

    void SetUp() override {
        SetupE2e::SetUp();
        bulk.attach(sched, form);
        window.open_file_dialog = [this](const QString&, const QString&) { return next_path; };
        window.save_file_dialog = [this](const QString&) { return next_path; };
    }
    QString file(const char* name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    void click(QPushButton* b, const QString& path = {}) {
        next_path = path;
        ASSERT_TRUE(b->isEnabled());
        b->click();
    }
    bool run_ends() {
        return run_until([&] { return !model.write_list.busy() && !model.read_list.busy(); });
    }
    QString cell(QTableWidget* g, int row, int col) {
        const QTableWidgetItem* item = g->item(row, col);
        return item ? item->text() : QString();
    }
    bool row_red(QTableWidget* g, int row) {
        for (int c = 0; c < g->columnCount(); ++c)
            if (!g->item(row, c) || g->item(row, c)->background().color() != red) return false;
        return true;
    }
};

TEST_F(ImexportE2e, AReadSavedAndWrittenBackRestoresTheDriveAndSkipsTheFailedRow) {
    ASSERT_TRUE(drive.set_value(velocity, 120000));
    ASSERT_TRUE(drive.set_value(homing, -3));
    ASSERT_TRUE(drive.set_value(kvp, 600));
    ASSERT_TRUE(drive.set_value(din_velocity, -50000));
    click(window.Command8,
          file("list.cdo", "60810020\r\n60980008\r\n2FFE0120\r\n60F90110\r\n20220220\r\n"));
    EXPECT_EQ(window.Label8->text(), dir.filePath("list.cdo"));
    ASSERT_EQ(window.MSHFlexGrid2->rowCount(), 5);

    click(window.Command7);
    EXPECT_FALSE(window.Command7->isEnabled());  // the seven buttons are off during the run
    ASSERT_TRUE(run_ends());
    QTableWidget* g = window.MSHFlexGrid2;
    EXPECT_EQ(window.Label3->text(), "Finished! Fail:1");
    EXPECT_EQ(window.ProgressBar2->value(), 100);
    // Values as unsigned numbers of the object's width.
    const char* values[] = {"120000", "253", nullptr, "600", "4294917296"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(g, r, 3), r == 2 ? "False" : "True") << r;
        EXPECT_EQ(row_red(g, r), r == 2) << r;
        if (values[r]) {
            EXPECT_EQ(cell(g, r, 2), values[r]) << r;
        }
    }
    EXPECT_TRUE(window.Command7->isEnabled());

    const QString saved = dir.filePath("saved.cdi");
    click(window.Command6, saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("60810020,120000,True\r\n60980008,253,True\r\n2FFE0120,"));

    for (const std::int32_t key : {velocity, homing, kvp, din_velocity})
        ASSERT_TRUE(drive.set_value(key, 7));
    click(window.Command1, saved);
    g = window.MSHFlexGrid1;
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(cell(g, 2, 4), "Invalid");
    EXPECT_TRUE(row_red(g, 2));
    drive.clear_log();
    click(window.Command2);
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(window.Label2->text(), "Finished! Fail:0");
    EXPECT_EQ(drive.value(velocity), 120000);
    EXPECT_EQ(drive.value(homing), -3);
    EXPECT_EQ(drive.value(kvp), 600);
    EXPECT_EQ(drive.value(din_velocity), -50000);
    EXPECT_EQ(requests_for(missing), 0);
    EXPECT_EQ(cell(g, 0, 3), "120000");  // the value the drive's confirmation carries
    EXPECT_EQ(cell(g, 2, 4), "Invalid");
}

TEST_F(ImexportE2e, ARowTheDriveRefusesIsCountedPaintedAndTheRunGoesOn) {
    sim::SimFaults f;
    f.abort_objects[kvp] = 0x06010002;
    drive.set_faults(f);
    click(window.Command1,
          file("values.cdi", "60810020,0x1D4C0,True\r\n60F90110,700,True\r\n60980008,-1,True\r\n"));
    click(window.Command2);
    ASSERT_TRUE(run_ends());
    QTableWidget* g = window.MSHFlexGrid1;
    EXPECT_EQ(window.Label2->text(), "Finished! Fail:1");
    EXPECT_EQ(cell(g, 1, 4), "False");
    EXPECT_TRUE(row_red(g, 1));
    EXPECT_EQ(cell(g, 0, 4), "True");
    EXPECT_FALSE(row_red(g, 0));
    EXPECT_EQ(drive.value(velocity), 120000);
    EXPECT_EQ(drive.value(homing), -1);
    EXPECT_EQ(cell(g, 2, 4), "True");
}

TEST_F(ImexportE2e, StartsWithoutAListOrAPortAndBadFilesAreRefusedWithTheirMessage) {
    click(window.Command2);
    click(window.Command7);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, "Did not chose any cdi file!");
    EXPECT_EQ(sink.messages[0].title, " Notice");
    EXPECT_EQ(sink.messages[1].text, "Did not chose any cdo file!");

    // An empty list loads but gives nothing to start.
    sink.messages.clear();
    click(window.Command1, file("empty.cdi", ""));
    click(window.Command2);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Did not chose any cdi file!");

    // A bad file names its line and leaves the list loaded before.
    click(window.Command1, file("good.cdi", "60810020,5,True\r\n"));
    sink.messages.clear();
    click(window.Command1, file("bad.cdi", "60810020,5,True\r\n60830020,5\r\n"));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Wrong file format in line 2.");
    EXPECT_EQ(window.MSHFlexGrid1->rowCount(), 1);
    EXPECT_EQ(window.Label1->text(), dir.filePath("good.cdi"));
    // A cancelled dialog says nothing and changes nothing.
    click(window.Command1, QString());
    click(window.Command6, QString());
    EXPECT_EQ(sink.messages.size(), 1u);
    // A failed save says so.
    click(window.Command6, dir.filePath("no/such/folder/x.cdi"));
    EXPECT_EQ(sink.messages.size(), 2u);

    form.toggle_port();  // close
    sink.messages.clear();
    click(window.Command2);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Please Set the Communication first!");
    EXPECT_EQ(st.bulk_mode, bulk_none);
}

TEST_F(ImexportE2e, APortCloseEndsAReadWithItsCountAndItNeverResumes) {
    QByteArray list;
    for (int i = 0; i < 40; ++i) list += "60810020\r\n";
    click(window.Command8, file("long.cdo", list));
    click(window.Command7);
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 5; }));
    form.toggle_port();  // close
    EXPECT_TRUE(window.Label3->text().startsWith("Stopped! Fail:0"));
    EXPECT_TRUE(window.Command7->isEnabled());
    form.toggle_port();  // open again
    ASSERT_TRUE(form.is_open());
    run_until([] { return false; }, 50);
    EXPECT_EQ(st.bulk_mode, bulk_none);
    EXPECT_LT(requests_for(velocity), 40);
}

TEST_F(ImexportE2e, SaveInEepromSendsTheStoreSignatureThreeTimesAndReportsTheAnswer) {
    drive.clear_log();
    click(window.Command3);
    EXPECT_FALSE(window.Command1->isEnabled());
    ASSERT_TRUE(run_until([&] { return !commands.busy(); }, 3000));
    EXPECT_EQ(requests_for(0x101001), 3);
    // A 4-byte write of "save" (low byte first) to 0x1010:01.
    EXPECT_EQ(written().count(QByteArray::fromHex("2310100173617665")), 3);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Parameters saved in EEPROM!");
    EXPECT_GE(on_drive([&] { return maintenance->stores; }), 1);
    EXPECT_TRUE(window.Command1->isEnabled());
}

}  // namespace
}  // namespace tavro::testing
