/*
 * Shows the pages of a QTabWidget whose own tab bar is hidden, chosen by a grid of checkable tool
 * buttons above it, per_row_ to a row. An exclusive QButtonGroup keyed by tab index drives
 * setCurrentIndex, and currentChanged checks the matching button back, so a page chosen in code or
 * by a click keeps its button checked.
 */
#include "platform/tab_rows.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

TabRows::TabRows(int tabs_per_row, QWidget* parent)
    : QWidget(parent), per_row_(std::max(1, tabs_per_row)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rows_ = new QGridLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addLayout(rows_);
    tabs_ = new QTabWidget(this);
    tabs_->tabBar()->hide();
    column->addWidget(tabs_, 1);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, tabs_, &QTabWidget::setCurrentIndex);
    connect(tabs_, &QTabWidget::currentChanged, this, &TabRows::show_current);
}

int TabRows::addTab(QWidget* page, const QString& caption) {
    const int i = tabs_->addTab(page, caption);
    auto* b = new QToolButton(this);
    // Object names count from 1: the third tab's button is "tab3".
    b->setObjectName(QStringLiteral("tab%1").arg(i + 1));
    b->setText(caption);
    b->setCheckable(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group_->addButton(b, i);
    // Index 5 with three to a row lands in row 1, column 2.
    rows_->addWidget(b, i / per_row_, i % per_row_);
    buttons_.push_back(b);
    // currentChanged fired inside tabs_->addTab before this button was in buttons_, so the first
    // page's button is checked here.
    show_current(tabs_->currentIndex());
    size_rows();
    return i;
}

void TabRows::setTabText(int index, const QString& caption) {
    tabs_->setTabText(index, caption);
    // An index with no button changes nothing here beyond what QTabWidget does with it.
    if (QToolButton* b = tab_button(index)) b->setText(caption);
}

QToolButton* TabRows::tab_button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

void TabRows::show_current(int index) {
    // Index -1, no page current, checks nothing.
    if (QToolButton* b = tab_button(index)) b->setChecked(true);
}

void TabRows::changeEvent(QEvent* e) {
    // A new font changes the caption height, so the fixed heights are set again.
    if (e->type() == QEvent::FontChange) size_rows();
    QWidget::changeEvent(e);
}

void TabRows::size_rows() {
    // A row as tall as its caption in the font in force, and no taller: the pages need the rest.
    for (QToolButton* b : buttons_) b->setFixedHeight(b->fontMetrics().height() + 4);
}

}  // namespace tavro
