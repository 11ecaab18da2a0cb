/*
 * Shows and edits PosFlowModel's table in three grids: bit fields on top (MSHFlexGrid3), segment
 * rows (MSHFlexGrid2) and acc/dec pairs (MSHFlexGrid1), beside read, write, import, export and
 * clear buttons and a progress bar. Presses and Enter on a grid reach the event filter, which
 * calls that grid's MouseDown handler. For segment cells the handler asks the table what the press
 * means and opens a line editor, a list or the row popup over the cell. Enter in an editor stores
 * through store_edit. The model's changed callbacks run refresh_view, which copies texts, the
 * selected-row highlight and transfer state into the widgets. Segment and pair table rows start at
 * 1 and appear one grid row higher; lay_out places everything from twips and fits the window to
 * texts and workspace.
 */
#include "setup/ui/pos_flow_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <numeric>
#include <vector>

#include "pages/ui/cell_textbox.h"
#include "platform/column_widths.h"
#include "platform/frame_size.h"
#include "platform/grid_wheel.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "setup/pos_flow_model.h"
#include "setup/pos_table_file.h"

namespace tavro {
namespace {

// Places and sizes are given in twips, 15 to a pixel at 96 dots per inch.
constexpr int twips_per_px = 15;
// Integer division truncates, e.g. 8515 twips become 567 pixels.
QRect twips(int left, int top, int width, int height) {
    return {left / twips_per_px, top / twips_per_px, width / twips_per_px, height / twips_per_px};
}

// Marks the selected segment row and the editable value row of the bit-field grid.
const QColor selected_color(100, 149, 237);
const QColor plain_color(255, 255, 255);

// Column widths as fractions of the grid's width.
constexpr double seg_widths[PosTable::seg_cols] = {0.04, 0.069, 0.108, 0.12,   0.11,  0.106,
                                                   0.09, 0.09,  0.122, 0.0705, 0.0705};
// Index column first, then the two value columns; the shares sum to 0.975 of the width.
constexpr double pair_widths[PosTable::pair_cols] = {0.097, 0.439, 0.439};
// One share per bit field; they sum to 0.995 of the grid width.
constexpr double field_widths[ctl_field_count] = {0.135, 0.05,  0.05,  0.05, 0.125,
                                                  0.11,  0.105, 0.105, 0.12, 0.145};

// MSHFlexGrid3 rows: a caption spanning all columns, the field titles, then the editable values.
constexpr int field_caption_row = 0;
constexpr int field_title_row = 1;
constexpr int field_value_row = 2;

const char* const Label1_tag = "当前索引/Current Index";
const char* const Command1_tag = "读取配置表/Read Table";
const char* const Command2_tag = "写入配置表/Write Table";
const char* const Command3_tag = "导入配置表/Import Table";
const char* const Command4_tag = "导出配置表/Export Table";
const char* const Command5_tag = "清空配置表/Clear Table";

// Takes the part before the slash when cur_lang is 0 and the part after it otherwise. A tag
// without a slash gives empty text for any language but 0, because value returns an empty string
// past the end.
QString half(const char* lang_tag) {
    return QString::fromUtf8(lang_tag).split(u'/').value(cur_lang == 0 ? 0 : 1);
}

// Every cell gets an item up front, so later code can call item() on any in-range cell. Qt's own
// editing and selection are off because the window opens its own editors over the cells.
QTableWidget* make_grid(QWidget* parent, const char* name, int rows, int cols) {
    auto* g = new QTableWidget(rows, cols, parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setWordWrap(false);
    g->verticalHeader()->hide();
    // No horizontal bar: the columns are sized to share the view width rather than to scroll.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->horizontalHeader()->setSectionsClickable(false);
    // The widths come from the grid's width and the texts alone, whatever the font.
    g->horizontalHeader()->setMinimumSectionSize(8);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    return g;
}

// Writes only when the text differs, avoiding needless redraws; a cell without an item is skipped
// silently.
void set_text(QTableWidget* g, int row, int col, const QString& text) {
    if (QTableWidgetItem* item = g->item(row, col); item && item->text() != text)
        item->setText(text);
}

// The widest text of each column, headings included, with the room a cell leaves beside it.
std::vector<int> widest_texts(const QTableWidget* g, int first_row) {
    const QFontMetrics fm = g->fontMetrics();
    // Room beside a cell's text: twice the focus-frame margin plus one.
    const int cell = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    const int heading = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g) + 2;
    std::vector<int> widest(static_cast<std::size_t>(g->columnCount()), 0);
    for (int c = 0; c < g->columnCount(); ++c) {
        int& w = widest[static_cast<std::size_t>(c)];
        // A hidden header adds nothing. MSHFlexGrid3 hides its header and carries its titles in
        // row 1 instead.
        if (const QTableWidgetItem* h = g->horizontalHeaderItem(c);
            h && !g->horizontalHeader()->isHidden())
            w = g->horizontalHeader()->fontMetrics().horizontalAdvance(h->text()) + heading;
        // first_row lets MSHFlexGrid3 skip its caption row. That row spans all columns, and
        // measuring it would widen column 0 alone.
        for (int r = first_row; r < g->rowCount(); ++r)
            if (const QTableWidgetItem* item = g->item(r, c))
                w = std::max(w, fm.horizontalAdvance(item->text()) + cell);
    }
    return widest;
}

// The width of the grid's view, from its own size: the view of a hidden grid is laid out late.
int view_width(const QTableWidget* g) {
    int w = g->contentsRect().width();
    const int rows_room = g->contentsRect().height() -
                          (g->horizontalHeader()->isHidden() ? 0 : g->horizontalHeader()->height());
    // The vertical scroll bar's width is subtracted only when it may show and the rows are taller
    // than the room under the header.
    if (g->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        g->verticalHeader()->length() > rows_room)
        w -= g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    return w;
}

// The shares of the grid's width, each column at least as wide as its texts.
std::vector<int> column_widths(const QTableWidget* g, const double* fractions, int count,
                               int first_row) {
    return widths_for_texts(view_width(g), std::vector<double>(fractions, fractions + count),
                            widest_texts(g, first_row));
}

void set_widths(QTableWidget* g, const double* fractions, int count, int first_row) {
    const std::vector<int> w = column_widths(g, fractions, count, first_row);
    for (int c = 0; c < count; ++c)
        g->setColumnWidth(c, std::max(8, w[static_cast<std::size_t>(c)]));
}

// How much wider than its view the grid's columns must be for their texts.
int width_short(const QTableWidget* g, const double* fractions, int count, int first_row) {
    const std::vector<int> w = column_widths(g, fractions, count, first_row);
    // Sum of the column widths minus the view width, never negative; e.g. widths summing to 740 in
    // a 720-pixel view give 20.
    return std::max(0, std::accumulate(w.begin(), w.end(), 0) - view_width(g));
}

// The palette's button colour marks fixed cells: index columns and the caption and title rows.
QColor fixed_color(const QWidget* w) {
    return w->palette().color(QPalette::Button);
}

}  // namespace

// Grids and controls come first because the model callbacks, lay_out and refresh_view all use
// them. The file dialogs are stored as callables so the import and export handlers go through
// them.
PosFlowWindow::PosFlowWindow(PosFlowModel& model, QWidget* parent)
    : WorkspaceWidget("PosFlow", parent), model_(model) {
    build_grids();
    build_controls();
    // The export dialog appends .pft when no suffix is typed. A cancel returns an empty string,
    // which Command4_Click treats as cancelled.
    choose_export_path = [this] {
        QFileDialog d(this);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter(QString::fromLatin1(pft_dialog_filter));
        d.setDefaultSuffix(QStringLiteral("pft"));
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
    choose_import_path = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QString::fromLatin1(pft_dialog_filter));
    };
    // The model holds callbacks into this window; the destructor clears all three so none is
    // called after the window is gone.
    model_.table.changed = [this] { refresh_view(); };
    model_.transfer.changed = [this] { refresh_view(); };
    // Polled while its child window is shown.
    model_.page.visible_query = [this] { return !frame_of(this)->isHidden(); };
    model_.page.load_keys();
    lay_out();
    refresh_view();
}

PosFlowWindow::~PosFlowWindow() {
    model_.table.changed = nullptr;
    model_.transfer.changed = nullptr;
    model_.page.visible_query = nullptr;
}

void PosFlowWindow::build_grids() {
    // Three rows and no header. The caption row spans all columns, so only its first item shows.
    MSHFlexGrid3 = make_grid(this, "MSHFlexGrid3", 3, ctl_field_count);
    MSHFlexGrid3->horizontalHeader()->hide();
    MSHFlexGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSHFlexGrid3->setSpan(field_caption_row, 0, 1, ctl_field_count);
    MSHFlexGrid3->item(field_caption_row, 0)->setTextAlignment(Qt::AlignCenter);
    for (int c = 0; c < ctl_field_count; ++c) {
        MSHFlexGrid3->item(field_caption_row, c)->setBackground(fixed_color(this));
        MSHFlexGrid3->item(field_title_row, c)->setBackground(fixed_color(this));
        MSHFlexGrid3->item(field_value_row, c)->setBackground(selected_color);
    }

    // Table rows 1 and up fill grid rows 0 and up, so each table row's backgrounds are painted at
    // row - 1.
    MSHFlexGrid2 = make_grid(this, "MSHFlexGrid2", PosTable::segment_count, PosTable::seg_cols);
    MSHFlexGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    keep_wheel_contract(MSHFlexGrid2);
    for (int r = 1; r < PosTable::seg_rows; ++r) show_segment_row(r);

    MSHFlexGrid1 = make_grid(this, "MSHFlexGrid1", PosTable::pair_count, PosTable::pair_cols);
    MSHFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pair grid's index column gets the fixed colour; its other columns keep the default.
    for (int r = 0; r < PosTable::pair_count; ++r)
        MSHFlexGrid1->item(r, PosTable::pair_idx)->setBackground(fixed_color(this));

    for (QTableWidget* g : {MSHFlexGrid1, MSHFlexGrid2, MSHFlexGrid3}) {
        // Keys arrive at the grid itself, while mouse presses and resizes arrive at its viewport,
        // so both need the filter.
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }

    // Each grid has its own editor as a child of its viewport: Text2 for segments, Text3 for bit
    // fields, Text4 for pairs. The editors scroll and clip with the cells they cover.
    Text2 = new QLineEdit(MSHFlexGrid2->viewport());
    Text2->setObjectName("Text2");
    Text3 = new QLineEdit(MSHFlexGrid3->viewport());
    Text3->setObjectName("Text3");
    Text4 = new QLineEdit(MSHFlexGrid1->viewport());
    Text4->setObjectName("Text4");
    for (PosEditor e : {PosEditor::segment, PosEditor::bit_field, PosEditor::pair}) {
        QLineEdit* edit = editor_widget(e);
        edit->hide();
        edit->installEventFilter(this);
        // Pasted or dropped text passes the same filter as typed keys.
        connect(edit, &QLineEdit::textEdited, this, [this, e] { keep_filtered(e); });
    }
    // Both lists lie over the segment grid and start with three names each. Only Combo2's names
    // are recaptioned on a language change.
    Combo1 = new QComboBox(MSHFlexGrid2->viewport());
    Combo1->setObjectName("Combo1");
    Combo2 = new QComboBox(MSHFlexGrid2->viewport());
    Combo2->setObjectName("Combo2");
    for (int i = 0; i < 3; ++i) {
        Combo1->addItem(mode_name(i));
        Combo2->addItem(start_name(i));
    }
    for (QComboBox* list : {Combo1, Combo2}) {
        list->hide();
        list->installEventFilter(this);
    }
    // activated fires only on a user pick, not on the setCurrentIndex in open_list, so
    // preselecting changes nothing in the table.
    connect(Combo1, &QComboBox::activated, this, &PosFlowWindow::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &PosFlowWindow::Combo2_Click);
    // An editor or list lies over one cell: it must not stay over another row's cell.
    connect(MSHFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        for (QWidget* editor : std::initializer_list<QWidget*>{Text2, Combo1, Combo2})
            hide_cell_editor(MSHFlexGrid2, editor);
    });
}

void PosFlowWindow::build_controls() {
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    // Read-only display of the table's current index, starting at "0" until the first refresh.
    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    // Creates a named button connected to the given handler.
    const auto button = [this](const char* name, auto handler) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    Command1 = button("Command1", &PosFlowWindow::Command1_Click);
    Command2 = button("Command2", &PosFlowWindow::Command2_Click);
    Command3 = button("Command3", &PosFlowWindow::Command3_Click);
    Command4 = button("Command4", &PosFlowWindow::Command4_Click);
    Command5 = button("Command5", &PosFlowWindow::Command5_Click);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);

    // The row popup with Copy Row and Paste Row; its captions come from change_my_language.
    xpop = new QMenu(this);
    xpop->setObjectName("xpop");
    copyline = xpop->addAction(QString());
    copyline->setObjectName("copyline");
    pasteline = xpop->addAction(QString());
    pasteline->setObjectName("pasteline");
    connect(copyline, &QAction::triggered, this, &PosFlowWindow::copyline_Click);
    connect(pasteline, &QAction::triggered, this, &PosFlowWindow::pasteline_Click);
}

void PosFlowWindow::lay_out() {
    // Rows as tall as the font needs; the segment grid shows all 33 rows and the window grows
    // to fit it, within the workspace (where it cannot, the grid scrolls).
    const int row_height = MSHFlexGrid2->fontMetrics().height() + 4;
    for (QTableWidget* g : {MSHFlexGrid1, MSHFlexGrid2, MSHFlexGrid3}) {
        g->verticalHeader()->setMinimumSectionSize(row_height);
        g->verticalHeader()->setDefaultSectionSize(row_height);
        g->horizontalHeader()->setFixedHeight(row_height);
    }
    // Designed window of 10965 × 9345 twips, which is 731 × 623 pixels.
    const QRect designed = twips(0, 0, 10965, 9345);
    MSHFlexGrid3->setGeometry(twips(0, 30, 10955, 810));
    // Exactly three rows plus the frame above and below, so the bit-field grid never scrolls.
    MSHFlexGrid3->setFixedHeight(3 * row_height + 2 * MSHFlexGrid3->frameWidth());
    // The segment and pair grids start 4 pixels below the bit-field grid.
    const int seg_top = MSHFlexGrid3->geometry().bottom() + 4;
    const QRect seg = twips(0, 0, 8515, 0);
    // seg_rows heights cover the header and the seg_rows - 1 segment rows, since the header is one
    // row tall.
    const int seg_rows = PosTable::seg_rows * row_height + 2 * MSHFlexGrid2->frameWidth();
    MSHFlexGrid2->setFixedHeight(seg_rows);
    MSHFlexGrid2->setGeometry(0, seg_top, seg.width(), seg_rows);
    const QRect pair = twips(8535, 0, 2415, 0);
    // Likewise the pair grid is tall enough for its header and all pair rows, so it never scrolls.
    MSHFlexGrid1->setGeometry(pair.x(), seg_top, pair.width(),
                              PosTable::pair_rows * row_height + 2 * MSHFlexGrid1->frameWidth());

    // The controls beside the segment grid keep their places unless the acc/dec grid has
    // grown over them: then they move down together.
    const int below_pairs =
        std::max(0, MSHFlexGrid1->geometry().bottom() + 6 - twips(0, 3510, 0, 0).y());
    const auto put = [below_pairs](QWidget* w, QRect r) {
        w->setGeometry(r.translated(0, below_pairs));
    };
    put(Label1, twips(8580, 3570, 1400, 315));
    put(Text1, twips(10020, 3510, 855, 315));
    put(Command1, twips(8580, 4020, 1330, 405));
    put(Command2, twips(8580, 4560, 1330, 405));
    put(Command3, twips(8580, 5100, 1330, 405));
    put(Command4, twips(8580, 5640, 1330, 405));
    put(Label3, twips(10050, 4050, 765, 345));
    put(Label4, twips(10050, 4560, 765, 345));
    put(Command5, twips(8580, 6180, 1330, 405));
    put(ProgressBar1, twips(8580, 6660, 2325, 315));
    // A label or button whose text is wider than its place grows to the text.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Command1, Command2, Command3,
                                                      Command4, Command5}) {
        const int text = w->sizeHint().width();
        if (text > w->width()) w->resize(text, w->height());
    }
    // If Label1 grew into Text1, Text1 moves to 4 pixels right of it.
    if (Label1->geometry().right() + 4 > Text1->x())
        Text1->move(Label1->geometry().right() + 4, Text1->y());

    // The tallest of the designed height, the segment grid's bottom and the progress bar's bottom,
    // each with a 4-pixel margin.
    int height = std::max({designed.height(), MSHFlexGrid2->geometry().bottom() + 4,
                           ProgressBar1->geometry().bottom() + 4});
    // room is 0 when no workspace height is known, and then nothing is capped. Otherwise the
    // segment grid shrinks to fit, at least three rows tall, and scrolls.
    if (const int room = room_in_workspace(); room > 0 && height > room) {
        height = room;
        MSHFlexGrid2->setFixedHeight(std::max(3 * row_height, height - seg_top - 4));
    }
    int width = designed.width();
    // Widens the window to reach each right-hand child plus 4 pixels.
    for (QWidget* w : children_on_right()) width = std::max(width, w->geometry().right() + 4);
    setFixedSize(width, height);
    lay_out_columns();
    // The texts of the bit fields may need more than the window's width: the window grows.
    const int wider = width_short(MSHFlexGrid3, field_widths, ctl_field_count, field_title_row);
    if (wider > 0) {
        MSHFlexGrid3->resize(MSHFlexGrid3->width() + wider, MSHFlexGrid3->height());
        // The window is widened to the grown grid's right edge, then the columns are shared out
        // again over the wider view.
        setFixedSize(std::max(width, MSHFlexGrid3->geometry().right() + 1), height);
        lay_out_columns();
    }
    frame_follows_window(this);
}

std::vector<QWidget*> PosFlowWindow::children_on_right() const {
    return {Text1, Label3, Label4, ProgressBar1, MSHFlexGrid1};
}

// With a visible workspace, its height minus the frame's top and bottom margins. Before it is
// shown, the height from size_for_first_show is used instead, and 0 when neither is known.
int PosFlowWindow::room_in_workspace() const {
    QWidget* area = workspace_of(this);
    if (!area || !area->isVisible())
        return workspace_height_ > 0 ? workspace_height_ - frame_extra() : 0;
    return area->height() - frame_extra();
}

int PosFlowWindow::frame_extra() const {
    // As the frame's normal state has it: the window is laid out for that state.
    const QMargins m = normal_frame_margins(const_cast<PosFlowWindow*>(this));
    return m.top() + m.bottom();
}

// Records the main window's height so the first layout can be capped before the workspace is
// visible.
void PosFlowWindow::size_for_first_show(QSize main) {
    workspace_height_ = main.height();
    lay_out();
}

// Segment and pair grids measure all rows; the bit-field grid measures from its title row.
void PosFlowWindow::lay_out_columns() {
    set_widths(MSHFlexGrid2, seg_widths, PosTable::seg_cols, 0);
    set_widths(MSHFlexGrid1, pair_widths, PosTable::pair_cols, 0);
    set_widths(MSHFlexGrid3, field_widths, ctl_field_count, field_title_row);
}

// The order matters. Captions and headings change first, then open editors close because their
// cells may move. Then lay_out measures the new texts, and last the table renames its start
// conditions.
void PosFlowWindow::change_my_language() {
    Label1->setText(half(Label1_tag));
    Command1->setText(half(Command1_tag));
    Command2->setText(half(Command2_tag));
    Command3->setText(half(Command3_tag));
    Command4->setText(half(Command4_tag));
    Command5->setText(half(Command5_tag));
    copyline->setText(lang_text(QString::fromUtf8("复制行"), QStringLiteral("Copy Row")));
    pasteline->setText(lang_text(QString::fromUtf8("粘贴行"), QStringLiteral("Paste Row")));
    for (int i = 0; i < Combo2->count(); ++i) Combo2->setItemText(i, start_name(i));
    QStringList seg_titles;
    for (int c = 0; c < PosTable::seg_cols; ++c) seg_titles << PosTable::seg_heading(c);
    MSHFlexGrid2->setHorizontalHeaderLabels(seg_titles);
    QStringList pair_titles;
    for (int c = 0; c < PosTable::pair_cols; ++c) pair_titles << PosTable::pair_heading(c);
    MSHFlexGrid1->setHorizontalHeaderLabels(pair_titles);
    for (int i = 0; i < ctl_field_count; ++i)
        set_text(MSHFlexGrid3, field_title_row, i, PosTable::field_title(i));
    hide_editors();
    lay_out();
    // The start-condition names of the segment rows follow; the view is redrawn from the table.
    model_.table.change_my_language();
}

// Closes the lists only; open text editors keep their text.
void PosFlowWindow::Form_Deactivate() {
    hide_cell_editor(MSHFlexGrid2, Combo1);
    hide_cell_editor(MSHFlexGrid2, Combo2);
}

PolledWindow* PosFlowWindow::polled() {
    return &model_.page;
}

// row is a table row shown at grid row row - 1. A selected row is coloured whole; otherwise the
// index column gets the fixed colour and the rest white. Row 0 finds no item and changes nothing.
void PosFlowWindow::show_segment_row(int row) {
    const bool selected = row == model_.table.selected_row();
    for (int c = 0; c < PosTable::seg_cols; ++c) {
        QTableWidgetItem* item = MSHFlexGrid2->item(row - 1, c);
        if (!item) continue;
        item->setBackground(selected                 ? selected_color
                            : c == PosTable::col_idx ? fixed_color(this)
                                                     : plain_color);
    }
}

void PosFlowWindow::refresh_view() {
    const PosTable& t = model_.table;
    for (int r = 1; r < PosTable::seg_rows; ++r)
        for (int c = 0; c < PosTable::seg_cols; ++c) set_text(MSHFlexGrid2, r - 1, c, t.seg(r, c));
    for (int r = 1; r < PosTable::pair_rows; ++r)
        for (int c = 0; c < PosTable::pair_cols; ++c)
            set_text(MSHFlexGrid1, r - 1, c, t.pair(r, c));
    for (int i = 0; i < ctl_field_count; ++i) {
        // The same caption goes into every column of the spanned row; only column 0's item shows.
        set_text(MSHFlexGrid3, field_caption_row, i, t.bit_caption());
        set_text(MSHFlexGrid3, field_value_row, i, t.field(i));
    }
    // Backgrounds are repainted only when the selection moved: the old row is restored first,
    // unless it was 0 or less, then the new row is painted.
    if (highlighted_row_ != t.selected_row()) {
        const int old = highlighted_row_;
        highlighted_row_ = t.selected_row();
        if (old > 0) show_segment_row(old);
        show_segment_row(highlighted_row_);
    }
    if (Text1->text() != t.current_index()) Text1->setText(t.current_index());
    const PosTableTransfer& x = model_.transfer;
    Label3->setText(x.read_result);
    Label4->setText(x.write_result);
    // The percentage is clamped into the bar's 0 to 100 range.
    ProgressBar1->setValue(std::clamp(x.percent_done, 0, 100));
    // Only reading and writing lock while a transfer is busy; the other buttons stay enabled.
    Command1->setEnabled(!x.busy());
    Command2->setEnabled(!x.busy());
}

void PosFlowWindow::hide_editors() {
    for (PosEditor e : {PosEditor::segment, PosEditor::bit_field, PosEditor::pair})
        hide_cell_editor(editor_grid(e), editor_widget(e));
    hide_cell_editor(MSHFlexGrid2, Combo1);
    hide_cell_editor(MSHFlexGrid2, Combo2);
}

// Closes the text editor and the other list first, then lays the list over the cell, at least as
// tall as the list prefers.
void PosFlowWindow::open_list(QComboBox* list, int row, int col) {
    hide_cell_editor(MSHFlexGrid2, Text2);
    hide_cell_editor(MSHFlexGrid2, list == Combo1 ? Combo2 : Combo1);
    const QRect r = MSHFlexGrid2->visualRect(MSHFlexGrid2->model()->index(row - 1, col));
    list->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), list->sizeHint().height()));
    // The program's preselection is no pick: only `activated` changes the table.
    list->setCurrentIndex(list->findText(model_.table.seg(row, col)));
    list->show();
    list->setFocus();
    click_just_happend = 2;
}

// row is the 1-based table row. Presses outside the segment rows are ignored. A press on the index
// column only takes focus and the current cell. For any other column, press_segment decides what
// opens. The view is redrawn afterwards because the press may change the selection.
void PosFlowWindow::MSHFlexGrid2_MouseDown(Qt::MouseButton button, int row, int col,
                                           QPoint global) {
    if (row < 1 || row >= PosTable::seg_rows || col < 0 || col >= PosTable::seg_cols) return;
    MSHFlexGrid2->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) MSHFlexGrid2->setCurrentCell(row - 1, col);
    if (col == PosTable::col_idx) return;
    click_just_happend = 0;
    hide_editors();
    switch (model_.table.press_segment(row, col, button == Qt::LeftButton)) {
        case PosTable::Press::mode_list:
            open_list(Combo1, row, col);
            break;
        case PosTable::Press::start_list:
            open_list(Combo2, row, col);
            break;
        case PosTable::Press::editor:
            text2_col_ = col;
            click_just_happend = show_cell_textbox(button, MSHFlexGrid2, row - 1, col, Text2);
            break;
        case PosTable::Press::popup:
            pasteline->setEnabled(model_.table.can_paste());
            xpop->popup(global);
            break;
        case PosTable::Press::nothing:
            break;
    }
    refresh_view();
}

// Only the acc and dec columns of rows 1 and up open Text4. The row and column are kept for
// store_edit when the edit commits.
void PosFlowWindow::MSHFlexGrid1_MouseDown(Qt::MouseButton button, int row, int col) {
    if (row < 1 || row >= PosTable::pair_rows || col < PosTable::pair_acc ||
        col >= PosTable::pair_cols)
        return;
    MSHFlexGrid1->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) MSHFlexGrid1->setCurrentCell(row - 1, col);
    text4_row_ = row;
    text4_col_ = col;
    click_just_happend3 = show_cell_textbox(button, MSHFlexGrid1, row - 1, col, Text4);
}

// Only the value row opens Text3; grid rows here are used as they are, with no offset.
void PosFlowWindow::MSHFlexGrid3_MouseDown(Qt::MouseButton button, int row, int col) {
    if (row != field_value_row || col < 0 || col >= ctl_field_count) return;
    MSHFlexGrid3->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) MSHFlexGrid3->setCurrentCell(row, col);
    text3_field_ = col;
    click_just_happend2 = show_cell_textbox(button, MSHFlexGrid3, row, col, Text3);
}

// Enter acts as a left press on the current cell; with no current cell it does nothing. The
// segment and pair rows are shifted back to table rows, the bit-field row is not.
void PosFlowWindow::grid_enter(QTableWidget* grid) {
    const int r = grid->currentRow();
    const int c = grid->currentColumn();
    if (r < 0 || c < 0) return;
    if (grid == MSHFlexGrid2)
        MSHFlexGrid2_MouseDown(Qt::LeftButton, r + 1, c);
    else if (grid == MSHFlexGrid1)
        MSHFlexGrid1_MouseDown(Qt::LeftButton, r + 1, c);
    else
        MSHFlexGrid3_MouseDown(Qt::LeftButton, r, c);
}

// Maps an editor kind to its line edit, grid and remembered column. The pair kind leaves the
// switch and uses the final return.
PosFlowWindow::EditorParts PosFlowWindow::parts(PosEditor editor) const {
    switch (editor) {
        case PosEditor::segment:
            return {Text2, MSHFlexGrid2, text2_col_};
        case PosEditor::bit_field:
            return {Text3, MSHFlexGrid3, text3_field_};
        case PosEditor::pair:
            break;
    }
    return {Text4, MSHFlexGrid1, text4_col_};
}

QLineEdit* PosFlowWindow::editor_widget(PosEditor editor) const {
    return parts(editor).edit;
}
QTableWidget* PosFlowWindow::editor_grid(PosEditor editor) const {
    return parts(editor).grid;
}
int PosFlowWindow::editor_column(PosEditor editor) const {
    return parts(editor).column;
}

// A refused value empties the editor and keeps it open with focus, with a message box for bit
// fields only. A changed value is reported to the transfer. Both changed and unchanged close the
// editor.
void PosFlowWindow::commit(PosEditor editor) {
    QLineEdit* edit = editor_widget(editor);
    if (edit->isHidden()) return;  // a closed editor stores nothing
    switch (store_edit(model_.table, editor, editor_column(editor), edit->text(), text4_row_)) {
        case PosEditResult::refused:
            edit->clear();
            if (editor == PosEditor::bit_field)
                msg_box(wrong_setting_text(), wrong_setting_title());
            edit->setFocus();
            return;
        case PosEditResult::changed:
            model_.transfer.cell_edited();
            break;
        case PosEditResult::unchanged:
            break;
    }
    hide_cell_editor(editor_grid(editor), edit);
}

// Returns true to swallow the key. Escape closes without storing, and Enter commits. Other
// characters are checked one by one against the text left after removing the selection, each
// appended in turn; the first refused character drops the whole key.
bool PosFlowWindow::editor_key(PosEditor editor, QKeyEvent* e) {
    QLineEdit* edit = editor_widget(editor);
    if (e->key() == Qt::Key_Escape) {
        hide_cell_editor(editor_grid(editor), edit);
        return true;
    }
    if (is_enter_key(e)) {
        commit(editor);
        return true;
    }
    if (passes_unfiltered(e)) return false;
    // The typed text replaces the selection.
    QString text = edit->text();
    if (edit->hasSelectedText()) text.remove(edit->selectionStart(), edit->selectedText().size());
    for (QChar c : e->text()) {
        if (!editor_key_accepted(editor, editor_column(editor), c, text)) return true;
        text += c;
    }
    return false;
}

// Rebuilds the text from empty, keeping each character the filter accepts after the ones already
// kept. setText does not emit textEdited, so this does not run again on its own result.
void PosFlowWindow::keep_filtered(PosEditor editor) {
    QLineEdit* edit = editor_widget(editor);
    QString kept;
    for (QChar c : edit->text())
        if (editor_key_accepted(editor, editor_column(editor), c, kept)) kept += c;
    if (kept != edit->text()) edit->setText(kept);
}

// An index of -1 picks nothing. Focus returns to the grid so Enter can reopen an editor.
void PosFlowWindow::Combo1_Click(int index) {
    hide_cell_editor(MSHFlexGrid2, Combo1);
    if (index >= 0) model_.table.pick_mode(index);
    MSHFlexGrid2->setFocus();
}

void PosFlowWindow::Combo2_Click(int index) {
    hide_cell_editor(MSHFlexGrid2, Combo2);
    if (index >= 0) model_.table.pick_start(index);
    MSHFlexGrid2->setFocus();
}

// Redraws at once so Read and Write disable while the transfer is busy.
void PosFlowWindow::Command1_Click() {
    model_.transfer.read_table();
    refresh_view();
}

void PosFlowWindow::Command2_Click() {
    model_.transfer.write_table();
    refresh_view();
}

// Open editors close before the import because the cells under them get new values.
void PosFlowWindow::Command3_Click() {
    const QString path = choose_import_path ? choose_import_path() : QString();
    if (path.isEmpty()) return;  // cancelled
    hide_editors();
    import_pft(model_.table, path);
}

void PosFlowWindow::Command4_Click() {
    const QString path = choose_export_path ? choose_export_path() : QString();
    if (path.isEmpty()) return;  // cancelled
    export_pft(model_.table, path);
}

void PosFlowWindow::Command5_Click() {
    model_.table.clear_table();
}

void PosFlowWindow::copyline_Click() {
    model_.table.copy_row();
}

void PosFlowWindow::pasteline_Click() {
    model_.table.paste_row();
}

// Editors are placed in pixels over a cell, and a resize moves the cells, so they close.
void PosFlowWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hide_editors();
}

bool PosFlowWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The filters are installed in build_grids before the lists and Text4 exist; until then events
    // pass on untouched.
    if (!Combo1 || !Text4) return QWidget::eventFilter(watched, event);  // still being built
    for (QTableWidget* g : {MSHFlexGrid1, MSHFlexGrid2, MSHFlexGrid3}) {
        // The columns share the grid's width, known only once the grid itself is laid out.
        if (watched == g->viewport() && type == QEvent::Resize) lay_out_columns();
        if (watched == g->viewport() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
            auto* m = static_cast<QMouseEvent*>(event);
            // Double-clicks are handled like presses; a press outside any cell is swallowed.
            const QModelIndex at = g->indexAt(m->position().toPoint());
            if (!at.isValid()) return true;
            if (g == MSHFlexGrid2)
                MSHFlexGrid2_MouseDown(m->button(), at.row() + 1, at.column(),
                                       m->globalPosition().toPoint());
            else if (g == MSHFlexGrid1)
                MSHFlexGrid1_MouseDown(m->button(), at.row() + 1, at.column());
            else
                MSHFlexGrid3_MouseDown(m->button(), at.row(), at.column());
            return true;
        }
        // Enter on the grid itself opens the current cell's editor through grid_enter.
        if (watched == g && type == QEvent::KeyPress &&
            is_enter_key(static_cast<QKeyEvent*>(event))) {
            grid_enter(g);
            return true;
        }
    }
    for (PosEditor e : {PosEditor::segment, PosEditor::bit_field, PosEditor::pair}) {
        QLineEdit* edit = editor_widget(e);
        if (watched != edit) continue;
        if (type == QEvent::KeyPress) return editor_key(e, static_cast<QKeyEvent*>(event));
        // Another control of the window closes the editor; a message box or another window
        // leaves it open with its text.
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                hide_cell_editor(editor_grid(e), edit);
        }
        return false;
    }
    for (QComboBox* list : {Combo1, Combo2}) {
        if (watched != list) continue;
        // A closed list would take the next item from the wheel as a pick.
        if (type == QEvent::Wheel) return true;
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hide_cell_editor(MSHFlexGrid2, list);
            return true;
        }
        // Focus leaving a list closes it, unless it went to the list's own popup or the drop-down
        // view is open.
        if (type == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            !list->view()->isVisible())
            hide_cell_editor(MSHFlexGrid2, list);
        return false;
    }
    // Events of other watched objects go to the default handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
