#pragma once
// The tuner's model on the link as the program wires it, against the simulated drive with its
// default engines on a real pty: the sweep activity in the scheduler, the port's close and the
// link's loss ending a sweep. A fixture calls wire_tuner() in SetUp.
#include "link/link_host.h"
#include "pty_link_test.h"
#include "sim/default_engines.h"
#include "tuner/tuner_model.h"

namespace tavro::testing {

struct TunerHost : LinkHost {
    CommSettings* form = nullptr;
    TunerModel* tuner = nullptr;
    bool visible = true;
    void Communication() override { form->Communication(); }
    bool form1_visible() const override { return visible; }
    void port_closed_ui() override { tuner->port_closed(); }
};

class TunerLinkTest : public PtyLinkTest {
  protected:
    TunerModel tuner{link, st};
    TunerHost host;

    void wire_tuner() {
        seed_drive();
        sim::add_default_engines(drive);
        host.form = &form;
        host.tuner = &tuner;
        form.set_host(&host);
        sched.set_host(&host);
        sched.set_sweep(&tuner.activity());
        tuner.port_is_open = [this] { return form.is_open(); };
        QObject::connect(&sched, &LinkScheduler::link_lost, &tuner, &TunerModel::link_lost);
        open_on_pty(drive, form);
    }
};

}  // namespace tavro::testing
