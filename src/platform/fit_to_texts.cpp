#include "platform/fit_to_texts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <optional>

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

bool in_normal_state(Qt::WindowStates state) {
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// What the fit keeps on a frame between its fits. A frame whose size is not the one the fit gave
// it last was sized by the user: that size stays the least the frame takes. A fit asked of a
// maximised or minimised frame is owed until the frame is back in its normal state.
class FrameFit : public QObject {
    Q_OBJECT
  public:
    FrameFit(QWidget* window, QWidget* frame) : QObject(frame), window_(window) {
        // A workspace frame has its normal geometry back when it says its state changed.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates, Qt::WindowStates now) {
                        if (in_normal_state(now)) pay();
                    });
        else
            frame->installEventFilter(this);
    }
    QSize fitted;
    QSize users;
    std::optional<QSize> owed;  // the designed size of the fit put off

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A top-level window's state changes before the window system gives its normal geometry
        // back: the fit follows that.
        if (e->type() == QEvent::WindowStateChange && in_normal_state(window_->windowState()))
            QTimer::singleShot(0, this, &FrameFit::pay);
        return false;
    }

  private:
    void pay() {
        if (owed) fit_to_texts(window_, *owed);
    }
    QWidget* window_;
};

FrameFit& frame_fit(QWidget* window, QWidget* frame) {
    auto* kept = frame->findChild<FrameFit*>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new FrameFit(window, frame);
}

}  // namespace

int frame_width_for_caption(const QWidget* frame, const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + title_edges_px +
           title_buttons(frame) * title_button_px;
}

void fit_to_texts(QWidget* window, QSize designed) {
    QLayout* layout = window->layout();
    if (!layout) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    FrameFit& kept = frame_fit(window, frame);
    if (!in_normal_state(frame->windowState())) {
        // The frame stays as the user put it; the window takes its fit when it is restored.
        kept.owed = designed;
        return;
    }
    kept.owed.reset();
    if (kept.fitted.isValid() && frame->size() != kept.fitted) kept.users = frame->size();
    layout->invalidate();
    layout->activate();
    const QMargins m = sub ? sub->contentsMargins() : QMargins();
    const QSize around(m.left() + m.right(), m.top() + m.bottom());
    // Wider or taller where the user made it so, never narrower than the texts need.
    const int width =
        std::max({designed.width(), window->minimumSizeHint().width(),
                  frame_width_for_caption(frame, window->windowTitle()) - around.width(),
                  kept.users.width() - around.width()});
    const int height = std::max({designed.height(),
                                 layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                             : window->minimumSizeHint().height(),
                                 kept.users.height() - around.height()});
    frame->resize(QSize(width, height) + around);
    if (sub) window->resize(width, height);
    kept.fitted = frame->size();
}

}  // namespace tavro

#include "fit_to_texts.moc"
