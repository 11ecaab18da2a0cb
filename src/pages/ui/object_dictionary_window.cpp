#include "pages/ui/object_dictionary_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "dictionary/dictionary.h"
#include "pages/page_row.h"
#include "pages/ui/param_page_window.h"
#include "platform/frame_size.h"
#include "platform/grid_wheel.h"
#include "platform/language.h"
#include "platform/text_rows_model.h"

namespace tavro {
namespace {

// Places in twips as the window was designed (left, top, width, height); 15 twips a pixel.
QRect twips(int left, int top, int width, int height) {
    constexpr int per_pixel = 15;
    return {left / per_pixel, top / per_pixel, width / per_pixel, height / per_pixel};
}

// The half of a LangTag ("中文/English") for the current language.
QString tag_text(const QString& tag) {
    const QString lang_part = tag.section(u'\\', 0, 0);
    const qsizetype slash = lang_part.indexOf(u'/');
    if (slash < 0) return lang_part;
    return cur_lang == 0 ? lang_part.left(slash) : lang_part.mid(slash + 1);
}

QLabel* boxed_label(QWidget* parent, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    l->setForegroundRole(QPalette::Text);
    l->setGeometry(place);
    return l;
}

}  // namespace

ObjectDictionaryWindow::ObjectDictionaryWindow(const Dictionary& dict, DriveLink& link,
                                               PageWriter& writer,
                                               std::function<ParamPage*(std::uint8_t)> page_of,
                                               std::function<void()> show_in_workspace,
                                               QWidget* parent)
    : QWidget(parent),
      browser_(dict, link, writer, std::move(page_of)),
      show_in_workspace_(std::move(show_in_workspace)) {
    setObjectName(QStringLiteral("ObjectDictionay"));
    // The designed outer height less the caption: room for the list's 6675 twips.
    setFixedSize(twips(0, 0, 9765, 6780).size());

    MSHFlexGrid2 = new QTableView(this);
    MSHFlexGrid2->setObjectName(QStringLiteral("MSHFlexGrid2"));
    MSHFlexGrid2->setGeometry(twips(60, 60, 3375, 6675));
    // Row r of the view is list row r + 1 (row 0 of the list holds the titles).
    list_rows = new TextRowsModel(
        browser_cols, [this] { return browser_.Rows() - 1; },
        [this](int r, int c) { return browser_.TextMatrix(r + 1, c); }, MSHFlexGrid2);
    MSHFlexGrid2->setModel(list_rows);
    MSHFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid2->verticalHeader()->hide();
    MSHFlexGrid2->setWordWrap(false);
    MSHFlexGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSHFlexGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = od_col_access; c < browser_cols; ++c) MSHFlexGrid2->setColumnHidden(c, true);
    keep_wheel_contract(MSHFlexGrid2);

    auto* label1 = boxed_label(this, twips(3510, 60, 1000, 280));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setGeometry(twips(4590, 60, 3930, 280));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(8640, 60, 1065, 300));
    tagged_ = {{label1, QStringLiteral("搜索/Search")}, {Command1, QStringLiteral("搜索/Search")}};

    struct Pair {
        int left, width;
        const char* tag;
    };
    const Pair pairs[] = {{3510, 1000, "索引/Index"},
                          {4590, 800, "子索引/Sub."},
                          {5460, 1690, "名称/Name"},
                          {7260, 1275, "数据类型/Data Type"},
                          {8640, 1065, "属性/Attribute"}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Pair& p = pairs[i];
        headings_[i] = boxed_label(this, twips(p.left, 390, p.width, 285));
        tagged_.emplace_back(headings_[i], QString::fromUtf8(p.tag));
        values[i] = boxed_label(this, twips(p.left, 720, p.width, 285));
    }

    MSHFlexGrid1 = new ParamPageWindow(browser_.value_page, writer, this);
    MSHFlexGrid1->show_value_and_unit_only();
    {
        // Tall enough for the title row and the one object row, whatever the font.
        QTableWidget* t = MSHFlexGrid1->MSHFlexGrid1();
        const QRect place = twips(3480, 1050, 6195, 600);
        const int rows = t->horizontalHeader()->sizeHint().height() +
                         t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth() + 2;
        MSHFlexGrid1->setGeometry(place.x(), place.y(), place.width(),
                                  std::max(place.height(), rows));
    }
    // Polled only while the browser itself is shown.
    browser_.value_page.visible_query = [this] { return !container()->isHidden(); };
    connect(MSHFlexGrid1, &ParamPageWindow::popup_requested, this,
            &ObjectDictionaryWindow::popup_requested);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    const QRect help = twips(3510, 1680, 6195, 5055);
    const int help_top = std::max(help.top(), MSHFlexGrid1->geometry().bottom() + 3);
    RichTextBox1->setGeometry(help.x(), help_top, help.width(), help.bottom() - help_top + 1);

    for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(RichTextBox1), static_cast<QWidget*>(MSHFlexGrid2)})
        w->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &ObjectDictionaryWindow::Command1_Click);
    connect(Text2, &QLineEdit::textChanged, this, [this] { browser_.search_text_changed(); });
    connect(Text2, &QLineEdit::returnPressed, this, &ObjectDictionaryWindow::Command1_Click);
    connect(MSHFlexGrid2, &QTableView::clicked, this, &ObjectDictionaryWindow::MSHFlexGrid2_Click);
    connect(MSHFlexGrid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { list_row_changed(current.row()); });
    connect(MSHFlexGrid2, &QTableView::doubleClicked, this,
            &ObjectDictionaryWindow::MSHFlexGrid2_DblClick);
    connect(MSHFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ObjectDictionaryWindow::follow_scroll);
}

ObjectDictionaryWindow::~ObjectDictionaryWindow() {
    // The value grid reaches into the value page, which goes with browser_ before the children.
    delete MSHFlexGrid1;
    browser_.value_page.visible_query = [] { return false; };
}

QWidget* ObjectDictionaryWindow::container() const {
    return frame_of(this);
}

void ObjectDictionaryWindow::fill_list() {
    filled_ = true;
    list_rows->reset_rows();
    if (list_rows->rowCount() > 0) MSHFlexGrid2->setCurrentIndex(list_rows->index(0, 0));
}

int ObjectDictionaryWindow::current_row() const {
    const QModelIndex current = MSHFlexGrid2->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void ObjectDictionaryWindow::change_my_language() {
    const QString caption = tag_text(tag_);
    setWindowTitle(caption);
    container()->setWindowTitle(caption);
    for (const auto& [w, tag] : tagged_) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(tag_text(tag));
        else if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(tag_text(tag));
    }
    apply_language_to_grid(browser_.value_page.grid(0), cur_lang);
    // The database is loaded before the first language step. The window's load lays the list
    // out and searches once, then the language step does so again: the browser first shows the
    // second hit.
    if (!filled_ && browser_.Rows() > 1) {
        fill_list();
        Init_OD_Grid();
    }
    fit_name_box();
    Init_OD_Grid();
}

void ObjectDictionaryWindow::fit_name_box() {
    // Names run to fifty characters, far wider than the designed name box: the box takes the
    // widest name of the database in the language's font, and what stands right of it (type,
    // access, the Search button) moves over, the window with it. Once per language step, so the
    // window keeps its size while the user browses.
    constexpr std::size_t name = 2;
    QLabel* box = values[name];
    if (browser_.Rows() <= 1) return;  // no database yet
    // The database and each language's font stay as they are, so each language measures once.
    int& need = name_box_need_[cur_lang == 0 ? 0 : 1];
    if (need < 0) {
        const int col = cur_lang == 0 ? od_col_name_cn : od_col_name_en;
        const QFontMetrics fm = box->fontMetrics();
        QString widest;
        int widest_px = -1;
        // Shaping a text is the dear part; a name that repeats (the subindexes of an array
        // often share theirs) is measured once.
        QSet<QString> measured;
        for (int r = 1; r < browser_.Rows(); ++r) {
            const QString n = browser_.TextMatrix(r, col);
            if (measured.contains(n)) continue;
            measured.insert(n);
            const int px = fm.horizontalAdvance(n);
            if (px > widest_px) {
                widest_px = px;
                widest = n;
            }
        }
        const QString shown = box->text();
        box->setText(widest);
        need = box->sizeHint().width();
        box->setText(shown);
    }
    const int grow = std::max(0, need - (box->width() - name_grow_));
    const int by = grow - name_grow_;
    if (by == 0) return;
    name_grow_ = grow;
    for (QLabel* l : {box, headings_[name]}) l->resize(l->width() + by, l->height());
    for (std::size_t i = name + 1; i < values.size(); ++i)
        for (QLabel* l : {values[i], headings_[i]}) l->move(l->x() + by, l->y());
    Command1->move(Command1->x() + by, Command1->y());
    for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(MSHFlexGrid1),
                       static_cast<QWidget*>(RichTextBox1)})
        w->resize(w->width() + by, w->height());
    setFixedSize(width() + by, height());
    frame_follows_window(this);
}

void ObjectDictionaryWindow::Init_OD_Grid() {
    // Shares of the grid's own width, which is fixed, not of its view, which a hidden grid
    // lays out late; the index and subindex columns never cut their hex digits or headings.
    QHeaderView* h = MSHFlexGrid2->horizontalHeader();
    h->setMinimumSectionSize(1);
    const int width = MSHFlexGrid2->width();
    const int key_width = static_cast<int>(std::lround(width * 1.7 / 10));
    const QStringList titles = ObjectBrowser::list_titles(cur_lang);
    const QFontMetrics fm = MSHFlexGrid2->fontMetrics();
    const int margins =
        2 * (MSHFlexGrid2->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, MSHFlexGrid2) + 1);
    int hex_digit = 0;
    for (QChar c : QStringLiteral("0123456789ABCDEF"))
        hex_digit = std::max(hex_digit, fm.horizontalAdvance(c));
    const auto key_col = [&](int col, int digits) {
        const int text = std::max(fm.horizontalAdvance(titles.value(col)), digits * hex_digit);
        h->resizeSection(col, std::max(key_width, text + margins));
    };
    key_col(od_col_index, 4);
    key_col(od_col_sub, 2);
    const int name_col = cur_lang == 0 ? od_col_name_cn : od_col_name_en;
    h->setSectionHidden(od_col_name_cn, name_col != od_col_name_cn);
    h->setSectionHidden(od_col_name_en, name_col != od_col_name_en);
    h->resizeSection(name_col, static_cast<int>(std::lround(width * 5.5 / 10)));
    list_rows->set_titles(titles);
    Command1_Click();
}

void ObjectDictionaryWindow::Command1_Click() {
    MSHFlexGrid1->hide_editors();
    if (const auto hit = browser_.search(Text2->text())) {
        const QModelIndex hit_index = list_rows->index(*hit - 1, 0);
        MSHFlexGrid2->setCurrentIndex(hit_index);
        MSHFlexGrid2->selectRow(*hit - 1);
        MSHFlexGrid2->scrollTo(hit_index, QAbstractItemView::PositionAtTop);
    }
    MSHFlexGrid2_Click();
}

void ObjectDictionaryWindow::MSHFlexGrid2_Click() {
    const int row = current_row();
    if (row < 1) return;
    const ObjectInfo info = browser_.info(row, cur_lang);
    const QString texts[] = {info.index, info.sub, info.name, info.type_word, info.access};
    for (std::size_t i = 0; i < values.size(); ++i) values[i]->setText(texts[i]);
    RichTextBox1->setPlainText(info.help);
    browser_.show_value_row(row, cur_lang);
}

void ObjectDictionaryWindow::list_row_changed(int table_row) {
    const int row = table_row + 1;
    if (row < 1 || row == browser_.shown_row) return;
    browser_.row_changed(row, cur_lang);
    MSHFlexGrid2_Click();
}

void ObjectDictionaryWindow::follow_scroll() {
    const int top = MSHFlexGrid2->rowAt(0);
    if (top >= 0 && current_row() - 1 < top)
        MSHFlexGrid2->setCurrentIndex(list_rows->index(top, 0));
}

void ObjectDictionaryWindow::MSHFlexGrid2_DblClick() {
    browser_.pick(current_row(), cur_lang);
    container()->hide();
}

void ObjectDictionaryWindow::pre_step(PreStep step) {
    if (step == PreStep::browse) browser_.show_reason = tavro::show_reason::browse;
}

void ObjectDictionaryWindow::Form_Deactivate() {
    MSHFlexGrid1->hide_editors();
}

void ObjectDictionaryWindow::show_picker(std::uint8_t reason) {
    browser_.show_reason = reason;
    show_in_workspace_();
}

void ObjectDictionaryWindow::browse_and_search(const QString& text) {
    show_picker(tavro::show_reason::browse);
    // The same text again continues after the last hit, as a second Search would.
    if (Text2->text() != text) Text2->setText(text);
    Command1_Click();
}

bool ObjectDictionaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) MSHFlexGrid1->hide_editors();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
