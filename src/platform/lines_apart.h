#pragma once
// A label of several lines (word-wrapped, or broken at "\n") that keeps its lines apart. Qt draws
// a plain text's lines at the font's line spacing, and the faces this program asks for have a
// tight one: Tahoma's metrics (a negative leading) let descenders reach into the next line, and a
// Song face's one-em line lets Chinese lines touch. Such a label shows its text as rich text whose
// lines stand the text's own glyph height and a free row apart. The distance follows the label's
// font at the time of the call, so a window calls it in its language step, after the font is set.
// User-interface thread only.
#include <QString>

class QLabel;

namespace tavro {

// Shows `text` in `label`, its lines apart when it has more than one; a one-line text of a label
// that does not wrap goes in as it is. Blanks beside a "\n" go: no line starts (or ends) with the
// blank its text was broken at.
void show_lines_apart(QLabel* label, const QString& text);

}  // namespace tavro
