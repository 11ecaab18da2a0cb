/*
 * Works out where workspace windows go. For a child window, the place comes from its row's
 * placement and is then pulled inside the workspace along each axis where the window fits. For a
 * top-level window, the place is on the screen. window_place picks the target and moved_inside
 * clamps it. moved_onto and top_level_place use the same clamp in screen coordinates, by shifting
 * into the screen's frame and back out.
 */
#include "shell/window_placement.h"

#include <algorithm>

namespace tavro {
namespace {

// The start of a span of `length` at `at`, within [0, room) where it fits.
int inside(int at, int length, int room) {
    // When the span fits, the start is clamped to [0, room - length]: at 350 with length 100 and
    // room 400 it becomes 300, and at -20 it becomes 0. A span longer than the room, say 500 in
    // 400, keeps its start, even a negative one.
    return length <= room ? std::clamp(at, 0, room - length) : at;
}

}  // namespace

QPoint moved_inside(const QRect& window, QSize workspace) {
    return {inside(window.x(), window.width(), workspace.width()),
            inside(window.y(), window.height(), workspace.height())};
}

QPoint window_place(Placement placement, const QRect& window, QSize workspace, bool first_show) {
    QRect at = window;
    switch (placement) {
        case Placement::keep:
        case Placement::restore:
            // After the first show, the current place is returned without the clamp; at the first
            // show these two placements fall through to the clamp below.
            if (!first_show) return at.topLeft();
            break;
        case Placement::origin:
            at.moveTopLeft({0, 0});
            break;
        case Placement::centred:
            // Centred halves the spare room and floors it at 0: a 300-wide window in an 800-wide
            // workspace starts at 250, and a 900-wide one at 0.
            at.moveTopLeft({std::max(0, (workspace.width() - window.width()) / 2),
                            std::max(0, (workspace.height() - window.height()) / 2)});
            break;
        case Placement::top_right:
            // The right edge sits top_right_gap_px in from the workspace's right: a workspace of
            // 800 and a window of 300 give 480. A window wider than the workspace gets a negative
            // x, which the clamp then leaves as it is.
            at.moveTopLeft({workspace.width() - window.width() - top_right_gap_px, 0});
            break;
    }
    return moved_inside(at, workspace);
}

QPoint moved_onto(const QRect& frame, const QRect& screen) {
    // Shifted so that the screen's top left is the origin, clamped, then shifted back, so screens
    // whose top left is not at 0,0 are handled too.
    return moved_inside(frame.translated(-screen.topLeft()), screen.size()) + screen.topLeft();
}

QPoint top_level_place(QSize frame, QPoint workspace_at, const QRect& screen) {
    // Only x takes the clamp. y stays at the workspace's top unless that lies above the screen's
    // top, so the window is never moved up, even where its bottom runs off the screen.
    return {moved_onto(QRect(workspace_at, frame), screen).x(),
            std::max(workspace_at.y(), screen.top())};
}

}  // namespace tavro
