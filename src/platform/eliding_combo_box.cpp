/*
 * Draws the closed box with its current text elided in the middle to fit the edit field, and keeps
 * the full text as tooltip only while elision cuts it; text, paint, resize, font and style changes
 * each recheck that, since each can change what fits.
 */
#include "platform/eliding_combo_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStylePainter>
#include <algorithm>

namespace tavro {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this] { update_tip(); });
}

QString ElidingComboBox::shown_text() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;  // the style draws the item a pixel in on each side
    // An icon takes its width plus 4 px: a 100 px field with a 16 px icon leaves 98 - 20 = 78 px.
    if (!opt.currentIcon.isNull()) room -= iconSize().width() + 4;
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, std::max(0, room));
}

void ElidingComboBox::showPopup() {
    QAbstractItemView* list = view();
    const QScrollBar* bar = list->verticalScrollBar();
    const int bar_width =
        count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar)
                                    : 0;
    // The scrollbar width counts only when there are more items than maxVisibleItems, which is
    // when a scrollbar appears.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + bar_width);
    QComboBox::showPopup();
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The frame and arrow are drawn from the option first; only the label gets the elided text.
    opt.currentText = shown_text();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    // The items may have changed without a signal (a list filled with its signals blocked).
    update_tip();
}

void ElidingComboBox::resizeEvent(QResizeEvent* e) {
    QComboBox::resizeEvent(e);
    update_tip();
}

void ElidingComboBox::changeEvent(QEvent* e) {
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) update_tip();
}

void ElidingComboBox::update_tip() {
    // Only a name the box cuts needs telling again.
    const QString tip = shown_text() == currentText() ? QString() : currentText();
    // Comparing first avoids setting an unchanged tooltip again on every paint.
    if (toolTip() != tip) setToolTip(tip);
}

}  // namespace tavro
