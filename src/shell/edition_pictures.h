#pragma once
// The background pictures of the two editions and the windows' icons, drawn rather than loaded.
// The background fills the MDI area's client: height fitted, centred, cut at both sides.
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tavro {

// partner: the partner edition's picture (aspect 180.45 : 114.72), else the standard one
// (1920 : 1386); drawn for a client area of `client` size.
QPixmap background_picture(bool partner, QSize client);
QIcon program_icon();
// The icon every window of the edition shows: the program's icon, or in the partner edition none.
// "None" is a picture with nothing in it: a window frame without any icon draws the toolkit's logo.
QIcon edition_icon(bool partner);

}  // namespace tavro
