#pragma once
// A control's own back colour, through its palette. A style sheet would do the same in one line,
// but a styled control leaves the font inheritance: it keeps the desktop's font when its window
// takes the language's.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tavro {

inline void set_back_color(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace tavro
