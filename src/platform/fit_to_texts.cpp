#include "platform/fit_to_texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>
#include <algorithm>

#include "platform/frame_size.h"

namespace tavro {
namespace {

// Edges and icon, and each button, as wide as a window manager draws them: more than the
// workspace's own title bars take, which leave a close-only frame its width less 54 px.
constexpr int title_edges_px = 32;
constexpr int title_button_px = 28;

int title_buttons(const QWidget* frame) {
    const Qt::WindowFlags flags = frame->windowFlags();
    int n = 0;
    for (const Qt::WindowType button :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        if (flags.testFlag(button)) ++n;
    // A window that asks for none gets the window manager's three.
    return n == 0 && !flags.testFlag(Qt::CustomizeWindowHint) ? 3 : n;
}

}  // namespace

int frame_width_for_caption(const QWidget* frame, const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + title_edges_px +
           title_buttons(frame) * title_button_px;
}

void fit_to_texts(QWidget* window, QSize designed) {
    if (!window->layout()) return;
    size_frame(window, [window, designed](QSize users) {
        QLayout* layout = window->layout();
        layout->invalidate();
        layout->activate();
        QWidget* frame = frame_of(window);
        const QSize around = frame_size_around(window, QSize(0, 0));
        // Wider where the user made it so, never narrower than the texts need.
        const int width =
            std::max({designed.width(), window->minimumSizeHint().width(),
                      frame_width_for_caption(frame, window->windowTitle()) - around.width(),
                      users.width() - around.width()});
        const int height = std::max(designed.height(), layout->hasHeightForWidth()
                                                           ? layout->totalHeightForWidth(width)
                                                           : window->minimumSizeHint().height());
        return QSize(width, height) + around;
    });
}

}  // namespace tavro
