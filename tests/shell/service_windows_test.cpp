// The service windows in the main window, offscreen: their rows make the real windows over the
// program's models, the menu's tab pre-steps, both languages and the partner wording, the refusals
// with the port closed, the exclusion of a download and a transfer, and Reboot marking every
// window to read the drive again.
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "pages/ui/param_page_window.h"
#include "setup/ui/download_window.h"
#include "setup/ui/imexport_window.h"
#include "setup/ui/init_save_window.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::ShellFixture;

namespace {

// The path is joined at compile time from the build's TAVRO_SAMPLES_DIR and the sample's file
// name.
const QString sample = QStringLiteral(TAVRO_SAMPLES_DIR "/TS200_two_blocks.tavro");

// Each test starts the shell and holds the three service windows. The ASSERT fails if any form's
// window is not of the expected type. Download's file dialog is replaced so Command1 loads the
// sample without asking.
struct ServiceWindows : ShellFixture {
    DownloadWindow* download = nullptr;
    ImexportWindow* imexport = nullptr;
    InitSaveWindow* init_save = nullptr;

    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(start());
        download = window<DownloadWindow>("Download");
        imexport = window<ImexportWindow>("imexport");
        init_save = window<InitSaveWindow>("InitSave");
        ASSERT_TRUE(download && imexport && init_save);
        download->open_file_dialog = [](const QString&, const QString&) { return sample; };
    }
    // This casts the window of the named form to T, giving null when it is of another type.
    template <class T>
    T* window(const char* name) {
        return dynamic_cast<T*>(w->all_forms.find(name)->window);
    }
    // The content is written to list.cdo in the fixture folder, and the transfer window's dialog
    // is made to return that path. f closes as it goes out of scope, so the file is complete
    // before a click reads it.
    QString list_file(const QByteArray& content) {
        const QString path = dir.filePath("list.cdo");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        imexport->open_file_dialog = [path](const QString&, const QString&) { return path; };
        return path;
    }
    // The port must be closed before this call, since toggling an open port would close it.
    void open_port() {
        w->comm.toggle_port();
        ASSERT_TRUE(w->comm.is_open());
    }
    // This returns an empty string when nothing has been reported, so a comparison never reads
    // past an empty list.
    QString last_message() const { return sink.messages.empty() ? "" : sink.messages.back().text; }
};

TEST_F(ServiceWindows, TheirRowsMakeTheRealWindowsAndTheToolbarChoosesTheTab) {
    ParamPage* version_page = w->program().pages.pages.page("Download");
    ASSERT_NE(version_page, nullptr);
    // The download window polls the "Download" page, which is also grid form 28.
    EXPECT_EQ(download->polled(), version_page);
    EXPECT_EQ(w->program().pages.grid_forms.at(28), version_page);
    EXPECT_EQ(download->meindex(), 7);
    EXPECT_EQ(imexport->meindex(), 27);
    EXPECT_EQ(init_save->meindex(), 18);
    // Timer1 shows the first object of the hidden grid as the software version.
    version_page->grid(0).set_TextMatrix(1, 4, "V1.02");
    download->Timer1_Timer();
    EXPECT_EQ(download->Label18->text(), "V1.02");

    w->tool("exportx")->trigger();
    EXPECT_TRUE(imexport->isVisible());
    EXPECT_EQ(imexport->SSTab1->currentIndex(), 1);
    w->tool("importx")->trigger();
    EXPECT_EQ(imexport->SSTab1->currentIndex(), 0);
    w->menu("Download_Tool")->trigger();
    EXPECT_TRUE(download->isVisible());
}

TEST_F(ServiceWindows, CaptionsFollowTheLanguage) {
    struct Expect {
        const char* download_title;
        const char* load;
        const char* write_tab;
        const char* write_button;
        const char* no_path;
        const char* reboot;
        // English shows the name in column 6 and hides column 5; Chinese swaps them.
        int name_shown, name_hidden;  // of the write list
    };
    const Expect english{"Load Firmware",
                         "Load File",
                         "Write Settings to Driver",
                         "Write to Driver",
                         "No path",
                         "Reboot",
                         6,
                         5};
    const Expect chinese{"固件下载", "加载文件", "写驱动器配置", "写入数据", "未选择路径", "重启",
                         5,          6};
    // Going English, then Chinese, then English again checks that a switch back restores every
    // English caption and the column choice.
    for (const auto& [lang, e] :
         {std::pair{1, english}, std::pair{0, chinese}, std::pair{1, english}}) {
        if (lang == 0)
            w->switch_to_chinese();
        else
            w->switch_to_english();
        EXPECT_EQ(download->windowTitle(), QString::fromUtf8(e.download_title));
        EXPECT_EQ(download->Command1->text(), QString::fromUtf8(e.load));
        EXPECT_EQ(imexport->SSTab1->tabText(0), QString::fromUtf8(e.write_tab));
        EXPECT_EQ(imexport->Command2->text(), QString::fromUtf8(e.write_button));
        EXPECT_EQ(imexport->Label1->text(), QString::fromUtf8(e.no_path));
        EXPECT_EQ(init_save->Command4->text(), QString::fromUtf8(e.reboot));
        EXPECT_FALSE(imexport->MSHFlexGrid1->isColumnHidden(e.name_shown));
        EXPECT_TRUE(imexport->MSHFlexGrid1->isColumnHidden(e.name_hidden));
    }
}

// The language pass the transfer window gets when it is made leaves it on its read tab, and
// every later switch brings it back there, whichever tab the user was on.
TEST_F(ServiceWindows, ALanguageSwitchShowsTheReadTab) {
    w->menu("import_export")->trigger();
    // Opened from the menu, the transfer window is on tab 1, the read tab.
    EXPECT_EQ(imexport->SSTab1->currentIndex(), 1);
    // The repeated 1 switches to English while already in English; the tab must still return to 1.
    for (std::uint8_t lang : {0, 1, 1}) {
        w->tool("importx")->trigger();
        ASSERT_EQ(imexport->SSTab1->currentIndex(), 0);
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        EXPECT_EQ(imexport->SSTab1->currentIndex(), 1) << int(lang);
    }
}

TEST_F(ServiceWindows, TheTransferButtonsHoldTheirCaptionsWholeInBothLanguages) {
    for (std::uint8_t lang : {0, 1, 0}) {
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        for (int tab : {0, 1}) {
            imexport->SSTab1->setCurrentIndex(tab);
            // Processing events lets the tab's layout settle before widths are read.
            QApplication::processEvents();
            for (QPushButton* b : imexport->SSTab1->currentWidget()->findChildren<QPushButton*>()) {
                const int ink = QFontMetrics(b->font()).horizontalAdvance(b->text());
                // Each button must fit its caption's pixel width plus 8. This is checked on both
                // tabs in both languages, and again after returning to Chinese.
                EXPECT_GE(b->width(), ink + 8) << b->text().toStdString() << " lang " << int(lang);
            }
        }
        // The subwindow frame must be at least as wide as the window it holds.
        EXPECT_GE(w->all_forms.find("imexport")->frame()->width(), imexport->width());
    }
}

TEST_F(ServiceWindows, WithThePortClosedNothingStartsAndTheUserIsTold) {
    download->Command1->click();
    // With the stubbed dialog, Command1 loads the sample even with the port closed.
    EXPECT_TRUE(download->Label1->text().startsWith("This is TS200 firmware"));
    ASSERT_TRUE(download->Command4->isEnabled());
    download->Command4->click();
    EXPECT_EQ(last_message(), "Please Set the Communication first!");
    EXPECT_EQ(w->state.download_active, DownloadState::idle);

    init_save->Command1->click();
    EXPECT_EQ(last_message(), "Please Set the Communication first!");
    // The refused save leaves its button enabled so the user can retry after connecting.
    EXPECT_TRUE(init_save->Command1->isEnabled());

    // Command1 loads this one-row list. Column 6 then holds the dictionary's English name for the
    // object.
    list_file("60810020,5,True\r\n");
    imexport->Command1->click();
    EXPECT_EQ(imexport->MSHFlexGrid1->item(0, 6)->text(), "Profile Velocity");  // the dictionary's
    imexport->Command2->click();
    EXPECT_EQ(last_message(), "Please Set the Communication first!");
    EXPECT_EQ(w->state.bulk_mode, bulk_none);
}

TEST_F(ServiceWindows, ADownloadAndATransferExcludeEachOtherAndAPortCloseEndsEither) {
    open_port();
    list_file("60810020\r\n60830020\r\n");
    // Command8 and Command7 start a bulk configuration read on the open port.
    imexport->Command8->click();
    imexport->Command7->click();
    ASSERT_EQ(w->state.bulk_mode, bulk_config_read);
    download->Command1->click();
    // Messages are cleared so the count below covers only the refused download.
    sink.messages.clear();
    download->Command4->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(last_message().startsWith("Firmware download can't start while"));
    EXPECT_EQ(w->state.download_active, DownloadState::idle);
    // Closing the port ends the transfer and reports it as stopped with zero failures.
    w->comm.toggle_port();  // close
    EXPECT_EQ(w->state.bulk_mode, bulk_none);
    EXPECT_EQ(imexport->Label3->text(), "Stopped! Fail:0");

    open_port();
    sink.messages.clear();
    download->Command4->click();  // the confirmation is answered OK
    // While the download runs, both of its buttons are disabled, and both the transfer and
    // Init/Save are refused.
    ASSERT_EQ(w->state.download_active, DownloadState::running);
    EXPECT_FALSE(download->Command1->isEnabled() || download->Command4->isEnabled());
    imexport->Command7->click();
    EXPECT_TRUE(last_message().startsWith("The transfer can't be started"));
    EXPECT_EQ(w->state.bulk_mode, bulk_none);
    init_save->Command2->click();
    EXPECT_EQ(last_message(), "A firmware download is running, please wait!");
    // Closing the port ends the download and enables its two buttons again.
    w->comm.toggle_port();  // close
    EXPECT_EQ(w->state.download_active, DownloadState::idle);
    EXPECT_TRUE(download->Command1->isEnabled() && download->Command4->isEnabled());
}

TEST_F(ServiceWindows, RebootMarksEveryWindowToReadTheDriveAgain) {
    open_port();
    // Every flag is cleared first, so each one found set afterwards was set by Reboot.
    for (const FormRef& f : w->all_forms) f.contract->set_must_fresh(false);
    init_save->Command4->click();  // the confirmation is answered OK
    for (const FormRef& f : w->all_forms) EXPECT_TRUE(f.contract->must_fresh()) << f.row->name;
    // A page reads its "*" rows again on its next pass.
    EXPECT_TRUE(w->page_window("Basic")->page().must_fresh());
    // Reboot puts polling back to its identity state and disables Command1.
    EXPECT_EQ(w->state.poll_state, poll_identity);
    EXPECT_FALSE(init_save->Command1->isEnabled());
}

// This SetUp replaces the base one and fetches only imexport, so download and init_save stay null
// in these tests. Before start, tavro.dat is copied to Servo.dat in the fixture folder.
struct PartnerServiceWindows : ServiceWindows {
    void SetUp() override {
        ShellFixture::SetUp();
        QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
        ASSERT_TRUE(start());
        imexport = window<ImexportWindow>("imexport");
        ASSERT_NE(imexport, nullptr);
    }
};

TEST_F(PartnerServiceWindows, SayController) {
    // The second pass runs after switch_to_english, so the English caption pass also keeps the
    // "Controller" wording.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(imexport->Command2->text(), "Write to Controller");
        EXPECT_EQ(imexport->Command7->text(), "Read from Controller");
        EXPECT_EQ(imexport->SSTab1->tabText(0), "Write Settings to Controller");
        EXPECT_EQ(imexport->SSTab1->tabText(1), "Read Settings from Controller");
        w->switch_to_english();
    }
    w->switch_to_chinese();
    // In Chinese, the write button keeps the same caption as in the non-partner windows.
    EXPECT_EQ(imexport->Command2->text(), QString::fromUtf8("写入数据"));
}

}  // namespace
