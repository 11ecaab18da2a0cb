// The position-table window offscreen: presses select and then open the editors and lists, every
// edit goes to the selected segment wherever the grid's current cell went, paste refreshes the
// bit-field row and never reaches the heading row, the files go through the dialogs, both
// languages; and the table read and written from the window against the simulated drive.
#include "setup/ui/pos_flow_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "fake_link.h"
#include "link/bulk_transfer.h"
#include "pages/page_editing.h"
#include "pages/pages_module.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "setup/pos_flow_model.h"
#include "setup/pos_table_cdo.h"
#include "setup/pos_table_items.h"
#include "setup_e2e_fixture.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

// A press on the cell of a grid of the window, as the mouse gives it.
void press(QTableWidget* grid, int table_row, int col, Qt::MouseButton button = Qt::LeftButton) {
    const QModelIndex at = grid->model()->index(table_row, col);
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(at).center());
}
// Segment grid rows of the models (1 = segment 0) sit one row higher in the widget.
void press_segment(PosFlowWindow& w, int row, int col, Qt::MouseButton b = Qt::LeftButton) {
    press(w.MSHFlexGrid2, row - 1, col, b);
}
QString cell(QTableWidget* grid, int table_row, int col) {
    return grid->item(table_row, col)->text();
}
void type_and_enter(QLineEdit* edit, const QString& keys) {
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

struct WindowBase {
    std::unique_ptr<PosFlowModel> model;
    std::unique_ptr<PosFlowWindow> w;

    void make_window(BulkTransfer& bulk, RefValues& refs, PageWriter& writer) {
        cur_lang = 1;
        set_program_folder(TAVRO_SYS_DIR "/..");  // the shipped PosFlow.ini
        model = std::make_unique<PosFlowModel>(bulk, refs, writer,
                                               load_posflow_cdo(TAVRO_SYS_DIR "/PosFlow.cdo"));
        w = std::make_unique<PosFlowWindow>(*model);
        w->setWindowTitle("PosFlow");
        w->set_lang_tag(QString::fromUtf8("位置表模式/Position Table Mode\\\\"));
        w->change_my_language();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
};

struct PosFlowGui : ::testing::Test, WindowBase {
    RecordingMessageSink sink;
    ScopedMessageSink scoped{sink};
    FakeLink fl;
    BulkTransfer bulk{fl.link, fl.st};
    PageWriter writer{fl.link};

    void SetUp() override { make_window(bulk, fl.refs, writer); }
    void TearDown() override {
        w.reset();
        cur_lang = 1;
        set_program_folder({});
    }
    PosTable& table() { return model->table; }
};

TEST_F(PosFlowGui, LoadSelectsSegmentZeroAndShowsTheClearedTable) {
    EXPECT_TRUE(sink.messages.empty());  // the shipped key file and transfer list are whole
    EXPECT_EQ(model->page.get_ODS_Num(), 33);
    EXPECT_EQ(w->MSHFlexGrid2->rowCount(), 32);
    EXPECT_EQ(w->MSHFlexGrid2->horizontalHeaderItem(PosTable::col_ctl)->text(), "CTL Reg");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 31, PosTable::col_idx), "31");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 4, PosTable::col_start), "Ignore");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 0, 0), "CTL Reg of index:0");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 1, 9), "Bit14-15:StartCond.");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 4), "0");
    EXPECT_EQ(w->MSHFlexGrid2->item(0, PosTable::col_pos)->background().color(),
              QColor(100, 149, 237));
    EXPECT_EQ(w->Text1->text(), "0");
    EXPECT_EQ(w->Command5->text(), "Clear Table");
}

TEST_F(PosFlowGui, FirstPressSelectsSecondOpensTheColumnsEditor) {
    press_segment(*w, 4, PosTable::col_speed);  // selects segment 3, opens nothing
    EXPECT_EQ(table().selected_row(), 4);
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_EQ(cell(w->MSHFlexGrid3, 0, 0), "CTL Reg of index:3");
    EXPECT_EQ(w->MSHFlexGrid2->item(0, PosTable::col_pos)->background().color(), Qt::white);

    press_segment(*w, 4, PosTable::col_speed);
    ASSERT_TRUE(w->Text2->isVisible());
    EXPECT_EQ(w->click_just_happend, 1);
    type_and_enter(w->Text2, "12g.5.");  // "g" and the second "." never reach the editor
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_EQ(cell(w->MSHFlexGrid2, 3, PosTable::col_speed), "12.5");

    // Out of range: the editor empties and stays open, no message; Esc keeps the cell.
    press_segment(*w, 4, PosTable::col_delay);
    type_and_enter(w->Text2, "65536");
    EXPECT_TRUE(w->Text2->isVisible());
    EXPECT_EQ(w->Text2->text(), "");
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_EQ(cell(w->MSHFlexGrid2, 3, PosTable::col_delay), "0");
    EXPECT_TRUE(sink.messages.empty());

    // The control word takes hexadecimal digits and fills the bit-field row.
    press_segment(*w, 4, PosTable::col_ctl);
    type_and_enter(w->Text2, "1234");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 3, PosTable::col_mode), "RN");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 0), "20");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 5), "1");

    // The Rest column opens nothing; nor does a press on the segment numbers.
    press_segment(*w, 4, PosTable::col_rest);
    EXPECT_TRUE(w->Text2->isHidden());
    press_segment(*w, 9, PosTable::col_idx);
    EXPECT_EQ(table().selected_row(), 4);
}

TEST_F(PosFlowGui, EnterActsAsAPressOnTheCurrentCell) {
    w->MSHFlexGrid2->setFocus();
    w->MSHFlexGrid2->setCurrentCell(0, PosTable::col_speed);
    QTest::keyClick(w->MSHFlexGrid2, Qt::Key_Return);  // the selected row: the editor opens
    ASSERT_TRUE(w->Text2->isVisible());
    QTest::keyClick(w->Text2, Qt::Key_Escape);
    QTest::keyClick(w->MSHFlexGrid2, Qt::Key_Down);
    QTest::keyClick(w->MSHFlexGrid2, Qt::Key_Return);  // another row: it is selected
    EXPECT_TRUE(w->Text2->isHidden());
    EXPECT_EQ(table().selected_row(), 2);
    w->MSHFlexGrid3->setFocus();
    w->MSHFlexGrid3->setCurrentCell(2, 4);
    QTest::keyClick(w->MSHFlexGrid3, Qt::Key_Return);
    ASSERT_TRUE(w->Text3->isVisible());
    type_and_enter(w->Text3, "1");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_ctl), "100");
}

TEST_F(PosFlowGui, ListsPickModeAndStartConditionOfTheSelectedSegment) {
    press_segment(*w, 2, PosTable::col_mode);
    press_segment(*w, 2, PosTable::col_mode);
    ASSERT_TRUE(w->Combo1->isVisible());
    EXPECT_EQ(w->Combo1->currentText(), "A");  // the preselection is the cell's, and no pick
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_ctl), "0");
    emit w->Combo1->activated(2);
    EXPECT_TRUE(w->Combo1->isHidden());
    press_segment(*w, 2, PosTable::col_start);
    ASSERT_TRUE(w->Combo2->isVisible());
    emit w->Combo2->activated(1);
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_mode), "RA");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_start), "Wait");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_ctl), "6000");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 8), "2");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 9), "1");
}

TEST_F(PosFlowGui, BitFieldEditsGoToTheSelectedSegmentWhereverTheCurrentCellWent) {
    press_segment(*w, 3, PosTable::col_pos);  // segment 2 selected
    // The current cell wanders: arrow keys, a scrolled grid, a language switch.
    w->MSHFlexGrid2->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(w->MSHFlexGrid2, Qt::Key_Down);
    EXPECT_EQ(w->MSHFlexGrid2->currentRow(), 7);
    w->MSHFlexGrid2->setFixedHeight(w->MSHFlexGrid2->rowHeight(0) * 6);
    w->MSHFlexGrid2->verticalScrollBar()->setValue(w->MSHFlexGrid2->verticalScrollBar()->maximum());
    cur_lang = 0;
    w->change_my_language();
    cur_lang = 1;
    w->change_my_language();
    const PosTable before = table();

    press(w->MSHFlexGrid3, 2, 0);
    ASSERT_TRUE(w->Text3->isVisible());
    type_and_enter(w->Text3, "32");  // refused with a message, editor open and empty
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Wrong Setting!");
    EXPECT_EQ(sink.messages[0].title, " Notice");
    EXPECT_TRUE(w->Text3->isVisible());
    EXPECT_EQ(w->Text3->text(), "");
    type_and_enter(w->Text3, "31");
    press(w->MSHFlexGrid3, 2, 8);
    type_and_enter(w->Text3, "1.0");  // whole numbers only, stored plainly
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 8), "1");
    // The list pick goes to the selected segment too, though the list lies over another row.
    w->Combo2->setCurrentIndex(2);
    w->Combo2_Click(2);

    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = 0; c < PosTable::seg_cols; ++c)
            if (r != 3) {
                EXPECT_EQ(table().seg(r, c), before.seg(r, c)) << "row " << r << " col " << c;
            }
    EXPECT_EQ(cell(w->MSHFlexGrid2, 2, PosTable::col_ctl), "901F");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 2, PosTable::col_mode), "RN");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 2, PosTable::col_start), "Interrupt");
}

TEST_F(PosFlowGui, CopyAndPasteRowsRefreshTheBitFieldsAndNeverTheHeadings) {
    table().set_seg(6, PosTable::col_ctl, "C01F");
    table().set_seg(6, PosTable::col_pos, "-7");
    table().set_seg(2, PosTable::col_rest, "9");
    w->refresh_view();
    press_segment(*w, 2, PosTable::col_pos);  // segment 1 selected
    press_segment(*w, 6, PosTable::col_pos, Qt::RightButton);
    EXPECT_FALSE(w->pasteline->isEnabled());  // nothing copied yet
    w->xpop->hide();
    w->copyline->trigger();
    press_segment(*w, 2, PosTable::col_speed, Qt::RightButton);
    EXPECT_TRUE(w->pasteline->isEnabled());
    w->xpop->hide();
    EXPECT_EQ(table().selected_row(), 2);  // a right press selects nothing
    w->pasteline->trigger();
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_pos), "-7");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_rest), "9");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 1, PosTable::col_idx), "1");
    // The bit-field row of the selected segment shows the pasted word at once.
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 0), "31");
    EXPECT_EQ(cell(w->MSHFlexGrid3, 2, 9), "3");

    // A right press on the headings notes no row: a paste then goes to the last row noted.
    QTest::mouseClick(w->MSHFlexGrid2->horizontalHeader()->viewport(), Qt::RightButton, {},
                      QPoint(40, 5));
    table().set_seg(2, PosTable::col_pos, "0");
    w->pasteline->trigger();
    EXPECT_EQ(w->MSHFlexGrid2->horizontalHeaderItem(PosTable::col_pos)->text(), "Pos inc");
    for (int c = 0; c < PosTable::seg_cols; ++c) EXPECT_EQ(table().seg(0, c), "") << c;
    EXPECT_EQ(table().seg(2, PosTable::col_pos), "-7");
}

TEST_F(PosFlowGui, AccDecEditorAndClearTable) {
    press(w->MSHFlexGrid1, 3, PosTable::pair_dec);
    ASSERT_TRUE(w->Text4->isVisible());
    type_and_enter(w->Text4, "2147483648");
    EXPECT_EQ(w->Text4->text(), "");  // out of range, no message
    EXPECT_TRUE(sink.messages.empty());
    type_and_enter(w->Text4, "-2.5");
    EXPECT_EQ(cell(w->MSHFlexGrid1, 3, PosTable::pair_dec), "-2.5");
    press(w->MSHFlexGrid1, 3, PosTable::pair_idx);  // the pair numbers open nothing
    EXPECT_TRUE(w->Text4->isHidden());

    model->transfer.read_result = "finished";
    w->Command5->click();
    EXPECT_EQ(cell(w->MSHFlexGrid1, 3, PosTable::pair_dec), "0");
    EXPECT_EQ(w->Label3->text(), "finished");  // Clear Table leaves the status alone
}

TEST_F(PosFlowGui, ChineseTexts) {
    cur_lang = 0;
    w->change_my_language();
    EXPECT_EQ(w->Command1->text(), QString::fromUtf8("读取配置表"));
    EXPECT_EQ(w->MSHFlexGrid2->horizontalHeaderItem(PosTable::col_loops)->text(),
              QString::fromUtf8("循环"));
    EXPECT_EQ(cell(w->MSHFlexGrid2, 0, PosTable::col_start), QString::fromUtf8("忽略"));
    EXPECT_EQ(w->Combo2->itemText(2), QString::fromUtf8("中断"));
    EXPECT_EQ(cell(w->MSHFlexGrid3, 0, 3), QString::fromUtf8("控制寄存器:0"));
    EXPECT_EQ(w->pasteline->text(), QString::fromUtf8("粘贴行"));
}

TEST_F(PosFlowGui, FilesGoThroughTheDialogsAndACancelSaysNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.pft");
    w->choose_export_path = [] { return QString(); };
    w->choose_import_path = [] { return QString(); };
    w->Command4->click();
    w->Command3->click();
    EXPECT_TRUE(sink.messages.empty());

    table().set_seg(8, PosTable::col_ctl, "8000");
    table().set_seg(8, PosTable::col_start, "Interrupt");
    table().set_pair(2, PosTable::pair_acc, "12.5");
    const PosTable saved = table();
    w->choose_export_path = [&] { return path; };
    w->Command4->click();
    ASSERT_TRUE(QFile::exists(path));
    w->Command5->click();
    w->choose_import_path = [&] { return path; };
    w->Command3->click();
    EXPECT_TRUE(sink.messages.empty());
    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = 0; c < PosTable::seg_cols; ++c)
            EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, c), saved.seg(r, c)) << r << "," << c;
    EXPECT_EQ(cell(w->MSHFlexGrid1, 1, PosTable::pair_acc), "12.5");
    EXPECT_EQ(cell(w->MSHFlexGrid2, 7, PosTable::col_start), "Interrupt");

    w->choose_export_path = [&] { return dir.filePath("no/such/folder/t.pft"); };
    w->Command4->click();
    EXPECT_EQ(sink.messages.size(), 1u);  // a failed save says so
}

TEST_F(PosFlowGui, TransfersAreRefusedWithTheirMessages) {
    w->Command1->click();  // R not read yet
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              "Encoder data not initialized,can't fix the unit of speed,failed!");
    EXPECT_EQ(fl.st.bulk_mode, bulk_none);
    fl.refs.store(RefToken::ref_64100320, 10000);
    fl.st.scope_phase = ScopePhase::armed;  // a capture runs
    w->Command2->click();
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].text, bulk_busy_text());
    EXPECT_EQ(fl.st.bulk_mode, bulk_none);
    EXPECT_TRUE(w->Command1->isEnabled());
}

// The window over the program's link, against the simulated drive through a real pty.
struct PosFlowE2e : SetupE2e, WindowBase {
    BulkTransfer bulk{link, st};
    // The pages' polling and writer as the program builds them.
    PagesModule pages{link, st, [this] { return form.is_open(); }};
    PageWriter& writer = pages.writer;

    void SetUp() override {
        SetupE2e::SetUp();
        bulk.attach(sched, form);
        ASSERT_TRUE(drive.set_value(0x641003, 1875));
        make_window(bulk, refs, writer);
        ASSERT_TRUE(run_until([&] { return refs.is_known(RefToken::ref_64100320); }));
    }
    void TearDown() override {
        w.reset();
        set_program_folder({});
        SetupE2e::TearDown();
    }
    std::int32_t item_key(int n) const {
        return model->transfer.cdo().cdo_lines[n].left(6).toInt(nullptr, 16);
    }
};

TEST_F(PosFlowE2e, WriteThenReadTheTableFromTheWindow) {
    for (int r = 1; r < PosTable::seg_rows; ++r) {
        model->table.set_seg(r, PosTable::col_pos, QString::number(-1000 * r));
        model->table.set_seg(r, PosTable::col_speed, QString::number(r));
        model->table.set_seg(r, PosTable::col_ctl, r % 2 ? "C01F" : "1234");
        model->table.set_seg(r, PosTable::col_acc, QString::number(r % 8));
        model->table.set_seg(r, PosTable::col_dec, QString::number(7 - r % 8));
    }
    model->table.set_pair(3, PosTable::pair_acc, "1");
    w->refresh_view();
    w->Command2->click();
    EXPECT_FALSE(w->Command1->isEnabled());  // no second transfer while one runs
    EXPECT_FALSE(w->Command2->isEnabled());
    ASSERT_TRUE(run_until([&] { return w->Label4->text() == "finished"; }));
    EXPECT_TRUE(w->Command2->isEnabled());
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    // 1 rpm with R = 1875 goes as 512; index byte of segment 2: 3 × 16 + 4.
    EXPECT_EQ(drive.value(item_key(48 + 4)), 512 * 5);
    EXPECT_EQ(drive.value(item_key(176 + 2)), 0x34);
    EXPECT_EQ(drive.value(item_key(112)), 0xC01F);

    w->Command5->click();
    w->Command1->click();
    ASSERT_TRUE(run_until([&] { return w->Label3->text() == "finished"; }));
    for (int r = 1; r < PosTable::seg_rows; ++r) {
        EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, PosTable::col_pos), QString::number(-1000 * r));
        EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, PosTable::col_speed), QString::number(r) + ".00");
        EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, PosTable::col_ctl), r % 2 ? "C01F" : "1234");
        EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, PosTable::col_start), r % 2 ? "" : "Ignore");
        EXPECT_EQ(cell(w->MSHFlexGrid2, r - 1, PosTable::col_dec), QString::number(7 - r % 8));
    }
    // 1 rps/s with R = 1875: 1 × 65536 × 1875 / 4000000 = 30.72 → 31 → 1.01 rps/s.
    EXPECT_EQ(cell(w->MSHFlexGrid1, 2, PosTable::pair_acc), "1.01");
    EXPECT_EQ(w->Label4->text(), "");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PosFlowE2e, APortCloseEndsTheReadWithFailed) {
    w->Command1->click();
    ASSERT_TRUE(run_until([&] { return st.bulk_pointer >= 50; }));
    EXPECT_GT(w->ProgressBar1->value(), 0);
    form.toggle_port();  // CLOSE
    EXPECT_EQ(w->Label3->text(), "failed");
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(st.bulk_mode, bulk_none);
}

TEST_F(PosFlowE2e, WhileShownItShowsTheCurrentSegmentAndTheRemainingLoops) {
    constexpr int posflow_slot = 21;
    pages.grid_forms.set(posflow_slot, w->polled());
    sched.set_page(&pages.polling);
    ASSERT_TRUE(drive.set_value(0x241002, 5));
    ASSERT_TRUE(drive.set_value(0x240801, 3));
    ASSERT_TRUE(drive.set_value(0x240820, 65535));
    pages.polling.select_page(posflow_slot);
    ASSERT_TRUE(run_until([&] {
        return w->Text1->text() == "5" && cell(w->MSHFlexGrid2, 31, PosTable::col_rest) == "65535";
    }));
    EXPECT_EQ(cell(w->MSHFlexGrid2, 0, PosTable::col_rest), "3");
    EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
