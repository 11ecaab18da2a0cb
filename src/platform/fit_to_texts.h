#pragma once
// A window laid out by a layout takes the size its texts need in its present font: its designed
// size, wider where a control's text or the window's caption needs more, and as tall as its
// layout needs at that width. Its frame in the workspace (or the window itself at the top level)
// is sized with it. Windows call it at the end of their language step, so the size follows the
// language shown and is the same after any number of switches.
// The frame is sized by size_frame (platform/frame_size.h): a maximised or minimised frame keeps
// its state, and a size the user gave it stays the least it takes. User-interface thread only.
#include <QSize>

class QString;
class QWidget;

namespace tavro {

// The width a frame needs to show `caption` whole in its title bar, whatever draws it: the
// caption in the desktop's title font made bold, as most title bars draw it, beside the frame's
// edges and icon and a window manager's room for each of its buttons.
int frame_width_for_caption(const QWidget* frame, const QString& caption);

// Sizes `window` (and its frame) as above; a window without a layout keeps its size.
void fit_to_texts(QWidget* window, QSize designed);

}  // namespace tavro
