/*
 * Builds the two-tab transfer window and keeps it in step with the Imexport model. The constructor
 * lays out both tabs with one shared placement. It wires each button either straight to a model
 * action or to a small handler that first asks for a file path, and it redraws whenever the model
 * emits changed. refresh_view copies rows, progress, status text, file paths and the buttons'
 * enabled state from the model, touching a table cell only when its text or background differs.
 * change_my_language recaptions the window, shows one name column for the language, redraws, and
 * resizes the frame around buttons widened for their captions.
 */
#include "setup/ui/imexport_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/frame_size.h"
#include "platform/language.h"
#include "platform/program_folder.h"
#include "setup/imexport.h"

namespace tavro {
namespace {
// Background for every cell of a row the model marks red; other rows get an empty brush, which
// leaves the table's default.
const QColor red_row(255, 0, 0);
// Pixel sizes come from the designed twips at 15 to a pixel, e.g. 7950 / 15 = 530.
constexpr int grid_width = 530;  // 7950 twips
constexpr int window_width = 661, window_height = 473;  // 9915 × 7095 twips
constexpr int button_width = 97;
const char* const cdi_filter = "cdi (*.cdi)|*.cdi";
const char* const cdo_filter = "cdo (*.cdo)|*.cdo";
// Shown through lang_tag_text in a path label instead of an empty path.
const char* const no_path_tag = "未选择路径/No path";

// A tab page and its grid layout, returned together so the constructor can place widgets on either
// tab the same way.
struct Tab {
    QWidget* page;
    QGridLayout* grid;
};

// Column 1, which holds the path label and the list, takes the spare width. Row 5, which holds the
// result label, takes the spare height. This keeps the buttons compact at the top left.
Tab make_tab(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    // The tab's caption is left empty here; change_my_language sets it.
    tabs->addTab(page, QString());
    return {page, grid};
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // 1455 / 15 = 97 pixels wide and 500 / 15 = 33 pixels tall.
    b->setMinimumSize(button_width, 33);  // 1455 × 500 twips
    return b;
}

// A read-only table with one column per heading and no row header at the side; column 0 carries
// its own running number instead.
QTableWidget* list_grid(QWidget* parent, const char* name, const QStringList& headings) {
    auto* g = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headings);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setMinimumWidth(grid_width);
    return g;
}

// Writes a cell only when it changes, so a row's answer redraws one row.
void show_cell(QTableWidget* g, int r, int c, const QString& text, bool red) {
    // Rows just added by setRowCount have no items yet, so the item is made on first use.
    QTableWidgetItem* item = g->item(r, c);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(r, c, item);
    }
    if (item->text() != text) item->setText(text);
    // The red flag applies to every cell of the row; an empty brush restores the default
    // background when the flag clears.
    const QBrush back = red ? QBrush(red_row) : QBrush();
    if (item->background() != back) item->setBackground(back);
}

// Resizes the table to the model's rows, then fills each row: N (1-based), index, value, the check
// value on the write list only, then result and both names. A write row thus has 7 cells and a
// read row 6, matching the headings given to list_grid.
void show_rows(QTableWidget* g, const std::vector<ConfigRow>& rows, bool write_list) {
    // Only resized when the count differs; a shorter list drops the extra rows from the bottom.
    if (g->rowCount() != static_cast<int>(rows.size()))
        g->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ConfigRow& r = rows[i];
        QStringList cells{QString::number(i + 1), r.index, r.value};
        if (write_list) cells << r.check;
        cells << r.result << r.name_cn << r.name_en;
        for (int c = 0; c < cells.size(); ++c) show_cell(g, i, c, cells[c], r.red);
    }
}

// The fractions apply to columns from 0 in order, e.g. 0.2055 × 530 = 108.9, rounded to 109
// pixels. Columns past the list keep their width; the name columns get theirs in set_name_columns.
void set_widths(QTableWidget* g, std::initializer_list<double> fractions) {
    int c = 0;
    for (const double f : fractions)
        g->setColumnWidth(c++, static_cast<int>(std::nearbyint(f * grid_width)));
}

QString path_or_no_path(const QString& path) {
    return path.isEmpty() ? lang_tag_text(QString::fromUtf8(no_path_tag)) : path;
}
}  // namespace

// Creates all widgets before the first language pass, because that pass recaptions, redraws and
// sizes them.
ImexportWindow::ImexportWindow(Imexport& model, QWidget* parent)
    : ServiceWindow(QStringLiteral("imexport"), parent), model_(model) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(SSTab1);

    // Tab 0 is the write tab and tab 1 the read tab; pre_step and change_my_language select tabs
    // by these indexes.
    const Tab write = make_tab(SSTab1);
    Command1 = button(write.page, "Command1");
    Command2 = button(write.page, "Command2");
    Command3 = button(write.page, "Command3");
    Command4 = button(write.page, "Command4");
    Label1 = new QLabel(write.page);
    MSHFlexGrid1 =
        list_grid(write.page, "MSHFlexGrid1",
                  {"N", "Index", "Source Value", "Check Value", "Result", "Name", "Name"});
    ProgressBar1 = new QProgressBar(write.page);
    Label2 = new QLabel(write.page);

    const Tab read = make_tab(SSTab1);
    Command8 = button(read.page, "Command8");
    Command7 = button(read.page, "Command7");
    Command6 = button(read.page, "Command6");
    Label8 = new QLabel(read.page);
    MSHFlexGrid2 = list_grid(read.page, "MSHFlexGrid2",
                             {"N", "Index", "Driver Value", "Result", "Name", "Name"});
    ProgressBar2 = new QProgressBar(read.page);
    Label3 = new QLabel(read.page);

    // Both tabs share one placement. Buttons run down column 0 from row 0, the progress bar sits
    // at row 4 and the result label at row 5. The path label sits at the top of column 1, with the
    // list below it spanning rows 1 to 5. The read tab has three buttons, so its row 3 stays
    // empty.
    for (auto [tab, buttons, path, bar, result, grid] :
         {std::tuple{write, std::vector{Command1, Command2, Command3, Command4}, Label1,
                     ProgressBar1, Label2, MSHFlexGrid1},
          std::tuple{read, std::vector{Command8, Command7, Command6}, Label8, ProgressBar2, Label3,
                     MSHFlexGrid2}}) {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            tab.grid->addWidget(buttons[i], i, 0);
        tab.grid->addWidget(bar, 4, 0);
        tab.grid->addWidget(result, 5, 0, Qt::AlignTop);
        tab.grid->addWidget(path, 0, 1);
        tab.grid->addWidget(grid, 1, 1, 5, 1);
        path->setFrameShape(QFrame::Panel);
        bar->setRange(0, 100);
        result->setWordWrap(true);
    }
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label3->setObjectName("Label3");
    Label8->setObjectName("Label8");
    // Command2 and Command7 get no tag: their captions name the driver or controller by edition
    // and are set in change_my_language.
    tagged(Command1, "打开文件/Open File");
    tagged(Command3, "存储数据到EEPROM/Save in EEPROM");
    tagged(Command4, "重启/Reboot");
    tagged(Command8, "打开列表/Open List");
    tagged(Command6, "保存文件/Save to File");
    // Write grid columns: N, Index, Source, Check, Result. The read grid joins the two 0.2055
    // value shares into one 0.411 column.
    set_widths(MSHFlexGrid1, {0.05, 0.13, 0.2055, 0.2055, 0.12});
    set_widths(MSHFlexGrid2, {0.05, 0.13, 0.411, 0.12});
    resize(window_width, window_height);

    // Open File, Open List and Save to File go through handlers that ask for a path; the other
    // buttons call the model directly.
    connect(Command1, &QPushButton::clicked, this, &ImexportWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, &model_, &Imexport::write_to_drive);
    connect(Command3, &QPushButton::clicked, &model_, &Imexport::save_in_eeprom);
    connect(Command4, &QPushButton::clicked, &model_, &Imexport::reboot);
    connect(Command6, &QPushButton::clicked, this, &ImexportWindow::Command6_Click);
    connect(Command7, &QPushButton::clicked, &model_, &Imexport::read_from_drive);
    connect(Command8, &QPushButton::clicked, this, &ImexportWindow::Command8_Click);
    // Each changed signal runs refresh_view over both lists, whichever tab is shown.
    connect(&model_, &Imexport::changed, this, &ImexportWindow::refresh_view);
    // The first language pass also draws the view and sizes the window, so nothing else is needed
    // after it.
    change_my_language();
}

void ImexportWindow::Command1_Click() {
    // The dialog opens with no proposed path, and its result goes straight to the model.
    model_.open_value_file(open_file_dialog(QString::fromUtf8(cdi_filter), QString()));
}

void ImexportWindow::Command8_Click() {
    // Proposes Servo_Settings.cdo in the program folder as the list to open.
    const QString proposed = program_folder() + "/Servo_Settings.cdo";
    model_.open_list_file(open_file_dialog(QString::fromUtf8(cdo_filter), proposed));
}

void ImexportWindow::Command6_Click() {
    // The read list is saved under the same cdi filter as the value files that tab 0 opens.
    model_.save_to_file(save_file_dialog(QString::fromUtf8(cdi_filter)));
}

void ImexportWindow::refresh_view() {
    show_rows(MSHFlexGrid1, model_.write_list.rows, true);
    show_rows(MSHFlexGrid2, model_.read_list.rows, false);
    ProgressBar1->setValue(static_cast<int>(model_.write_list.progress_bar));
    ProgressBar2->setValue(static_cast<int>(model_.read_list.progress_bar));
    Label2->setText(model_.write_list.status);
    Label3->setText(model_.read_list.status);
    Label1->setText(path_or_no_path(model_.value_file_path));
    Label8->setText(path_or_no_path(model_.list_file_path));
    // One model flag enables or disables all seven buttons of both tabs together.
    const bool on = model_.buttons_enabled();
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command6, Command7, Command8})
        b->setEnabled(on);
}

void ImexportWindow::set_name_columns() {
    // Only the current language's name column shows.
    const int width = static_cast<int>(std::nearbyint(0.245 * grid_width));
    // The name columns are 5 and 6 in the write grid and 4 and 5 in the read grid. A cur_lang of 0
    // shows name_cn; any other value shows name_en.
    for (auto [g, cn, en] : {std::tuple{MSHFlexGrid1, 5, 6}, std::tuple{MSHFlexGrid2, 4, 5}}) {
        const int shown = cur_lang == 0 ? cn : en;
        const int hidden = cur_lang == 0 ? en : cn;
        g->setColumnHidden(hidden, true);
        g->setColumnHidden(shown, false);
        g->setColumnWidth(shown, width);
    }
}

void ImexportWindow::change_my_language() {
    apply_lang_tags();
    // partner_ changes only through apply_edition, so the new wording appears at the next pass of
    // this method.
    const QString driver = partner_ ? QStringLiteral("Controller") : QStringLiteral("Driver");
    Command2->setText(lang_text(QString::fromUtf8("写入数据"), "Write to " + driver));
    Command7->setText(lang_text(QString::fromUtf8("读数据"), "Read from " + driver));
    SSTab1->setTabText(0,
                       lang_text(QString::fromUtf8("写驱动器配置"), "Write Settings to " + driver));
    SSTab1->setTabText(
        1, lang_text(QString::fromUtf8("读驱动器配置"), "Read Settings from " + driver));
    // Every language pass, the first one when the window is made included, leaves the window on
    // its read tab; the toolbar's write button chooses tab 0 after it.
    SSTab1->setCurrentIndex(1);
    set_name_columns();
    // Redraws so the path labels pick up the no-path text in the new language.
    refresh_view();
    // A caption wider than its button in the language's font widens the button and the window,
    // not cuts the caption.
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command6, Command7, Command8})
        b->setMinimumWidth(std::max(button_width, b->sizeHint().width()));
    // The hidden tab's page does not tell the tab control that it grew: ask it afresh.
    SSTab1->updateGeometry();
    // The frame is sized around the larger of the minimum size hint and the designed 661 × 473.
    // Widened buttons can grow it, but it never falls below the design. The size passed in is
    // ignored.
    size_frame(this, [this](QSize) {
        return frame_size_around(this,
                                 minimumSizeHint().expandedTo(QSize(window_width, window_height)));
    });
}

void ImexportWindow::apply_edition(bool partner) {
    // Write to and Read from say "Controller" in the partner edition from the next language step.
    partner_ = partner;
}

// Any other step leaves the current tab unchanged.
void ImexportWindow::pre_step(PreStep step) {
    if (step == PreStep::tab_write) SSTab1->setCurrentIndex(0);
    if (step == PreStep::tab_read) SSTab1->setCurrentIndex(1);
}

}  // namespace tavro
