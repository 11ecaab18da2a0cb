#pragma once
// The one step by which a window sizes its own frame: a fit to its texts, a page's rows, a
// language switch, lists that widen. A maximised or minimised frame keeps its state and its
// geometry; the window takes its size when the frame is back in its normal state. A size the user
// gave the frame stays the least it takes: the step only grows it where the window needs more.
// User-interface thread only.
#include <QMargins>
#include <QSize>
#include <functional>

class QWidget;

namespace tavro {

// The frame a window of the workspace is shown in: its sub-window, or the window itself at the
// top level.
QWidget* frame_of(const QWidget* window);

// The workspace a window's frame stands in; null for a window of its own.
QWidget* workspace_of(const QWidget* window);

// The frame size a window wants, worked out from what it shows when it is asked. `users` is the
// size the user gave the frame, invalid where the user gave none.
using WantedFrameSize = std::function<QSize(QSize users)>;

// Gives `window`'s frame the size `wanted` says, at once where the frame is in its normal state,
// else when it is restored (the last size asked for then wins). Never smaller than the size the
// user gave the frame.
void size_frame(QWidget* window, WantedFrameSize wanted);

// Takes the frame's present size as the one the window gave it, not the user: at its first show,
// where the frame takes the size of what it holds.
void take_frame_size_as_given(QWidget* window);

// For a window whose own size is set (a fixed size): its frame follows that size, by the step
// above.
void frame_follows_window(QWidget* window);

// The frame's edges and title bar as its normal state has them, whatever its state now: none for a
// window of its own.
QMargins normal_frame_margins(QWidget* window);

// The frame size around a window of `window_size` in the frame's normal state.
QSize frame_size_around(QWidget* window, QSize window_size);

}  // namespace tavro
