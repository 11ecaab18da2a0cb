#include "info/ui/motorcodes_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "info/info_texts.h"
#include "platform/frame_size.h"

namespace tavro {
namespace {

// The laid-out size: the narrowest the window is, and its height.
const int designed_width = tw(7575);
const int label_height = tw(375);
const int list_top = tw(360);
const int list_height = tw(6375);
const int designed_height = tw(6810);
const int below_list = designed_height - list_top - list_height;

}  // namespace

MotorcodesWindow::MotorcodesWindow(const QString& sys_folder, QWidget* parent)
    : InfoWindow("Motorcodes", parent) {
    setFixedSize(designed_width, designed_height);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    set_tag(Label1, QString::fromUtf8("最新的电机信息请访问 tavro.example/"
                                      "For newer motor information visit tavro.example"));
    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichTextBox1->setPlainText(read_motor_list(sys_folder));
    lay_out(size());
}

void MotorcodesWindow::change_my_language() {
    // The file's columns are lined up with blanks: every character as wide as every other.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    RichTextBox1->setFont(fixed);
    const int longest = width_for_lines();
    const int width = std::min(std::max(longest, designed_width), widest_on_screen());
    const int list = std::max(height_for_lines(longest > width), list_height);
    lay_out(QSize(width, std::min(list_top + list + below_list, tallest_on_screen())));
}

int MotorcodesWindow::height_for_lines(bool cut_across) const {
    // Each line as the list lays it out, in its face and the fallbacks it takes.
    const QTextDocument* doc = RichTextBox1->document();
    qreal lines_height = 0;
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
        lines_height += doc->documentLayout()->blockBoundingRect(b).height();
    // Beside the lines: the list's margins and frame, and the scroll bar along its foot where
    // the lines are wider than the window.
    const int across = cut_across
                           ? RichTextBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                RichTextBox1->horizontalScrollBar())
                           : 0;
    return static_cast<int>(std::ceil(lines_height + 2 * doc->documentMargin())) +
           2 * RichTextBox1->frameWidth() + across;
}

int MotorcodesWindow::tallest_on_screen() const {
    return screen()->availableGeometry().height() - (frameGeometry().height() - height());
}

int MotorcodesWindow::width_for_lines() const {
    const QFontMetricsF m(RichTextBox1->font());
    qreal longest = 0;
    for (QTextBlock b = RichTextBox1->document()->firstBlock(); b.isValid(); b = b.next())
        longest = std::max(longest, m.horizontalAdvance(b.text()));
    // Beside the lines: the list's margins and frame, room for the cursor, and the scroll bar
    // down its side, which a long list shows.
    return static_cast<int>(std::ceil(longest + 2 * RichTextBox1->document()->documentMargin())) +
           2 * RichTextBox1->frameWidth() + RichTextBox1->cursorWidth() +
           RichTextBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                              RichTextBox1->verticalScrollBar());
}

int MotorcodesWindow::widest_on_screen() const {
    // The window system's frame comes on top of the window's own width.
    return screen()->availableGeometry().width() - (frameGeometry().width() - width());
}

void MotorcodesWindow::lay_out(QSize size) {
    size_frame(this, [size](QSize) { return size; });
    const int width = size.width();
    // The line above the list begins where the list's lines do, off the window's edge.
    const int indent = RichTextBox1->frameWidth() +
                       static_cast<int>(std::ceil(RichTextBox1->document()->documentMargin()));
    Label1->setGeometry(indent, 0, width - indent, label_height);
    RichTextBox1->setGeometry(0, list_top, width, size.height() - list_top - below_list);
}

}  // namespace tavro
