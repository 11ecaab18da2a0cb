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

// A button's face in a colour of its own, through its palette as well; an invalid colour gives
// it back the face its window's palette draws.
inline void set_button_color(QWidget* b, const QColor& color) {
    if (!color.isValid()) {
        b->setPalette(QPalette());
        return;
    }
    QPalette p = b->palette();
    p.setColor(QPalette::Button, color);
    b->setPalette(p);
}

}  // namespace tavro
