#pragma once
// The text functions the whole program uses on names, keys and fixed-length text fields.
#include <QByteArray>
#include <QString>

namespace tavro {

// Removes every blank, CR, LF and NUL from anywhere in the text.
QString strip_blanks(const QString& text);

// Cuts trailing blanks, NULs and LFs of a fixed-length field, but never its first byte (three
// blanks give one blank). CRs and tabs stay. Works on the GBK bytes of the text.
QString trim_tail(const QString& text);
QByteArray trim_tail_bytes(QByteArrayView bytes);

// A fixed-length field: the text cut to `width` characters or filled up with blanks.
QString pad(const QString& text, int width);

}  // namespace tavro
