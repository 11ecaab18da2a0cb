#pragma once
// The periodic timer of the link scheduler: one tick per period on a steady grid (see TickGrid),
// missed periods dropped, ticks delivered on the thread that owns the timer through its event
// loop. On Linux it waits on a timerfd armed for the absolute due time, precise to well under a
// millisecond; elsewhere, or when no timerfd can be had, a precise QTimer waits instead and the
// grid still keeps the phase.
//
// Threading: create, use and destroy on one thread with an event loop (the user-interface thread).
#include <QObject>
#include <memory>

namespace tavro {

class TickTimer : public QObject {
    Q_OBJECT
  public:
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool is_active() const = 0;
    // Takes effect at once; a running timer restarts its grid from now.
    virtual void set_interval(int ms) = 0;
    virtual int interval() const = 0;

  signals:
    void timeout();
};

enum class TickBackend { best, qtimer };

// The timerfd backend when the platform offers it (TickBackend::best), else the QTimer one.
std::unique_ptr<TickTimer> make_tick_timer(TickBackend backend = TickBackend::best);

}  // namespace tavro
