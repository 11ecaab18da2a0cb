#pragma once
// The face that really draws a text: a face without the text's characters hands them to another.
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace tavro::testing {

// The face that draws `text` (of one script, no blanks: one face draws it all) set in `font`, in
// lower case (the name in the face's file and fontconfig's may differ in case).
inline QString drawn_face(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName().toLower();
}

}  // namespace tavro::testing
