#include "platform/lines_apart.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tavro {

void show_lines_apart(QLabel* label, const QString& text) {
    if (!label->wordWrap() && !text.contains(QLatin1Char('\n'))) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    // A line set apart where a blank stood starts flush: the blank it broke at belongs to no line.
    static const QRegularExpression blanks_at_break(QStringLiteral("[ \\t]*\n[ \\t]*"));
    const QString lines = QString(text).replace(blanks_at_break, QStringLiteral("\n"));
    const QFontMetricsF fm(label->font());
    QString one_line = lines;
    one_line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // From one line to the next at least the rows the glyphs ink, a row for a baseline that falls
    // between pixels and a free row; rich text adds the distance to the font's line spacing.
    const qreal glyphs = std::ceil(fm.tightBoundingRect(one_line).height());
    const int distance = static_cast<int>(std::max(0.0, glyphs + 2 - fm.lineSpacing()));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<div style=\"white-space:pre-wrap; "
                                  "-qt-line-height-type:line-distance; line-height:%1px\">%2</div>")
                       .arg(distance)
                       .arg(lines.toHtmlEscaped()));
}

}  // namespace tavro
