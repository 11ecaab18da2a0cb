/*
 * Finds the places where a window's text does not fit, as a list of Misfit records. misfits() runs
 * a Walk: it first checks the window's caption as its title bar draws it, then walks the shown
 * children depth first, checking each control's text against its room and each child's place in
 * its parent, and then checks that sibling texts keep apart. Most sizes come from font metrics and
 * the style's sub-element rectangles. Combo boxes and captions are instead painted onto a
 * TextRecorder, whose TextKeeper engine keeps each text drawn with its box and font. Each fault
 * records the control's path from control_path(), a message, its size in pixels and, for table
 * cells, the column.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavro::testing {
namespace {

// A control's text without its mnemonic marks, one entry per line.
QStringList shown_lines(QString text) {
    // "&&" stands for a literal ampersand. It is parked as the private-use character U+E000 so
    // that removing the single mnemonic marks leaves it, and is then put back: "Save && &Quit"
    // becomes "Save & Quit".
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    // An empty text still gives one empty line, so callers can take the front and back of the list
    // without a check.
    return text.split(QLatin1Char('\n'));
}

// The largest horizontal advance among the lines, or 0 for an empty list.
int widest_line(const QFontMetrics& fm, const QStringList& lines) {
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// Where the glyphs of `lines` fall, top and bottom, when their line boxes start at `top`.
std::pair<int, int> ink_rows(const QFontMetrics& fm, const QStringList& lines, int top) {
    // top + ascent is the first baseline, and the tight rectangle's top is negative above it. With
    // ascent 12 and a tight top of -9, a block at row 3 first inks row 6.
    const int first = top + fm.ascent() + fm.tightBoundingRect(lines.front()).top();
    // The last baseline lies (n-1) line spacings below the first. For two lines at spacing 15,
    // ascent 12 and tight bottom 2 from top 3, the last inked row is 3+15+12+2 = 32.
    const int last = top + static_cast<int>(lines.size() - 1) * fm.lineSpacing() + fm.ascent() +
                     fm.tightBoundingRect(lines.back()).bottom();
    return {first, last};
}

// The room a text block of `size` takes when aligned in `room`.
QRect placed(const QWidget* w, Qt::Alignment align, QSize size, const QRect& room) {
    // alignedRect mirrors left and right alignment for right-to-left widgets.
    return QStyle::alignedRect(w->layoutDirection(), align, size, room);
}

// One line of a text as it is drawn: the rows its glyphs ink (both included, in the control's
// coordinates), its width and its text.
struct DrawnLine {
    // top 0 with bottom -1 marks a line that inks no row, such as one of only spaces; inked() is
    // then false.
    int top = 0, bottom = -1;
    qreal width = 0;
    QString text;
    bool inked() const { return bottom >= top; }
};

// Where the glyphs of a laid-out line fall, its layout placed at `at` in the control.
DrawnLine drawn_line(const QTextLine& line, const QString& text, QPointF at) {
    // The union of every glyph's bounding box moved to the glyph's position, in the layout's
    // coordinates.
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= font.boundingRect(glyphs[i]).translated(places[i]);
    }
    DrawnLine d;
    d.text = text.mid(line.textStart(), line.textLength()).trimmed();
    // The width of the text itself, not the line width the layout was given, so an overlong
    // unbreakable line shows its full width.
    d.width = line.naturalTextWidth();
    if (!ink.isNull()) {
        // Rounded out to whole rows. Rows are inclusive, so an ink bottom of 20.0 plus an offset
        // of 0 gives a last row of 19.
        d.top = static_cast<int>(std::floor(ink.top() + at.y()));
        d.bottom = static_cast<int>(std::ceil(ink.bottom() + at.y())) - 1;
    }
    return d;
}

// The rectangle a label lays its text out in: inside its frame and margin, less its indent.
QRect label_room(const QLabel* l) {
    const int m = l->margin();
    QRect r = l->contentsRect().adjusted(m, m, -m, -m);
    int indent = l->indent();
    // A negative indent on a framed label becomes half the width of an 'x' less the margin. With
    // 'x' 8 px wide and margin 1 that is 3 px.
    if (indent < 0 && l->frameWidth())
        indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (indent > 0) {
        // visualAlignment turns leading and trailing into left and right for the layout direction.
        // The indent is taken only from the sides the text is aligned to: AlignLeft|AlignVCenter
        // moves only the left edge.
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
        if (a & Qt::AlignRight) r.setRight(r.right() - indent);
        if (a & Qt::AlignTop) r.setTop(r.top() + indent);
        if (a & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
    }
    return r;
}

// Rich text when the format says so, or when it is AutoText and Qt::mightBeRichText guesses
// markup.
bool shows_rich_text(const QLabel* l) {
    return l->textFormat() == Qt::RichText ||
           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// The text a label shows, without its markup.
QString label_text(const QLabel* l) {
    // The markup is stripped so that messages quote what a reader sees.
    return shows_rich_text(l) ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                              : l->text();
}

// The lines of a plain-text label as QPainter draws them: one after another at the font's line
// spacing (its height plus its leading, which some faces make negative), the block aligned in
// the room.
std::vector<DrawnLine> plain_lines(const QLabel* l, const QRect& room) {
    QString text = l->text();
    // The line separator forces a break within one paragraph, so every line gets the same leading
    // rule below.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, l->font());
    QTextOption option(l->alignment());
    option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    // height starts at minus the leading, so the first line sits at 0 and each later one sits at
    // the previous bottom plus the leading. With ascent 12, descent 3 and leading 1, two lines sit
    // at 0 and 16 and the block is 31 high.
    const qreal leading = QFontMetricsF(l->font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The room's width: with ManualWrap only the separators break, so a wide line stays whole
        // and is measured by its natural width.
        line.setLineWidth(room.width());
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout.endLayout();
    // The block's top by vertical alignment, not clamped. A block taller than the room starts
    // above it when bottom- or centre-aligned, so the line checks see its top cut.
    qreal top = room.top();
    if (l->alignment() & Qt::AlignBottom)
        top += room.height() - height;
    else if (l->alignment() & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    std::vector<DrawnLine> lines;
    for (int i = 0; i < layout.lineCount(); ++i)
        lines.push_back(drawn_line(layout.lineAt(i), text, QPointF(room.left(), top)));
    return lines;
}

// The lines of a rich-text label as its text document lays them out in the room.
std::vector<DrawnLine> rich_lines(const QLabel* l, const QRect& room) {
    // A document set up like the label's: its font, alignment and wrap mode.
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(l->alignment());
    option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(l->text());
    // The root frame's margin is set to 0 so the text starts at the room's corner rather than
    // inset by the document margin.
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(0);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setTextWidth(room.width());
    const qreal height = doc.documentLayout()->documentSize().height();
    qreal top = room.top();
    // Unlike plain text, the offset is clamped at 0: a rich block taller than the room starts at
    // the room's top and overflows only at the bottom.
    if (l->alignment() & Qt::AlignBottom)
        top += std::max(room.height() - height, 0.0);
    else if (l->alignment() & Qt::AlignVCenter)
        top += std::max((room.height() - height) / 2, 0.0);
    std::vector<DrawnLine> lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        // A block's layout position is its offset inside the document, added to the block's corner
        // in the room.
        const QPointF at = QPointF(room.left(), top) + layout->position();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines.push_back(drawn_line(layout->lineAt(i), b.text(), at));
    }
    return lines;
}

// A text as a painter drew it: its box on the device and its font.
struct DrawnText {
    QString text;
    QRectF box;
    QFont font;
};

// Keeps the texts drawn through it and draws nothing else.
class TextKeeper : public QPaintEngine {
  public:
    // The texts in the order they were drawn; the caption check relies on that order.
    std::vector<DrawnText> texts;
    // Every call other than drawTextItem succeeds and draws nothing, so a widget paints through in
    // full while only its texts are kept.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // `at` is the baseline origin. It is mapped to device coordinates, and the box spans from
    // ascent above it for the font's height: at (10,20) under a shift of (5,0) with ascent 12 and
    // height 16, the box is (15,8) and 16 high.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QFontMetricsF fm(item.font());
        const QPointF origin = painter()->deviceTransform().map(at);
        texts.push_back({item.text(),
                         QRectF(origin.x(), origin.y() - fm.ascent(),
                                fm.horizontalAdvance(item.text()), fm.height()),
                         item.font()});
    }
    Type type() const override { return QPaintEngine::User; }
};

// A device the size and resolution of `like` that keeps what is drawn on it as texts.
class TextRecorder : public QPaintDevice {
  public:
    // The widget's size and logical DPI, so fonts measure here as they do on screen.
    explicit TextRecorder(const QWidget* like)
        : size_(like->size()), dpi_x_(like->logicalDpiX()), dpi_y_(like->logicalDpiY()) {}
    const std::vector<DrawnText>& texts() const { return engine_.texts; }
    // paintEngine() is const, so the engine member is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return dpi_x_;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return dpi_y_;
            // A pixel ratio of 1 keeps device coordinates in logical pixels, matching the widget's
            // own.
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The same ratio of 1 in the scaled form that Qt asks for.
                return static_cast<int>(devicePixelRatioFScale());
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            default:
                return QPaintDevice::metric(m);
        }
    }

  private:
    QSize size_;
    int dpi_x_, dpi_y_;
    mutable TextKeeper engine_;
};

// One walk over a window: the root that paths are measured from, the caller's test for views that
// must show all their rows, and the faults found so far.
struct Walk {
    QWidget* window;
    const MustShowRows& must_show_rows;
    std::vector<Misfit> found;

    // `by` is the fault's size in pixels, and `column` is -1 for anything but a table cell.
    void add(const QWidget* w, QString what, int by = 0, int column = -1) {
        found.push_back({control_path(window, w), std::move(what), by, column});
    }
    // Newlines become spaces so that a message stays on one line.
    static QString quoted(const QString& text) {
        return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
               QLatin1Char('"');
    }

    // The width a text needs against the width it has; the glyph rows against the height.
    void fits(const QWidget* w, const QString& text, int need_w, int have_w, const QFontMetrics& fm,
              int block_top) {
        // First the width. Then the inked rows against the widget's rows 0 to height-1: in a 20 px
        // high widget, ink down to row 22 is cut by 3, and ink from row -2 by 2.
        if (need_w > have_w)
            add(w, "text " + quoted(text) + " " + QString::number(need_w - have_w) + " px too wide",
                need_w - have_w);
        const QStringList lines = shown_lines(text);
        const auto [top, bottom] = ink_rows(fm, lines, block_top);
        const int over = std::max(-top, bottom - (w->height() - 1));
        if (over > 0)
            add(w, "text " + quoted(text) + " cut " + QString::number(over) + " px in height",
                over);
    }

    // The rectangle, in the widget's coordinates, in which it draws its text (and indicator).
    // Empty for widgets that show no text of their own.
    QRect text_rect(QWidget* w) {
        // A label's text area: the contents less its margin, with `extra` the size taken by frame
        // and margin. A label 100x20 with margin 2 and no frame has a room of (2,2,96,16). A size
        // hint of 60x18 needs 56x14, placed left and centred at (2,3,56,14).
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) return {};
            const QRect room =
                l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            const QSize extra = l->size() - room.size();
            const QSize need =
                l->wordWrap() ? QSize(room.width(), l->heightForWidth(l->width()) - extra.height())
                              : l->sizeHint() - extra;
            return placed(l, l->alignment(), need, room) & l->rect();
        }
        // Buttons count their whole rectangle as their text.
        if (auto* b = qobject_cast<QPushButton*>(w)) return b->rect();
        if (auto* t = qobject_cast<QToolButton*>(w)) return t->rect();
        if (auto* c = qobject_cast<QCheckBox*>(w)) return indicator_and_text(c, true);
        if (auto* r = qobject_cast<QRadioButton*>(w)) return indicator_and_text(r, false);
        if (auto* g = qobject_cast<QGroupBox*>(w)) return title_rect(g);
        // Other widgets give an empty rectangle, so walk() keeps nothing for them and the title
        // check falls back to their geometry.
        return {};
    }

    // The indicator always counts. With a text, the text block (widest line by lines times font
    // height) is placed left and centred in the contents rectangle, joined to the indicator and
    // clipped to the button.
    QRect indicator_and_text(QAbstractButton* b, bool check) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect ind = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        if (b->text().isEmpty()) return ind;
        const QRect room = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        const QFontMetrics fm(b->font());
        const QStringList lines = shown_lines(b->text());
        const QSize need(widest_line(fm, lines), static_cast<int>(lines.size()) * fm.height());
        return (ind | placed(b, Qt::AlignLeft | Qt::AlignVCenter, need, room)) & b->rect();
    }

    // The group box's own option as its paint uses it. The label sub-control is asked for only
    // with a title, and the check box only when checkable.
    static QStyleOptionGroupBox group_option(const QGroupBox* g) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame;
        if (!g->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        return opt;
    }
    static QRect title_rect(const QGroupBox* g) {
        const QStyleOptionGroupBox opt = group_option(g);
        QRect r =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (g->isCheckable())
            r |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox,
                                            g);
        // With neither a title nor a check box there is no title rectangle.
        return g->title().isEmpty() && !g->isCheckable() ? QRect() : r;
    }

    // A text of several lines, line by line as the label draws it: each line within the room
    // and apart from the next, with at least one row between their glyphs.
    void check_lines(QLabel* l) {
        // The lines are laid out in the same room as the label draws in, including its indent, by
        // the rich or plain path.
        const QRect room = label_room(l);
        const std::vector<DrawnLine> lines =
            shows_rich_text(l) ? rich_lines(l, room) : plain_lines(l, room);
        const DrawnLine* above = nullptr;
        for (const DrawnLine& line : lines) {
            // Half a pixel of slack for fractional widths. In a room 100 wide a line of 100.4
            // passes and one of 101.2 is reported 2 px too wide.
            if (line.width > room.width() + 0.5) {
                const int by = static_cast<int>(std::ceil(line.width)) - room.width();
                add(l, "line " + quoted(line.text) + " " + QString::number(by) + " px too wide",
                    by);
            }
            // Lines with no ink are neither checked nor remembered, so the next inked line is
            // compared with the last inked one.
            if (!line.inked()) continue;
            // At least one blank row must lie between glyphs. With the line above ending on row
            // 20, a line starting on row 21 overlaps by 1 and one starting on row 22 passes.
            if (above && line.top - above->bottom < 2) {
                const int by = above->bottom - line.top + 2;
                add(l,
                    "lines " + quoted(above->text) + " and " + quoted(line.text) +
                        " run into each other by " + QString::number(by) + " px",
                    by);
            }
            // How far the ink reaches past the room's top or bottom row.
            const int over = std::max(room.top() - line.top, line.bottom - room.bottom());
            if (over > 0)
                add(l,
                    "line " + quoted(line.text) + " cut " + QString::number(over) + " px in height",
                    over);
            // `above` points into `lines`, which is not changed during the loop.
            above = &line;
        }
    }

    void check_label(QLabel* l) {
        // Markdown labels are not measured.
        if (l->text().isEmpty() || l->textFormat() == Qt::MarkdownText) return;
        const QFontMetrics fm(l->font());
        // Multi-line, wrapped or rich labels are checked line by line, and then as a whole below.
        if (l->wordWrap() || shows_rich_text(l) || l->text().contains(QLatin1Char('\n')))
            check_lines(l);
        // A wrapped label needs the height heightForWidth gives for its width.
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height())
                add(l,
                    "text " + quoted(label_text(l)) + " " + QString::number(need - l->height()) +
                        " px too high",
                    need - l->height());
            return;
        }
        // An unwrapped rich label is judged by its size hint's width alone.
        if (shows_rich_text(l)) {
            if (l->sizeHint().width() > l->width())
                add(l, "text " + quoted(label_text(l)) + " too wide",
                    l->sizeHint().width() - l->width());
            return;
        }
        // Plain unwrapped text: the widest line, with height one font height plus a line spacing
        // per further line. The block is placed to find its top, and a positive indent is added to
        // the width needed.
        const QRect room =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QStringList lines = shown_lines(l->text());
        const QSize need(widest_line(fm, lines),
                         fm.height() + static_cast<int>(lines.size() - 1) * fm.lineSpacing());
        const QRect at = placed(l, l->alignment(), need, room);
        fits(l, l->text(), need.width() + std::max(l->indent(), 0), room.width(), fm, at.top());
    }

    void check_button(QAbstractButton* b) {
        if (b->text().isEmpty()) return;
        const QFontMetrics fm(b->font());
        const QStringList lines = shown_lines(b->text());
        int need = widest_line(fm, lines);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // The style's contents rectangle for the kind of button. A plain push button keeps
        // SE_PushButtonContents.
        QStyle::SubElement room_of = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b)) room_of = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(b)) room_of = QStyle::SE_RadioButtonContents;
        if (auto* t = qobject_cast<QToolButton*>(b)) {
            // Icon-only tool buttons with an icon, and arrow buttons, show no text to check.
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return;
            if (t->arrowType() != Qt::NoArrow) return;
            // A tool button is measured by its own size hint against its whole width, with one
            // line of text centred.
            need = t->sizeHint().width();
            fits(b, b->text(), need, b->width(), fm, (b->height() - fm.height()) / 2);
            return;
        }
        if (room_of == QStyle::SE_PushButtonContents && !b->icon().isNull())
            need += b->iconSize().width() + 4;
        const QRect room = b->style()->subElementRect(room_of, &opt, b);
        // The text block is centred in the contents rectangle to find the rows its glyphs take.
        const int block_h = fm.height() + static_cast<int>(lines.size() - 1) * fm.lineSpacing();
        fits(b, b->text(), need, room.width(), fm, room.top() + (room.height() - block_h) / 2);
    }

    void check_group(QGroupBox* g) {
        if (g->title().isEmpty()) return;
        const QRect title = title_rect(g);
        // How far the title reaches past either side of the box.
        const int over = std::max(title.right() - (g->width() - 1), -title.left());
        if (over > 0)
            add(g, "title " + quoted(g->title()) + " " + QString::number(over) + " px too wide",
                over);
        const QFontMetrics fm(g->font());
        if (title.top() < 0 || title.bottom() >= g->height())
            add(g, "title " + quoted(g->title()) + " cut in height");
        // A control of the frame that lies on the title hides it.
        for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden() || c->isWindow()) continue;
            QRect ink = text_rect(c);
            ink = ink.isEmpty() ? c->geometry() : ink.translated(c->pos());
            if (ink.intersects(title))
                add(c, "lies on the title " + quoted(g->title()) + " of " + g->objectName());
        }
    }

    void check_tabs(QTabBar* bar) {
        const QFontMetrics fm(bar->font());
        // Visible scroll arrows mean the tabs do not fit the bar; this is reported once.
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisibleTo(bar)) {
                add(bar, "tabs need scroll arrows");
                break;
            }
        // The style's horizontal space inside a tab, added to the text's advance (its lines joined
        // by spaces) as the width a tab needs.
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            const QRect r = bar->tabRect(i);
            // A tab partly outside the bar; the size is how far it runs past the bar's right edge,
            // or 0.
            if (!bar->rect().contains(r))
                add(bar, "tab " + quoted(bar->tabText(i)) + " lies outside the tab bar",
                    std::max(r.right() - bar->rect().right(), 0));
            const int need = fm.horizontalAdvance(shown_lines(bar->tabText(i)).join(' ')) + space;
            if (need > r.width())
                add(bar,
                    "tab " + quoted(bar->tabText(i)) + " " + QString::number(need - r.width()) +
                        " px too narrow",
                    need - r.width());
        }
    }

    void check_view(QAbstractItemView* v) {
        if (auto* t = qobject_cast<QTableView*>(v)) {
            QHeaderView* h = t->horizontalHeader();
            if (!h->isHidden() && t->model()) {
                const QFontMetrics fm(h->font());
                // A heading needs its widest line plus the header margin on both sides of its
                // section. Hidden, zero-width and blank headings are skipped.
                const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                for (int c = 0; c < t->model()->columnCount(); ++c) {
                    if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
                    const QString text = t->model()->headerData(c, Qt::Horizontal).toString();
                    if (text.trimmed().isEmpty()) continue;
                    const int need = widest_line(fm, shown_lines(text)) + 2 * margin;
                    if (need > h->sectionSize(c))
                        add(v,
                            "heading " + quoted(text) + " " +
                                QString::number(need - h->sectionSize(c)) + " px too narrow",
                            need - h->sectionSize(c));
                }
            }
        }
        if (auto* t = qobject_cast<QTableView*>(v); t && t->model()) check_cells(t);
        // Only for views the caller names: a vertical scroll range above 0 means rows are hidden,
        // and the bar's maximum is the count reported.
        if (must_show_rows && must_show_rows(v) && v->verticalScrollBar()->maximum() > 0)
            add(v,
                "hides " + QString::number(v->verticalScrollBar()->maximum()) +
                    " row(s) behind its scroll bar",
                v->verticalScrollBar()->maximum());
    }

    // The cells show their texts whole: the text with the cell's margins within the cell's
    // rectangle (which leaves out the grid line; a span's cells together). A cell the view's
    // edge cuts, or one outside the view, is whole only where a scroll bar brings it into view.
    void check_cells(QTableView* t) {
        const QAbstractItemModel* m = t->model();
        // The cell's margins on both sides: with a focus-frame margin of 2 that is 6 px.
        const int margins =
            2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const QRect view = t->viewport()->rect();
        // A direction can bring cells into view only if its bar is not forced off and has range.
        const auto scrolls = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
            return policy != Qt::ScrollBarAlwaysOff && bar->maximum() > 0;
        };
        const bool across = scrolls(t->horizontalScrollBar(), t->horizontalScrollBarPolicy());
        const bool down = scrolls(t->verticalScrollBar(), t->verticalScrollBarPolicy());
        for (int r = 0; r < m->rowCount(); ++r) {
            if (t->isRowHidden(r)) continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (t->isColumnHidden(c) || t->columnWidth(c) == 0) continue;
                const QModelIndex i = m->index(r, c);
                const QRect cell = t->visualRect(i);
                QRect seen = cell;
                // In a direction that cannot scroll, the visible part is the cell clipped to the
                // viewport. In one that can scroll, the cell is kept whole.
                if (!across)
                    seen.setCoords(std::max(cell.left(), view.left()), seen.top(),
                                   std::min(cell.right(), view.right()), seen.bottom());
                if (!down)
                    seen.setCoords(seen.left(), std::max(cell.top(), view.top()), seen.right(),
                                   std::min(cell.bottom(), view.bottom()));
                // Out of view, and a scroll bar brings it in: whole as it will be shown.
                if (!view.intersects(cell) && !seen.isEmpty()) continue;
                const QString text = i.data(Qt::DisplayRole).toString();
                // Blank and multi-line cells are not measured.
                if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n'))) continue;
                // An empty visible part means a direction that cannot scroll leaves the cell
                // wholly out of view.
                if (seen.isEmpty()) {
                    add(t, "cell " + quoted(text) + " lies outside the view, which does not scroll",
                        0, c);
                    continue;
                }
                const QVariant f = i.data(Qt::FontRole);
                // The model's font for the cell if it gives one, else the view's.
                const QFontMetricsF fm(f.isValid() ? f.value<QFont>() : t->font());
                // A text 50.3 px wide needs 51 + 6 = 57 px with 6 px of margins, against the
                // visible width.
                const int need = static_cast<int>(std::ceil(fm.horizontalAdvance(text))) + margins;
                if (need > seen.width())
                    add(t,
                        "cell " + quoted(text) + " " + QString::number(need - seen.width()) +
                            " px too narrow" + (seen.width() < cell.width() ? " in view" : ""),
                        need - seen.width(), c);
                // The text stands in the middle of its cell; the view's edge may cut it.
                const int text_h = static_cast<int>(std::ceil(fm.height()));
                // Centred: a cell at row 100, 24 high, with a 16 px font puts the text on rows 104
                // to 119. If the view ends at row 110 it is cut by 9.
                const int text_top = cell.top() + (cell.height() - text_h) / 2;
                const int cut =
                    std::max(seen.top() - text_top, text_top + text_h - 1 - seen.bottom());
                // Height is reported only where the view clips the cell, not where a cell is
                // shorter than its font.
                if (seen.height() < cell.height() && cut > 0)
                    add(t,
                        "cell " + quoted(text) + " cut " + QString::number(cut) +
                            " px in height by the view",
                        cut, c);
            }
        }
    }

    // Whether `drawn` is `name` with one run of its inside left out for an ellipsis: its start
    // and its end both show, so that names alike at one end are told apart by the other.
    static bool elided_in_the_middle(const QString& drawn, const QString& name) {
        const qsizetype dots = drawn.indexOf(QChar(0x2026));
        // Exactly one ellipsis, neither first nor last. "Motor…Speed" is accepted for "Motor Max
        // Speed"; "Motor Max…" is not.
        if (dots <= 0 || dots + 1 >= drawn.size() || drawn.indexOf(QChar(0x2026), dots + 1) >= 0)
            return false;
        const QString start = drawn.left(dots);
        const QString end = drawn.mid(dots + 1);
        return start.size() + end.size() < name.size() && name.startsWith(start) &&
               name.endsWith(end);
    }

    // The item a list box shows, as the box draws it, within the box's text field. An item the
    // box draws elided is told apart: whole in the box's tooltip or not.
    void check_combo(QComboBox* c) {
        // An editable box shows its text in a line edit, and an empty item has nothing to measure.
        if (c->isEditable() || c->currentText().isEmpty()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.currentText = c->currentText();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        // The style's edit field, where a non-editable box draws its current item.
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QRect room = field.adjusted(1, 0, -1, 0);  // the item is drawn a pixel in
        TextRecorder drawn(c);
        // The box is painted onto the recorder, and every text it drew is joined in drawing order.
        c->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        QString text;
        for (const DrawnText& t : drawn.texts()) text += t.text;
        // If nothing was recorded, the current text is measured instead, so the width check still
        // runs.
        if (text.isEmpty()) text = c->currentText();
        const QString item = "item " + quoted(c->currentText());
        // A drawn text that differs from the item is reported as elided in the middle or cut, and
        // by whether the tooltip holds the whole item.
        if (text != c->currentText()) {
            add(c, item + " drawn as " + quoted(text) +
                       (elided_in_the_middle(text, c->currentText()) ? ", elided in the middle"
                                                                     : ", cut") +
                       (c->toolTip() == c->currentText() ? ", whole in its tooltip"
                                                         : ", not in its tooltip"));
        }
        int need = QFontMetrics(c->font()).horizontalAdvance(text);
        // An item icon takes its width and 4 px from the field.
        if (!c->itemIcon(c->currentIndex()).isNull()) need += c->iconSize().width() + 4;
        if (need > room.width())
            add(c, item + " " + QString::number(need - room.width()) + " px too wide",
                need - room.width());
    }

    // The window's caption as its title bar draws it: whole, and within the room the style gives
    // it there. A sub-window's title bar is the one the workspace draws; for a top-level window,
    // whose title bar the window manager draws, the style's title bar of its flags and width.
    void check_caption() {
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // The frame is the MDI sub-window holding the window, else the window itself when
        // top-level. Otherwise there is no caption to check.
        QWidget* frame = sub ? static_cast<QWidget*>(sub) : window->isWindow() ? window : nullptr;
        if (!frame || frame->windowTitle().isEmpty()) return;
        const QString caption = frame->windowTitle();
        QStyleOptionTitleBar opt;
        opt.initFrom(frame);
        opt.text = caption;
        opt.icon = frame->windowIcon();
        opt.titleBarFlags = frame->windowFlags();
        opt.titleBarState = frame->windowState();
        opt.subControls = QStyle::SC_All;
        // The option covers just the title bar: the frame's width at the style's title-bar height.
        opt.rect.setHeight(frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame));
        const QRect room = frame->style()->subControlRect(QStyle::CC_TitleBar, &opt,
                                                          QStyle::SC_TitleBarLabel, frame);
        TextRecorder drawn(frame);
        // A sub-window paints only its title-bar strip. A top-level title bar is drawn by the
        // style straight onto the recorder.
        if (sub) {
            sub->render(&drawn, QPoint(), QRegion(opt.rect), QWidget::DrawWindowBackground);
        } else {
            QPainter p(&drawn);
            p.setFont(frame->font());
            frame->style()->drawComplexControl(QStyle::CC_TitleBar, &opt, &p, frame);
        }
        // The caption's pieces (a face draws each script of it apart) on the last line drawn in
        // the room: a style may draw a shadow first.
        std::vector<const DrawnText*> pieces;
        for (const DrawnText& t : drawn.texts()) {
            // Only texts whose box centre lies in the label's room count. When a text's bottom
            // differs from the last kept one, the kept ones are dropped, so the last line drawn
            // wins.
            if (!room.contains(t.box.center().toPoint())) continue;
            if (!pieces.empty() && pieces.back()->box.bottom() != t.box.bottom()) pieces.clear();
            pieces.push_back(&t);
        }
        // The pieces are put in left-to-right order before they are joined into one text and box.
        std::sort(pieces.begin(), pieces.end(),
                  [](const DrawnText* a, const DrawnText* b) { return a->box.x() < b->box.x(); });
        DrawnText whole;
        for (const DrawnText* t : pieces) {
            whole.text += t->text;
            whole.box |= t->box;
            whole.font = t->font;
        }
        const DrawnText* text = pieces.empty() ? nullptr : &whole;
        const QString what = "caption " + quoted(caption);
        if (!text) {
            found.push_back({QStringLiteral("caption"), what + " not drawn in its title bar"});
            return;
        }
        // The caption's full advance less the width drawn: 180.2 against 150 gives 31.
        const int cut = static_cast<int>(
            std::ceil(QFontMetricsF(text->font).horizontalAdvance(caption) - text->box.width()));
        if (text->text != caption)
            found.push_back({QStringLiteral("caption"),
                             what + " drawn as " + quoted(text->text) + " in its title bar", cut});
        // QRect's right is inclusive, so the drawn box's right edge is compared with the room's
        // right plus 1.
        const int over = static_cast<int>(std::ceil(
            std::max(room.left() - text->box.left(), text->box.right() - (room.right() + 1))));
        if (over > 0)
            found.push_back(
                {QStringLiteral("caption"),
                 what + " " + QString::number(over) + " px out of its title bar's room for it",
                 over});
    }

    // Each kind of control gets its own check.
    void check_text(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) check_label(l);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check_button(b);
        if (auto* g = qobject_cast<QGroupBox*>(w)) check_group(g);
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) check_view(v);
        if (auto* c = qobject_cast<QComboBox*>(w)) check_combo(c);
    }

    // Controls whose insides are Qt's own: checked as a whole, not walked into.
    static bool closed(const QWidget* w) {
        return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
               qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
               qobject_cast<const QLabel*>(w) || qobject_cast<const QTabBar*>(w) ||
               qobject_cast<const QAbstractScrollArea*>(w);
    }

    // The children that are shown, in the order they were made.
    static QList<QWidget*> shown_children(QWidget* parent) {
        QList<QWidget*> out;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Windows and widgets hidden outright are skipped; such a widget's children are not
            // walked either.
            if (c->isWindow() || c->isHidden()) continue;
            out << c;
        }
        return out;
    }

    void walk(QWidget* parent) {
        const QList<QWidget*> kids = shown_children(parent);
        std::vector<std::pair<QWidget*, QRect>> inks;
        for (QWidget* c : kids) {
            // A child not wholly inside its parent's rectangle. The size is its largest overhang:
            // in a parent 200 wide, a child at x 150 and 60 wide ends on column 209, 10 px out.
            if (!parent->rect().contains(c->geometry())) {
                const QRect g = c->geometry();
                const int over = std::max({-g.left(), -g.top(), g.right() - parent->width() + 1,
                                           g.bottom() - parent->height() + 1});
                add(c,
                    "sticks out of " +
                        (parent == window ? QString("the window") : control_path(window, parent)) +
                        " by " + QString::number(over) + " px",
                    over);
            }
            // The child's own text is checked first, then its tabs, and then it is walked into
            // unless closed.
            check_text(c);
            // A tab control whose own bar is hidden (its tabs shown by other buttons) shows no tab.
            if (auto* tw = qobject_cast<QTabWidget*>(c); tw && !tw->tabBar()->isHidden()) {
                check_tabs(tw->tabBar());
                // A tab bar not inside its tab control is reported with no size.
                if (!tw->rect().contains(tw->tabBar()->geometry()))
                    add(tw->tabBar(), "sticks out of " + tw->objectName());
            }
            if (auto* bar = qobject_cast<QTabBar*>(c)) check_tabs(bar);
            const QRect ink = text_rect(c);
            // Text areas are kept in the parent's coordinates, to compare siblings below.
            if (!ink.isEmpty()) inks.emplace_back(c, ink.translated(c->pos()));
            if (!closed(c)) walk(c);
        }
        // Two texts side by side need a gap between them, or they read as one.
        const auto spaced = [](QWidget* w, QRect r) {
            // Labels, check boxes and radio buttons are widened by a pixel on each side, so their
            // texts need blank columns between them. Two such texts need two, and one beside a
            // button needs one. Buttons count their whole rectangle, so two buttons only touching
            // pass.
            const bool plain_text = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                                    qobject_cast<QRadioButton*>(w);
            return plain_text ? r.adjusted(-1, 0, 1, 0) : r;
        };
        // Each pair of siblings once, reported on the earlier one.
        for (std::size_t i = 0; i < inks.size(); ++i)
            for (std::size_t j = i + 1; j < inks.size(); ++j)
                if (spaced(inks[i].first, inks[i].second)
                        .intersects(spaced(inks[j].first, inks[j].second))) {
                    // The size is the smaller side of the real overlap, or 0 when only the widened
                    // edges meet.
                    const QRect both = inks[i].second & inks[j].second;
                    add(inks[i].first, "text runs into " + control_path(window, inks[j].first),
                        std::min(both.width(), both.height()));
                }
    }
};

}  // namespace

QString control_path(const QWidget* window, const QWidget* w) {
    QStringList parts;
    // Names from the widget up to, but not including, `window`, outermost first and joined by '/'.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty()) {
            // An unnamed widget goes by its class, with a button's text or a label's first 20
            // characters: "QPushButton[OK]".
            name = QString::fromLatin1(p->metaObject()->className());
            if (auto* b = qobject_cast<const QAbstractButton*>(p); b && !b->text().isEmpty())
                name += "[" + b->text() + "]";
            else if (auto* l = qobject_cast<const QLabel*>(p); l && !l->text().isEmpty())
                name += "[" + l->text().left(20) + "]";
        }
        // Qt's own plumbing between a tab control and its pages says nothing to a reader.
        if (name == QLatin1String("qt_tabwidget_stackedwidget")) continue;
        parts.prepend(name);
    }
    return parts.join('/');
}

std::vector<Misfit> misfits(QWidget* window, const MustShowRows& must_show_rows) {
    // The caption is checked before the walk, so a caption fault comes first in the list, followed
    // by faults in walk order.
    Walk w{window, must_show_rows, {}};
    w.check_caption();
    w.walk(window);
    return std::move(w.found);
}

}  // namespace tavro::testing
