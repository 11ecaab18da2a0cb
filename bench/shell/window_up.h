#pragma once
// The moment both start-up programs are timed to: the main window shown and exposed (mapped by
// the display server, or put up by the offscreen platform), then the process ends at once, as
// tearing the windows down is not part of start-up.
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace tavro::bench {

[[noreturn]] inline void show_and_end_when_up(QWidget& w) {
    // A display that never maps the window fails the run rather than hanging it.
    QTimer::singleShot(30000, [] {
        std::fprintf(stderr, "the main window was never exposed\n");
        std::fflush(nullptr);
        std::_Exit(3);
    });
    w.show();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace tavro::bench
