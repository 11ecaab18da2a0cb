/*
 * Shows a ParamPage's PageGrid rows in a QTableWidget, one per tab on tabbed pages, and places a
 * line edit or combo box over the clicked cell as its in-place editor. Grid row 0 is the table's
 * header and grid row r is table row r-1; every signal from the PageGrid is mapped through that
 * offset onto items. A single event filter routes presses, Enter, wheel and focus-out from the
 * tables, headers and editors to the handlers. What an editor offers and what is written is
 * decided by plan_cell_editor and the commit and pick functions. The width and height calculations
 * work from text metrics and margins rather than from live widget sizes.
 */
#include "pages/ui/param_page_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "pages/page_grid.h"
#include "pages/page_row.h"
#include "pages/param_page.h"
#include "pages/popup_page.h"
#include "pages/ui/cell_textbox.h"
#include "platform/frame_size.h"
#include "platform/grid_wheel.h"
#include "platform/language.h"
#include "platform/message_sink.h"

namespace tavro {
namespace {

// Unpacks a 0xRRGGBB value into its three channels, for example 0xFF8000 into red 255, green 128
// and blue 0; any bits above the low 24 are ignored.
QColor back_color(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The step by which a key moves a list's highlight, 0 for a key that does not browse. Alt with
// an arrow opens the list, which is the widget's own business.
int browse_step(const QKeyEvent* e, bool editable) {
    // With Alt held the key is left to the combo box, since 0 means the filter does not browse.
    if (e->modifiers() & Qt::AltModifier) return 0;
    switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            return -1;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            return 1;
        case Qt::Key_Home:  // in an editable list these move the text cursor
            // The large step is clamped by browse_list to the first or last item, so Home and End
            // jump to the ends of any list.
            return editable ? 0 : -0x10000;
        case Qt::Key_End:
            return editable ? 0 : 0x10000;
        default:
            return 0;
    }
}

// The room a cell's text leaves on its two sides, and the grid line the cell gives up.
int cell_margins(const QTableWidget* t) {
    // One focus-frame margin plus one pixel on each side, and one pixel for the grid line when
    // lines are shown; with a margin of 2 that is 2*(2+1)+1 = 7 pixels.
    return 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) +
           (t->showGrid() ? 1 : 0);
}

// A text's width in whole pixels, its fraction of a pixel counted.
int text_width(const QFontMetricsF& fm, const QString& text) {
    // Rounded up so the text is never clipped, for example 37.2 pixels becomes 38.
    return static_cast<int>(std::ceil(fm.horizontalAdvance(text)));
}

// The narrowest a column is made.
constexpr int column_least = 8;

// The Value column's least width: the widest 32-bit number whole.
int value_min_width(const QTableWidget* t) {
    // This is the longest text a 32-bit signed number prints as, minus sign included, so no value
    // in the Value column is cut.
    return t->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + cell_margins(t);
}

// How much narrower a tab's page is than its tab control.
int tab_pane_margins(const QTabWidget* tabs) {
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(tabs);
    // A dummy 1000×1000 frame: the difference between its width and the content rect's width is
    // the pane's margins, for example 1000 - 992 = 8.
    opt.rect = QRect(0, 0, 1000, 1000);
    opt.shape = tabs->tabBar()->shape();
    opt.tabBarSize = tabs->tabBar()->sizeHint();
    opt.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    return opt.rect.width() -
           tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, tabs).width();
}

// An open list shows its longest item whole, however narrow the cell under it.
void fit_list_width(QComboBox* list) {
    QAbstractItemView* view = list->view();
    int w = view->sizeHintForColumn(0) + 2 * view->frameWidth();
    // The scroll bar's width is added only when the list has more items than it shows at once.
    if (list->count() > list->maxVisibleItems()) w += view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(w);
}

}  // namespace

ParamPageWindow::ParamPageWindow(ParamPage& page, PageWriter& writer, QWidget* parent)
    : QWidget(parent), page_(page), writer_(writer) {
    setObjectName(page.Name());
    setWindowTitle(page.caption());
    // Tabbed pages are not plain, so they get no popup menu, no typing in value lists and no
    // height fitting.
    plain_ = !page.tabbed();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    if (page.tabbed()) {
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName("SSTab1");
        layout->addWidget(SSTab1);
        // tabs_ has to be sized first because build_tab writes its Tab through tabs_[i].
        tabs_.resize(static_cast<std::size_t>(page.grid_count()));
        for (int i = 0; i < page.grid_count(); ++i) {
            auto* host = new QWidget;
            auto* l = new QVBoxLayout(host);
            l->setContentsMargins(2, 2, 2, 2);
            // The tab caption is the first four characters of the page name plus the 1-based tab
            // number, for example "Abcdef" and tab 0 give "Abcd1".
            SSTab1->addTab(host, page.Name().left(4) + QString::number(i + 1));
            build_tab(i, page.grid(i), host);
            l->addWidget(tabs_[static_cast<std::size_t>(i)].table);
        }
        // Switching tabs closes the editors on every tab and records the new tab; -1, which is
        // sent when there is no tab, is stored as 0.
        connect(SSTab1, &QTabWidget::currentChanged, this, [this](int t) {
            for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) hide_editors(i);
            page_.current_tab = std::max(0, t);
        });
        // This runs after the connect, so restoring the saved tab also passes through the handler
        // above.
        SSTab1->setCurrentIndex(page.current_tab);
    } else {
        tabs_.resize(1);
        build_tab(0, page.grid(0), this);
        layout->addWidget(tabs_[0].table);
    }
    // Shown: the child window that carries this page is not hidden.
    page_.visible_query = [this] { return !container()->isHidden(); };
    // The page reaches back into this window only through these two hooks, and the destructor
    // replaces both.
    page_.fit_height = [this] { fit_page_height(); };
}

ParamPageWindow::~ParamPageWindow() {
    // The page outlives its window (it is the program's); nothing may reach back into it.
    page_.visible_query = [] { return false; };
    page_.fit_height = nullptr;
}

ParamPageWindow* ParamPageWindow::embed_hidden(ParamPage& page, PageWriter& writer, QWidget* host) {
    auto* w = new ParamPageWindow(page, writer, host);
    w->hide();
    // Clearing plain_ also stops right-press popups, list typing and fit_page_height on this grid.
    w->plain_ = false;  // never reached by the user: no popup, no fitting
    // Visibility follows the host window rather than this hidden widget's container.
    page.visible_query = [host] { return host->isVisible(); };
    page.fit_height = nullptr;
    return w;
}

void ParamPageWindow::show_value_and_unit_only() {
    value_only_ = true;
    Tab& t = tab(0);
    // This relies on the column order: every column from col_n up to, but not including, col_value
    // is hidden, and Value and Unit stay shown.
    for (int c = col_n; c < col_value; ++c) t.table->setColumnHidden(c, true);
    t.table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int r = 0; r < t.table->rowCount(); ++r)
        for (int c = col_value; c <= col_unit; ++c)
            if (auto* item = t.table->item(r, c)) item->setTextAlignment(Qt::AlignCenter);
    // Emptying the hook stops the page from asking for height fitting; lay_out_columns then takes
    // its value-only branch.
    page_.fit_height = nullptr;
    lay_out_columns(0);
}

QWidget* ParamPageWindow::container() const {
    return frame_of(this);
}

int ParamPageWindow::tab_in_view() const {
    // currentIndex is -1 when the tab widget holds no tabs, and that is read as tab 0.
    return SSTab1 ? std::max(0, SSTab1->currentIndex()) : 0;
}

ParamPageWindow::Tab& ParamPageWindow::tab(int i) {
    if (i < 0) i = tab_in_view();
    // -1 resolves to the tab in view, and any other index outside the range falls to the nearest
    // existing tab.
    return tabs_[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(tabs_.size()) - 1))];
}

const ParamPageWindow::Tab& ParamPageWindow::tab(int i) const {
    if (i < 0) i = tab_in_view();
    return tabs_[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(tabs_.size()) - 1))];
}

QTableWidget* ParamPageWindow::MSHFlexGrid1(int i) const {
    return tab(i).table;
}
QLineEdit* ParamPageWindow::textbox1(int i) const {
    return tab(i).text;
}
QComboBox* ParamPageWindow::Combobox1(int i) const {
    return tab(i).list;
}

void ParamPageWindow::build_tab(int i, PageGrid& grid, QWidget* host) {
    Tab& t = tabs_[static_cast<std::size_t>(i)];
    t.grid = &grid;
    t.table = new QTableWidget(host);
    t.table->setObjectName("MSHFlexGrid1");
    // The table never opens its own editors; only textbox1 and Combobox1 edit cells.
    t.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t.table->setSelectionMode(QAbstractItemView::SingleSelection);
    t.table->verticalHeader()->hide();
    t.table->setWordWrap(false);
    t.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t.table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t.table->viewport()->installEventFilter(this);
    t.table->installEventFilter(this);
    // The title row is the header: a right press there is a press on row 0.
    t.table->horizontalHeader()->viewport()->installEventFilter(this);
    keep_wheel_contract(t.table);

    // The editors are children of the viewport, so place can use visualRect's viewport coordinates
    // directly.
    t.text = new QLineEdit(t.table->viewport());
    t.text->setObjectName("textbox1");
    t.text->hide();
    t.text->installEventFilter(this);
    t.list = new QComboBox(t.table->viewport());
    t.list->setObjectName("Combobox1");
    t.list->hide();
    t.list->installEventFilter(this);

    // The table is filled before the grid's signals are connected, so the first fill is not
    // handled twice.
    fill_table(i);

    connect(&grid, &PageGrid::cell_changed, this, [this, i](int r, int c) {
        Tab& tb = tabs_[static_cast<std::size_t>(i)];
        // Grid row 0 holds the titles and goes to the header; any other grid row r updates table
        // row r-1, with trailing spaces trimmed.
        if (r == 0) {
            if (auto* h = tb.table->horizontalHeaderItem(c)) h->setText(tb.grid->TextMatrix(0, c));
        } else if (auto* item = tb.table->item(r - 1, c)) {
            item->setText(trim_right(tb.grid->TextMatrix(r, c)));
        }
    });
    connect(&grid, &PageGrid::rows_inserted, this, [this, i](int first, int count) {
        Tab& tb = tabs_[static_cast<std::size_t>(i)];
        for (int r = first; r < first + count; ++r) {
            // Each new grid row r becomes table row r-1, and the columns are laid out again
            // because the widest texts may have changed.
            tb.table->insertRow(r - 1);
            fill_row(i, r);
        }
        lay_out_columns(i);
    });
    connect(&grid, &PageGrid::rows_removed, this, [this, i](int first, int count) {
        Tab& tb = tabs_[static_cast<std::size_t>(i)];
        // Rows shift up after each removal, so the same index is removed count times; for first=3
        // and count=2, table row 2 is removed twice, which drops grid rows 3 and 4.
        for (int n = 0; n < count; ++n) tb.table->removeRow(first - 1);
    });
    connect(&grid, &PageGrid::back_color_changed, this, [this, i](int r) { show_row_color(i, r); });
    connect(t.table, &QTableWidget::currentCellChanged, this, [this, i](int r, int c) {
        Tab& tb = tabs_[static_cast<std::size_t>(i)];
        // A cleared current cell reports -1; only a real cell is passed on to the grid, shifted
        // back by one row.
        if (r >= 0 && c >= 0) tb.grid->set_current(r + 1, c);
    });
    // The current row follows the top row, and an open editor closes: it must not move to
    // another row's object.
    connect(t.table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i] {
        Tab& tb = tabs_[static_cast<std::size_t>(i)];
        // rowAt(0) is the row at the top of the viewport, and it is -1 when the table is empty.
        const int top = tb.table->rowAt(0);
        if (top >= 0) tb.grid->set_current(top + 1, tb.grid->Col());
        hide_editors(i);
    });
    // textEdited fires only on user edits, not on setText, so keep_filtered's own setText does not
    // call it again.
    connect(t.text, &QLineEdit::textEdited, this, [this, i] { keep_filtered(i, tab(i).text); });
    // Only a pick by the user raises activated, so setting items or an index in code writes
    // nothing.
    connect(t.list, &QComboBox::activated, this,
            [this, i](int index) { Combobox1_Click(i, index); });
}

void ParamPageWindow::fill_table(int i) {
    Tab& t = tab(i);
    // clear removes the items and header labels, so the titles are set again from grid row 0.
    t.table->clear();
    t.table->setColumnCount(page_cols);
    QStringList titles;
    for (int c = 0; c < page_cols; ++c) titles << t.grid->TextMatrix(0, c);
    t.table->setHorizontalHeaderLabels(titles);
    t.table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = col_unit_text; c < page_cols; ++c) t.table->setColumnHidden(c, true);
    // The title row is the header, so a grid of Rows() == 1 gives an empty table.
    t.table->setRowCount(t.grid->Rows() - 1);
    for (int r = 1; r < t.grid->Rows(); ++r) fill_row(i, r);
    lay_out_columns(i);
}

void ParamPageWindow::fill_row(int i, int row) {
    Tab& t = tab(i);
    for (int c = 0; c < page_cols; ++c) {
        auto* item = new QTableWidgetItem(trim_right(t.grid->TextMatrix(row, c)));
        // Value-only grids centre every cell; otherwise Index and Unit align left, Value aligns
        // right, and the other columns keep the default.
        if (value_only_)
            item->setTextAlignment(Qt::AlignCenter);
        else if (c == col_index || c == col_unit)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else if (c == col_value)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t.table->setItem(row - 1, c, item);
    }
    show_row_color(i, row);
}

void ParamPageWindow::show_row_color(int i, int row) {
    Tab& t = tab(i);
    // The row's colour is read from column 0 and painted across every column.
    const QColor color = back_color(t.grid->CellBackColor(row, 0));
    for (int c = 0; c < page_cols; ++c)
        if (auto* item = t.table->item(row - 1, c)) item->setBackground(color);
}

void ParamPageWindow::lay_out_columns(int i) {
    Tab& t = tab(i);
    if (value_only_) {
        // Value and Unit each get half of the viewport, but never less than 8 pixels.
        const int half = t.table->viewport()->width() / 2;
        t.table->setColumnWidth(col_value, std::max(8, half));
        t.table->setColumnWidth(col_unit, std::max(8, half));
        return;
    }
    // The shares of the width, but row numbers, indexes, types and names whole.
    const auto widths = page_columns_for_texts(t.table->viewport()->width(), widest_texts(i),
                                               value_min_width(t.table));
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        t.table->setColumnWidth(c, std::max(column_least, widths[static_cast<std::size_t>(c)]));
}

void ParamPageWindow::resizeEvent(QResizeEvent* event) {
    // Editors are closed on resize because their geometry was taken from the old cell rectangles.
    QWidget::resizeEvent(event);
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        hide_editors(i);
        lay_out_columns(i);
    }
}

void ParamPageWindow::hide_editors(int i) {
    Tab& t = tab(i);
    hide_cell_editor(t.table, t.text);
    hide_cell_editor(t.table, t.list);
}

void ParamPageWindow::place(int i, QWidget* editor, int row, int col) {
    Tab& t = tab(i);
    // visualRect gives the cell in viewport coordinates; the editor is at least as tall as its own
    // size hint, so a combo box is not squashed into a short row.
    const QRect r = t.table->visualRect(t.table->model()->index(row - 1, col));
    editor->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), editor->sizeHint().height()));
}

std::uint8_t ParamPageWindow::show_cell_editor(int i, int row, int col) {
    Tab& t = tab(i);
    // The plan decides the editor kind, its text or items, its preselection and the cell binding
    // that later commits use.
    const EditorPlan plan = plan_cell_editor(*t.grid, row, col, cur_lang);
    switch (plan.kind) {
        case CellEditor::none:
            return 0;
        case CellEditor::text_box:
            // Opening one editor closes the other, so at most one editor per tab is open.
            hide_cell_editor(t.table, t.list);
            t.binding = plan.binding;
            t.text->setText(plan.text);
            place(i, t.text, row, col);
            t.text->show();
            t.text->selectAll();
            t.text->setFocus();
            return 1;
        case CellEditor::value_list:
        case CellEditor::unit_list:
            hide_cell_editor(t.table, t.text);
            t.binding = plan.binding;
            // Also recorded for the list: list_kind.
            t.list_kind = plan.kind;
            // The list is emptied before editability and items are set, so no earlier item stays
            // in the list.
            t.list->clear();
            // Typing into the list only for a value list of a plain page.
            set_list_editable(i, plain_ && plan.kind == CellEditor::value_list);
            t.list->addItems(plan.items);
            // The program's preselection is no choice: `activated` alone writes.
            t.list->setCurrentIndex(plan.current);
            place(i, t.list, row, col);
            fit_list_width(t.list);
            t.list->show();
            t.list->setFocus();
            return 2;
    }
    return 0;
}

void ParamPageWindow::grid_mouse_down(Qt::MouseButton button, int row, int col, QPoint global) {
    // The flag is reset on every press and then set to the editor code; the focus-out handlers in
    // eventFilter then leave open an editor that this press has just opened.
    page_.click_just_happend = 0;
    Tab& t = tab(-1);
    t.table->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) {
        if (row < 0) {  // below the last row
            hide_editors();
            return;
        }
        // Besides setting the current cell, setCurrentCell fires currentCellChanged; the grid's
        // current cell is still set directly with the PageGrid row.
        t.table->setCurrentCell(row - 1, col);
        t.grid->set_current(row, col);
        page_.click_just_happend = show_cell_editor(-1, row, col);
        return;
    }
    // Only a plain page offers the popup menu, and only for the right button.
    if (button != Qt::RightButton || !plain_) return;
    // A press below the last row (-1) is treated like the title row 0, so the popup opens with
    // data_row false.
    const int r = std::max(0, row);
    if (r > 0) t.table->setCurrentCell(r - 1, std::max(0, t.table->currentColumn()));
    t.grid->set_current(r, t.grid->Col());
    // The popup target is stored in popup_page before the signal, so the main window's handler can
    // read it.
    popup_page.form = page_.meindex;
    popup_page.row = static_cast<std::int16_t>(r);
    emit popup_requested(page_.meindex, r, global, r > 0);
}

void ParamPageWindow::grid_enter() {
    Tab& t = tab(-1);
    show_cell_editor(-1, t.grid->Row(), t.grid->Col());
}

void ParamPageWindow::commit_text(int i) {
    Tab& t = tab(i);
    // A hidden text box has no edit pending, for example after Escape or focus-out.
    if (t.text->isHidden()) return;  // a closed editor commits nothing
    switch (commit_text_edit(*t.grid, t.binding, t.text->text(), writer_)) {
        case EditResult::refused_zero_reference:
            // A refused value clears the box but leaves it open for another try; a zero-reference
            // refusal also tells the user why.
            t.text->clear();
            msg_box(zero_reference_text(row_zero_references(*t.grid, t.binding)), notice_title());
            return;
        case EditResult::refused_value:
            t.text->clear();
            return;
        case EditResult::written:
            hide_cell_editor(t.table, t.text);
            // On a plain page a successful write also closes any open list.
            if (plain_) hide_cell_editor(t.table, t.list);
            return;
        case EditResult::refused_closed:
        case EditResult::refused_row:
        case EditResult::nothing_chosen:
            hide_editors(i);
            return;
    }
}

void ParamPageWindow::Combobox1_Click(int i, int index) {
    Tab& t = tab(i);
    const QString item = t.list->itemText(index);
    // The Value column's pick goes through the writer; any other column only chooses a unit in the
    // grid.
    if (t.binding.col == col_value)
        pick_value_item(*t.grid, t.binding, item, writer_);
    else
        pick_unit(*t.grid, t.binding, item);
    hide_cell_editor(t.table, t.list);
}

bool ParamPageWindow::text_key(int i, QKeyEvent* e, const QString& current) {
    Tab& t = tab(i);
    if (e->key() == Qt::Key_Escape) {
        hide_editors(i);
        return true;
    }
    // Keys that pass unfiltered go on to the editor. For any other key, every character is checked
    // against the bound row's unit and the current text, and a single refused character swallows
    // the whole key.
    if (passes_unfiltered(e)) return false;
    const QString unit = t.grid->TextMatrix(t.binding.row, col_unit);
    for (QChar c : e->text())
        if (!editor_accepts_key(c, unit, current)) return true;
    return false;
}

void ParamPageWindow::set_list_editable(int i, bool editable) {
    Tab& t = tab(i);
    t.list->setEditable(editable);
    if (!editable) return;
    // Nothing is added to the list or completed in it: what the user types is what Enter takes.
    t.list->setInsertPolicy(QComboBox::NoInsert);
    t.list->setCompleter(nullptr);
    QLineEdit* edit = t.list->lineEdit();
    // The property marks a line edit that already has the filter and connection, so reopening the
    // list does not install them twice.
    if (edit->property("tavro_filtered").toBool()) return;
    edit->setProperty("tavro_filtered", true);
    edit->installEventFilter(this);
    // Pasted or dropped text passes the same filter as typed keys.
    connect(edit, &QLineEdit::textEdited, this, [this, i, edit] { keep_filtered(i, edit); });
}

void ParamPageWindow::keep_filtered(int i, QLineEdit* edit) {
    const Tab& t = tab(i);
    const QString typed = edit->text();
    // The filter depends on the unit shown in the bound row.
    const QString kept = filter_editor_text(typed, t.grid->TextMatrix(t.binding.row, col_unit));
    // setText runs only when something was dropped, so an accepted edit keeps its cursor position.
    if (kept != typed) edit->setText(kept);
}

void ParamPageWindow::browse_list(int i, int step) {
    QComboBox* list = tab(i).list;
    if (list->count() == 0) return;
    // With no current item, stepping down starts before the first item and stepping up after the
    // last; with 5 items and step -1 that selects index 4.
    const int from =
        list->currentIndex() < 0 ? (step > 0 ? -1 : list->count()) : list->currentIndex();
    // Only the highlight moves; setCurrentIndex raises no `activated`, so nothing is written.
    list->setCurrentIndex(std::clamp(from + step, 0, list->count() - 1));
}

void ParamPageWindow::list_enter(int i) {
    Tab& t = tab(i);
    if (t.binding.col != col_value) {
        // A unit list with nothing highlighted closes without writing.
        if (t.list->currentIndex() >= 0) pick_unit(*t.grid, t.binding, t.list->currentText());
        hide_cell_editor(t.table, t.list);
        return;
    }
    QStringList items;
    // The committed text is checked against every item the list holds.
    for (int k = 0; k < t.list->count(); ++k) items << t.list->itemText(k);
    switch (commit_list_text(*t.grid, t.binding, t.list->currentText(), items, writer_)) {
        case EditResult::refused_zero_reference:
            // The typed text is cleared and the list stays open after this refusal.
            t.list->setEditText(QString());
            msg_box(zero_reference_text(row_zero_references(*t.grid, t.binding)), notice_title());
            return;
        case EditResult::refused_value:
            t.list->setEditText(QString());
            return;
        case EditResult::nothing_chosen:
            // With nothing chosen the list stays open, so the user can keep browsing.
            return;
        case EditResult::written:
        case EditResult::refused_closed:
        case EditResult::refused_row:
            hide_editors(i);
            return;
    }
}

bool ParamPageWindow::list_key(int i, QKeyEvent* e) {
    Tab& t = tab(i);
    // Browsing keys come first, then Enter, so the arrow keys never reach the combo box and cannot
    // raise activated.
    if (const int step = browse_step(e, t.list->isEditable())) {
        browse_list(i, step);
        return true;
    }
    if (is_enter_key(e)) {
        list_enter(i);
        return true;
    }
    if (t.binding.col != col_value || !plain_) {
        // The unit list takes no typing: the key closes it.
        if (passes_unfiltered(e)) return false;
        hide_cell_editor(t.table, t.list);
        return true;
    }
    // Typing in a plain page's value list follows the same character filter as the text box.
    return text_key(i, e, t.list->currentText());
}

bool ParamPageWindow::eventFilter(QObject* watched, QEvent* event) {
    // Each tab is checked in turn to find the one that owns the watched object.
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        Tab& t = tabs_[static_cast<std::size_t>(i)];
        if (!t.table || !t.text || !t.list) continue;  // still being built
        // The columns share the grid's width, known only once the table itself is laid out.
        if (watched == t.table->viewport() && event->type() == QEvent::Resize) lay_out_columns(i);
        if (watched == t.table->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QModelIndex at = t.table->indexAt(m->position().toPoint());
            // A press outside any cell gives row -1 and column -1; a cell at table row r is passed
            // on as grid row r+1.
            grid_mouse_down(m->button(), at.isValid() ? at.row() + 1 : -1, at.column(),
                            m->globalPosition().toPoint());
            // The press is consumed, so the table's own selection handling never runs;
            // grid_mouse_down sets the current cell itself.
            return true;
        }
        if (watched == t.table->horizontalHeader()->viewport() &&
            event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            auto* m = static_cast<QMouseEvent*>(event);
            // A right press on the header counts as a press on grid row 0 in the column under it;
            // other header presses keep their normal behaviour.
            grid_mouse_down(Qt::RightButton, 0,
                            t.table->horizontalHeader()->logicalIndexAt(m->position().toPoint()),
                            m->globalPosition().toPoint());
            return true;
        }
        // Only Enter is taken from the table; its other keys still move the current cell.
        if (watched == t.table && event->type() == QEvent::KeyPress &&
            is_enter_key(static_cast<QKeyEvent*>(event))) {
            grid_enter();
            return true;
        }
        if (watched == t.text) {
            if (event->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(event);
                if (is_enter_key(k)) {
                    commit_text(i);
                    return true;
                }
                return text_key(i, k, t.text->text());
            }
            // Losing focus closes the text box, except when the focus goes to a popup or the last
            // press has just opened the text box.
            if (event->type() == QEvent::FocusOut &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                page_.click_just_happend != 1)
                hide_cell_editor(t.table, t.text);
            return false;
        }
        // The filter also watches the editable list's line edit, so keys typed there arrive here.
        if (watched == t.list || (t.list->lineEdit() && watched == t.list->lineEdit())) {
            if (event->type() == QEvent::KeyPress)
                return list_key(i, static_cast<QKeyEvent*>(event));
            if (event->type() == QEvent::Wheel) {
                // A closed list would take the next item and report it as chosen.
                const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
                if (dy != 0) browse_list(i, dy > 0 ? -1 : 1);
                return true;
            }
            // Focus moving from the line edit back to the combo box itself leaves the list open.
            if (event->type() == QEvent::FocusOut &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                page_.click_just_happend != 2 && !t.list->hasFocus())
                hide_cell_editor(t.table, t.list);
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ParamPageWindow::change_my_language() {
    setWindowTitle(page_.caption());
    // The caption is set both here and on the carrying child window.
    container()->setWindowTitle(page_.caption());
    page_.apply_language(cur_lang);
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) lay_out_columns(i);
    // Tabbed pages fit every tab's rows and widths; plain pages fit only their height.
    if (SSTab1) {
        fit_tabs_height();
        return;
    }
    fit_page_height();
}

void ParamPageWindow::fit_tabs_height() {
    // Every tab shows all its rows as they are drawn in the present font: the grids are at
    // least as tall as the tallest tab's rows, and the window is just tall enough for them.
    int rows = 0;
    for (const Tab& t : tabs_)
        rows = std::max(rows, t.table->horizontalHeader()->sizeHint().height() +
                                  t.table->verticalHeader()->length() + 2 * t.table->frameWidth());
    for (const Tab& t : tabs_) t.table->setMinimumHeight(rows);
    size_frame(this, [this](QSize) {
        QWidget* c = container();
        // The layout is activated so that minimumSizeHint reflects the new minimum heights of the
        // grids.
        if (c != this) c->layout()->activate();
        // A window not sized by a first show takes the width it has as its share.
        if (share_width_ == 0) share_width_ = c->width();
        return QSize(tabbed_width(), c->minimumSizeHint().height());
    });
}

int ParamPageWindow::tabbed_width() const {
    std::array<int, 4> needed{};
    // Each of the four widths is the largest across all tabs, so a single width fits every tab's
    // texts.
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const std::array<int, 4> tab_needs = widest_texts(i);
        for (std::size_t k = 0; k < needed.size(); ++k)
            needed[k] = std::max(needed[k], tab_needs[k]);
    }
    const Tab& t = tab(0);
    const QMargins page = SSTab1->widget(0)->layout()->contentsMargins();
    // The space around the columns: the view's frame, margins and scroll bar, the tab pane's
    // margins and the tab page's layout margins.
    const int around =
        measures().around_view + tab_pane_margins(SSTab1) + page.left() + page.right();
    // A column is never narrower than the header lets a section be.
    const int least = std::max(column_least, t.table->horizontalHeader()->minimumSectionSize());
    // Every tab's caption in view, without the tab bar's scroll arrows.
    const QMargins edges =
        layout()->contentsMargins() + normal_frame_margins(const_cast<ParamPageWindow*>(this));
    const int tabs = SSTab1->tabBar()->sizeHint().width() + edges.left() + edges.right();
    // The widest of three needs wins: the main-window share, the full tab bar, and the columns
    // with their surroundings.
    return std::max({share_width_, tabs,
                     page_view_for_columns(needed, value_min_width(t.table), least) + around});
}

QSize ParamPageWindow::workspace() const {
    QWidget* area = workspace_of(this);
    // A hidden workspace, or none at all, gives QSize(), so callers can tell that no limit is
    // known yet.
    return area && area->isVisible() ? area->size() : QSize();
}

PageMeasures ParamPageWindow::measures() const {
    const Tab& t = tab(0);
    PageMeasures m;
    m.title_row = t.table->horizontalHeader()->sizeHint().height();
    // An empty table has no first row to measure, so the header's default section size is used
    // instead.
    m.row = t.table->rowCount() > 0 ? t.table->rowHeight(0)
                                    : t.table->verticalHeader()->defaultSectionSize();
    // Measured from the margins rather than from the widgets' heights, which are not laid out
    // again while the window is hidden.
    QMargins around = layout()->contentsMargins();
    if (QWidget* c = container(); c != this) around += c->contentsMargins();
    const int frame = 2 * t.table->frameWidth();
    m.around_rows = frame + around.top() + around.bottom();
    m.around_view = frame + around.left() + around.right() +
                    t.table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t.table);
    return m;
}

std::array<int, 4> ParamPageWindow::widest_texts(int i) const {
    const Tab& t = tab(i);
    const QFontMetricsF fm(t.table->font());
    const int margins = cell_margins(t.table);
    std::array<int, 4> widest{};
    // Position k of the result holds the widest text of column cols[k].
    const std::array<int, 4> cols{col_n, col_index, col_type, col_name};
    for (int r = 0; r < t.table->rowCount(); ++r)
        for (std::size_t i = 0; i < cols.size(); ++i)
            if (const QTableWidgetItem* item = t.table->item(r, cols[i]))
                widest[i] = std::max(widest[i], text_width(fm, item->text()) + margins);
    return widest;
}

void ParamPageWindow::fit_page_height() {
    // A grid of only its title row has no row height to fit to: the window keeps its height.
    if (!plain_ || value_only_) return;
    size_frame(this, [this](QSize) {
        const QSize now = container()->size();
        const int rows = tab(0).grid->Rows();
        return rows < 2
                   ? now
                   : QSize(now.width(), fitted_page_height(rows, measures(), workspace().height()));
    });
}

void ParamPageWindow::size_for_first_show(QSize main) {
    if (value_only_) return;
    QWidget* c = container();
    const QSize area = workspace();
    if (SSTab1) {
        // The tabbed pages take 0.45 of the main window's width, for example 450 pixels of 1000,
        // and tabbed_width may then widen that.
        share_width_ = static_cast<int>(main.width() * 0.45);
        // Never lower than its rows need, which a small main window's share can be.
        if (c != this) c->layout()->activate();
        // The height is 0.51 of the main window's height, for example 408 of 800, raised to the
        // container's minimum height when that is larger.
        const QSize size(tabbed_width(), std::max(static_cast<int>(main.height() * 0.51),
                                                  c->minimumSizeHint().height()));
        size_frame(this,
                   [size, area](QSize) { return area.isEmpty() ? size : size.boundedTo(area); });
        return;
    }
    if (!plain_) return;  // an embedded grid keeps the size its host gives it
    const PageMeasures m = measures();
    const int rows = tab(0).grid->Rows();
    // A grid with only its title row keeps its current height, for the same reason given in
    // fit_page_height.
    const int height = rows < 2 ? c->height() : fitted_page_height(rows, m, area.height());
    const QSize size =
        first_show_page_size(main.width(), page_width_for(widest_texts(0), m), height, area);
    size_frame(this, [size](QSize) { return size; });
}

}  // namespace tavro
