/*
 * Builds and wires the program's subsystems around the drive link and answers the link's host
 * questions by forwarding each one to a registered interface. Members are built in declaration
 * order, so later modules can take earlier ones. The constructor then hands the scheduler its
 * page, bulk, scope and sweep activities and registers the port-close listeners. Each forwarded
 * question has a fallback, false or nothing, while its interface is unset. shut_down runs on
 * destruction.
 */
#include "shell/program.h"

#include "dictionary/dictionary.h"
#include "platform/text_helpers.h"
#include "platform/language.h"
#include "platform/program_folder.h"
#include "shell/workspace_table.h"

namespace tavro {
namespace {
// Looks up an object by key and passes both names through trim_tail and then trimmed, returning
// them Chinese first.
ObjectNames dictionary_names(std::int32_t key) {
    const OdEntry e = od_dictionary().get_od_entry(key);
    return {trim_tail(e.cn_name).trimmed(), trim_tail(e.en_name).trimmed()};
}
}  // namespace

// exchange is declared before firmware and init_save before imexport, so each is built before the
// member that takes it. The lambdas capture the Program by reference and read the port state at
// call time.
ServiceModule::ServiceModule(Program& p)
    : exchange(p.link, p.state, p.scheduler),
      firmware(
          exchange, p.state, p.live, [&p] { return !p.comm.is_open(); },
          [&p] { return p.capture_running(); }),
      init_save(p.link, p.state, p.scheduler, [&p] { return !p.comm.is_open(); }),
      imexport(p.bulk, init_save, dictionary_names) {}

TunerModule::TunerModule(DriveLink& link, LinkState& state)
    : model(link, state), freqresp(program_folder(), [] { return int{cur_lang}; }) {}

// setup takes pages.writer and service takes bulk, and both are declared after these members, so
// they are ready when used.
Program::Program(std::unique_ptr<SerialPort> port)
    : ProgramLink(std::move(port)),
      pages(link, state, [this] { return comm.is_open(); }),
      bulk(link, state),
      setup(pages.writer),
      service(*this),
      scope(link, state, od_dictionary()),
      tuner(link, state) {
    scheduler.set_page(&pages.polling);
    // The one bulk activity: it ends its run on link loss, port failure and close.
    bulk.attach(scheduler, comm);
    bulk.set_host(this);
    // port_closed_ui calls listeners in registration order: service first, then tuner.
    add_port_close_listener(&service);
    scheduler.background().set_scope(scope.model.activity());
    scope.model.acquisition.port_closed = [this] { return !comm.is_open(); };
    set_capture_module(&scope);
    scheduler.set_sweep(&tuner.model.activity());
    tuner.model.port_is_open = [this] { return comm.is_open(); };
    // A capture counts while the oscilloscope activity is in its capture phase, also before the
    // oscilloscope window registers its module.
    tuner.model.capture_running = [this] { return capture_running() || state.scope_phase != ScopePhase::idle; };
    add_port_close_listener(&tuner);
    QObject::connect(&scheduler, &LinkScheduler::link_lost, &tuner.model, &TunerModel::link_lost);
    // A port that fails ends the sweep as a link loss does: nothing more can pass.
    QObject::connect(&scheduler, &LinkScheduler::device_error, &tuner.model,
                     &TunerModel::link_lost);
    comm.set_host(this);
    scheduler.set_host(this);
}

Program::~Program() {
    shut_down();
}

void Program::shut_down() {
    quitting_ = true;
    // The timer stops before the port closes, so no scheduler tick starts sending afterwards.
    scheduler.set_timer_enabled(false);
    if (serial_port && serial_port->is_open()) serial_port->close();
}

void Program::Communication() {
    comm.Communication();
}

bool Program::form1_visible() const {
    // False while no window services are set or Form1 has no row.
    const WindowRow* row = workspace_row(QStringLiteral("Form1"));
    return windows_ && row && windows_->window_shown(*row);
}

void Program::show_form1(bool show) {
    if (const WindowRow* row = workspace_row(QStringLiteral("Form1")); windows_ && row)
        windows_->bring_to_front(*row, show);
}

void Program::show_window(const WindowRow& row) {
    if (windows_) windows_->bring_to_front(row, true);
}

bool Program::capture_running() const {
    return capture_ && capture_->capture_running();
}

void Program::stop_capture_ui() {
    if (capture_) capture_->stop_capture_ui();
}

bool Program::scope_visible() const {
    const WindowRow* row = workspace_row(QStringLiteral("Scope"));
    return windows_ && row && windows_->window_shown(*row);
}

void Program::mark_all_must_fresh() {
    if (windows_) windows_->mark_all_must_fresh();
    // The grid forms are marked even when no window services are set.
    pages.grid_forms.mark_all_must_fresh();
}

void Program::port_closed_ui() {
    for (PortCloseListener* l : port_close_) l->port_closed_ui();
}

}  // namespace tavro
