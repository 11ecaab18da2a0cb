#pragma once
// The tuner window's model (ADVtunner without widgets): the Unlock and Start buttons, the sweep
// status, the measured data and their analysis, and the .bode Save and Load. The window places
// widgets, forwards clicks and dialog results, and redraws on the signals.
//
// Wiring, by the program: LinkScheduler::set_sweep(&activity()); the host's port_closed_ui()
// calls port_closed() and LinkScheduler::link_lost calls link_lost(). `port_is_open` must be set
// (to CommSettings::is_open()); `capture_running` defaults to the oscilloscope activity's capture
// phase.
//
// User-interface thread only; the sweep's end arrives inside a scheduler tick.
#include <QObject>
#include <QString>
#include <functional>

#include "tuner/first_analyse.h"
#include "tuner/sweep_activity.h"
#include "tuner/sweep_data.h"
#include "tuner/sweep_start.h"

namespace tavro {

class DriveLink;
struct LinkState;

// The sweep status.
enum class SweepStatus { not_started, acquiring, finished };

class TunerModel : public QObject {
    Q_OBJECT
  public:
    TunerModel(DriveLink& link, LinkState& state);

    std::function<bool()> port_is_open;
    std::function<bool()> capture_running;

    SweepActivity& activity() { return activity_; }

    // The Unlock box was ticked or unticked by the user. Ticking asks for confirmation; only OK
    // enables Start.
    void unlock_toggled(bool ticked);
    // Start: refuses with a message (nothing changed) or arms the sweep, unticks Unlock and
    // disables Start until the next confirmed Unlock.
    void start_sweep(const SweepTexts& texts);
    // Save and Load with the path the file dialog gave; an empty path (cancelled) does nothing.
    // Both are refused while a sweep runs. Return whether the file was written or loaded.
    bool save_bode(const QString& path);
    bool load_bode(const QString& path);
    // The port was closed, or the link was declared lost (the port may stay open then): a running
    // sweep ends without analysis and does not resume; Start needs a new Unlock.
    void port_closed();
    void link_lost() { port_closed(); }

    bool unlocked() const { return unlocked_; }
    bool start_enabled() const { return start_enabled_; }
    bool load_save_enabled() const { return !activity_.running(); }
    SweepStatus status() const { return status_; }
    // The sweep status in the current language.
    QString status_text() const;
    // The load factor in decimal; empty until the first analysis.
    QString load_factor_text() const;
    // The settings of the data held, as Load shows them in the four setting boxes.
    SweepTexts settings_texts() const;

    const SweepData& data() const { return data_; }
    const TunerCurves& curves() const { return curves_; }
    // The loop simulation fills its curves and flags here.
    TunerCurves& curves() { return curves_; }

  signals:
    // Buttons, boxes or status changed.
    void changed();
    // New measured curves (after a sweep or a load): redraw the plot.
    void analysed();
    // A load replaced the settings: show settings_texts() in the boxes.
    void settings_loaded();

  private:
    void sweep_finished(const SweepData& data);
    void sweep_refused(std::int32_t key);

    LinkState& st_;
    SweepActivity activity_;
    SweepData data_;
    TunerCurves curves_;
    bool analysed_ = false;
    bool unlocked_ = false;
    bool start_enabled_ = false;
    SweepStatus status_ = SweepStatus::not_started;
};

}  // namespace tavro
