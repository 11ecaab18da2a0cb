/*
 * Builds the Download window's controls in one grid and forwards its two buttons to
 * FirmwareDownload. Every change signalled by the model or by LiveStatus redraws the whole view
 * through refresh_view. A one-second timer copies the software version from the hidden page grid
 * into Label18, when a page exists. The window passes its meindex and must_fresh on to that page
 * and offers it as the polled window, while the page asks the window whether it is shown. A
 * language change re-tags the controls, rewraps the note, relabels the page grid and refits the
 * window to its texts.
 */
#include "setup/ui/download_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "link/live_status.h"
#include "pages/param_page.h"
#include "platform/back_color.h"
#include "platform/fit_to_texts.h"
#include "platform/language.h"
#include "platform/lines_apart.h"
#include "setup/firmware_download.h"
#include "setup/firmware_file.h"

namespace tavro {
namespace {
// The hidden page grid's cell that holds the software version: row 1, column 4, read by
// Timer1_Timer.
constexpr int version_row = 1;
constexpr int value_col = 4;
// Timer1's period, so Label18 lags the hidden grid by at most one second.
constexpr int timer1_ms = 1000;
// The window's designed size: resize starts from it, and fit_to_texts is given it again after each
// language change.
const QSize designed_size(tw(8625), tw(3810));
// The download is refused with the port closed, so after a break the user connects first; the
// boot loader does not answer the link's polling, so Download must follow at once.
const char* const note_tag =
    "注意：如果在下载过程中通讯中断，请先对驱动器重新上电，打开通讯后立即点击[下载]按钮，否则"
    "通讯将因无应答而关闭。/Note:if the communication breaks while downloading,please first "
    "power-on again,then connect and press [Download] at once.Otherwise the silent "
    "communication will be closed.";
}  // namespace

DownloadWindow::DownloadWindow(FirmwareDownload& model, const LiveStatus& live, ParamPage* page,
                               QWidget* parent)
    : ServiceWindow(QStringLiteral("Download"), parent), model_(model), live_(live), page_(page) {
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setFrameShape(QFrame::Box);
    set_back_color(Label1, Qt::white);
    Label1->setMinimumHeight(48);
    auto* Label16 = new QLabel(this);
    Label17 = new QLabel(QStringLiteral("-----------------"), this);
    auto* Label4 = new QLabel(this);
    Label18 = new QLabel(QStringLiteral("-----------------------------"), this);
    Command1 = new QPushButton(this);
    Command4 = new QPushButton(this);
    Text5 = new QPlainTextEdit(this);
    Text5->setReadOnly(true);
    Text5->setMaximumHeight(56);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    Label19 = new QLabel(this);
    Label19->setWordWrap(true);
    // Names the controls that keep a member; Label16 and Label4 are locals and get only their text
    // tags below.
    for (auto [w, name] : {std::pair<QWidget*, const char*>{Label17, "Label17"},
                           {Label18, "Label18"},
                           {Command1, "Command1"},
                           {Command4, "Command4"},
                           {Text5, "Text5"},
                           {ProgressBar1, "ProgressBar1"},
                           {Label19, "Label19"}})
        w->setObjectName(name);
    // These tags carry both languages in one text and are shown by apply_lang_tags when
    // change_my_language runs at the end of the constructor.
    tagged(Label16, "当前固件校验码/Current FW CRC:");
    tagged(Label4, "软件版本:/Software Version");
    tagged(Command1, "加载文件/Load File");
    tagged(Command4, "下载/Download");

    // Row 0 spans the header label over all four columns; row 1 pairs the checksum and version
    // captions with their values; rows 2 and 3 put each button left of its path box or progress
    // bar; row 4 spans the note.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(Label16, 1, 0);
    grid->addWidget(Label17, 1, 1);
    grid->addWidget(Label4, 1, 2);
    grid->addWidget(Label18, 1, 3);
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Text5, 2, 1, 1, 3);
    grid->addWidget(Command4, 3, 0);
    grid->addWidget(ProgressBar1, 3, 1, 1, 3);
    grid->addWidget(Label19, 4, 0, 1, 4);
    resize(designed_size);

    connect(Command1, &QPushButton::clicked, this, &DownloadWindow::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &DownloadWindow::Command4_Click);
    // Both sources redraw the same view: the model for the file, buttons and progress, LiveStatus
    // for the checksum.
    connect(&model_, &FirmwareDownload::changed, this, &DownloadWindow::refresh_view);
    connect(&live_, &LiveStatus::download_changed, this, &DownloadWindow::refresh_view);
    // The timer runs from construction on, whether the window is shown or not.
    Timer1.setInterval(timer1_ms);
    connect(&Timer1, &QTimer::timeout, this, &DownloadWindow::Timer1_Timer);
    Timer1.start();
    // With a page, the page polls only while this window is visible; with none, Label18 keeps its
    // dashes for good.
    if (page_) page_->visible_query = [this] { return isVisible(); };
    change_my_language();
}

void DownloadWindow::set_meindex(std::uint8_t i) {
    ServiceWindow::set_meindex(i);
    if (page_) page_->meindex = i;
}

void DownloadWindow::set_must_fresh(bool on) {
    ServiceWindow::set_must_fresh(on);
    if (page_) page_->set_must_fresh(on);
}

// Null when the window was made without a page.
PolledWindow* DownloadWindow::polled() {
    return page_;
}

void DownloadWindow::Command1_Click() {
    // The filter follows the edition that apply_edition stored in the model; the path is handed to
    // the model as returned.
    const QString path = open_file_dialog(firmware_file_filter(model_.partner), QString());
    model_.file_chosen(path);
}

void DownloadWindow::Command4_Click() const {
    model_.start_download();
}

void DownloadWindow::Timer1_Timer() {
    // Copied on each tick rather than on a signal, so the label follows the hidden grid's polling
    // with up to a second's delay.
    if (page_) Label18->setText(page_->grid(0).TextMatrix(version_row, value_col));
}

void DownloadWindow::refresh_view() {
    Label1->setText(model_.image_label);
    // Set only when different, so a redraw does not reset the box's cursor and scroll on every
    // model change.
    if (Text5->toPlainText() != model_.file_path_text) Text5->setPlainText(model_.file_path_text);
    Command1->setEnabled(model_.open_enabled);
    Command4->setEnabled(model_.download_enabled);
    ProgressBar1->setValue(model_.progress);
    // An empty checksum text shows the same dashes the constructor set.
    Label17->setText(live_.fw_crc_label.isEmpty() ? QStringLiteral("-----------------")
                                                  : live_.fw_crc_label);
}

void DownloadWindow::change_my_language() {
    apply_lang_tags();
    // The note is shown in the current language, with its lines laid out apart.
    show_lines_apart(Label19, lang_tag_text(QString::fromUtf8(note_tag)));
    // The hidden page grid of the version texts follows the language like any page's.
    if (page_) page_->apply_language(cur_lang);
    // Redrawn before fitting, so the window is sized to the texts it will actually show.
    refresh_view();
    fit_to_texts(this, designed_size);
}

// Stored in the model, where Command1_Click reads it to choose the file filter.
void DownloadWindow::apply_edition(bool partner) {
    model_.partner = partner;
}

}  // namespace tavro
