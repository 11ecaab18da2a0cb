#pragma once
// What the link needs of the windows around it: the communication settings window, the
// oscilloscope's Start button, the tuner and download windows, the window list. The Program
// implements it by forwarding to the module that answers; tests use the no-op defaults or a
// recorder. Called on the user-interface thread
// from inside a tick or a click.

namespace tavro {

class LinkHost {
  public:
    virtual ~LinkHost() = default;
    // Communication of the communication settings window (Form1): the link button's and the
    // link loss's way to open or close the port.
    virtual void Communication() {}
    // Whether the communication settings window is shown; bring it to the front (showing it
    // when `show`).
    virtual bool form1_visible() const { return false; }
    virtual void show_form1(bool /*show*/) {}
    // The oscilloscope's Start/Stop caption says a capture runs; stop_capture_ui sets the caption
    // back (in the language it was shown in), clears the running byte count and Scope.scope_state.
    virtual bool capture_running() const { return false; }
    virtual void stop_capture_ui() {}
    virtual bool scope_visible() const { return false; }
    // must_fresh on every window of all_forms.
    virtual void mark_all_must_fresh() {}
    // Port close, once the port is closed and the ticks stopped: the tuner's Start disabled and
    // unlock box cleared, "Finished"; a download under way told as broken off, the download
    // window's buttons enabled again.
    virtual void port_closed_ui() {}
};

}  // namespace tavro
