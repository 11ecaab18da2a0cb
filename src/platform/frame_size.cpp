#include "platform/frame_size.h"

#include <QEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

namespace tavro {
namespace {

bool in_normal_state(Qt::WindowStates state) {
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// What the step keeps on a frame between its sizes: the size it gave the frame last, the size the
// user gave it since, and the size owed while the frame was maximised or minimised.
class FrameSizer : public QObject {
    Q_OBJECT
  public:
    FrameSizer(QWidget* window, QWidget* frame) : QObject(frame), window_(window), frame_(frame) {
        // A workspace frame says its state changed before it is done changing: restored from
        // minimised while another window was active, it says so once more while still at its
        // minimised geometry, which would pass for a size the user gave it. It is sized once the
        // change is over, in its normal geometry.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            connect(
                sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) {
                    if (in_normal_state(now)) pay();
                },
                Qt::QueuedConnection);
        else
            frame->installEventFilter(this);
    }

    // A maximised frame has no edges and a minimised one hides the window: the margins the
    // window is sized within are those of the normal state, kept while the frame is in it.
    void keep_normal_margins() {
        if (in_normal_state(frame_->windowState())) normal_margins_ = frame_->contentsMargins();
    }
    QMargins normal_margins() {
        keep_normal_margins();
        return normal_margins_ ? *normal_margins_ : frame_->contentsMargins();
    }

    void size(WantedFrameSize wanted) {
        keep_normal_margins();
        if (!in_normal_state(frame_->windowState())) {
            owed_ = std::move(wanted);
            return;
        }
        owed_ = nullptr;
        // A size other than the one given last, and other than the least the frame can take
        // since, came from the user.
        const QSize now = frame_->size();
        if (fitted_.isValid() && now != fitted_ && now != fitted_.expandedTo(frame_->minimumSize()))
            users_ = now;
        const QSize size = wanted(users_).expandedTo(users_.isValid() ? users_ : QSize(0, 0));
        // A window of its own of a fixed size keeps a fixed size.
        if (frame_ == window_ && frame_->minimumSize() == frame_->maximumSize())
            frame_->setFixedSize(size);
        else
            frame_->resize(size);
        // A hidden frame lays out what it holds only when shown: the window takes its share now.
        if (frame_ != window_) window_->resize(size.shrunkBy(normal_margins()));
        fitted_ = frame_->size();
    }

    void take_size_as_given() {
        keep_normal_margins();
        if (in_normal_state(frame_->windowState())) fitted_ = frame_->size();
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A top-level window's state changes before the window system gives its normal geometry
        // back: the size follows that.
        if (e->type() == QEvent::WindowStateChange && in_normal_state(frame_->windowState()))
            QTimer::singleShot(0, this, &FrameSizer::pay);
        return false;
    }

  private:
    void pay() {
        // A window gone from its frame owes it nothing.
        if (!window_) owed_ = nullptr;
        if (owed_ && in_normal_state(frame_->windowState())) size(std::exchange(owed_, nullptr));
    }
    QPointer<QWidget> window_;
    QWidget* frame_;
    QSize fitted_;
    QSize users_;
    WantedFrameSize owed_;
    std::optional<QMargins> normal_margins_;  // seen last in the normal state
};

FrameSizer& sizer_of(QWidget* window, QWidget* frame) {
    auto* kept = frame->findChild<FrameSizer*>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new FrameSizer(window, frame);
}

}  // namespace

QWidget* frame_of(const QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return sub && sub->widget() == window ? static_cast<QWidget*>(sub)
                                          : const_cast<QWidget*>(window);
}

QWidget* workspace_of(const QWidget* window) {
    QWidget* frame = frame_of(window);
    return frame != window ? frame->parentWidget() : nullptr;
}

QMargins normal_frame_margins(QWidget* window) {
    QWidget* frame = frame_of(window);
    return frame == window ? QMargins() : sizer_of(window, frame).normal_margins();
}

QSize frame_size_around(QWidget* window, QSize window_size) {
    return window_size.grownBy(normal_frame_margins(window));
}

void size_frame(QWidget* window, WantedFrameSize wanted) {
    QWidget* frame = frame_of(window);
    sizer_of(window, frame).size(std::move(wanted));
}

void take_frame_size_as_given(QWidget* window) {
    QWidget* frame = frame_of(window);
    sizer_of(window, frame).take_size_as_given();
}

void frame_follows_window(QWidget* window) {
    size_frame(window, [window](QSize) {
        QWidget* frame = frame_of(window);
        if (frame == window) return window->size();
        // The frame's least size has its title bar's needs as well as the window's.
        if (frame->layout()) frame->layout()->activate();
        return frame->minimumSizeHint().expandedTo(frame_size_around(window, window->size()));
    });
}

}  // namespace tavro

#include "frame_size.moc"
