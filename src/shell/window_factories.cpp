/*
 * Builds each kind of workspace window from the Program's modules, one factory per kind of table
 * row, each returning a new window. Most factories only hand the right module parts to the
 * window's constructor. The page, dictionary and scope factories also wire signals back to the
 * Program. A right press on a grid becomes a PopupRequest in ask_grid_popup and goes to the
 * Program's grid popup host. The dictionary browser registers itself as the Program's object
 * picker, which the scope window's picker buttons then reach through the Program.
 */
#include "shell/window_factories.h"

#include "dictionary/dictionary.h"
#include "info/ui/about_window.h"
#include "info/ui/easy1_window.h"
#include "info/ui/modbus_window.h"
#include "info/ui/motorcodes_window.h"
#include "link/ui/form1_window.h"
#include "pages/page_row.h"
#include "pages/ui/object_dictionary_window.h"
#include "pages/ui/param_page_window.h"
#include "setup/ui/homing2_window.h"
#include "setup/ui/rs485_window.h"
#include "setup/ui/pos_flow_window.h"
#include "setup/ui/download_window.h"
#include "setup/ui/imexport_window.h"
#include "setup/ui/init_save_window.h"
#include "scope/ui/scope_window.h"
#include "platform/program_folder.h"
#include "shell/program.h"

namespace tavro {
namespace {

// The grid popup for a right press on row `r` of a page grid.
void ask_grid_popup(Program& program, PageGrid& grid, PopupSource source, int r, QPoint pos) {
    PopupRequest req;
    req.source = source;
    req.row = r;
    // One row of the grid is not counted as data: a grid of 11 rows reports 10 data rows.
    req.data_rows = grid.Rows() - 1;
    req.index_text = trim_right(grid.TextMatrix(r, col_index));
    req.global_pos = pos;
    // Without a popup host the press is dropped and no menu appears.
    if (GridPopupHost* host = program.grid_popup()) host->show_grid_popup(req);
}

}  // namespace

WorkspaceWindow* make_page_window(Program& program, const WindowRow& row) {
    // The page model is found by the row's window name, and a name with no page model gives no
    // window, so the caller gets null.
    ParamPage* page = program.pages.pages.page(QString::fromUtf8(row.name));
    if (!page) return nullptr;
    auto* w = new ParamPageWindow(*page, program.pages.writer);
    // A right press on a page row asks for the grid popup menu.
    QObject::connect(w, &ParamPageWindow::popup_requested, w,
                     [&program, page](int, int r, QPoint pos, bool) {
                         // Only the pressed row and the position are used, and the press always
                         // refers to the page's first grid, grid(0); the lambda holds the page
                         // pointer and a reference to the Program.
                         ask_grid_popup(program, page->grid(0), PopupSource::page_grid, r, pos);
                     });
    return w;
}

WorkspaceWindow* make_object_dictionary(Program& program, const WindowRow& row) {
    const PageSet& pages = program.pages.pages;
    auto* w = new ObjectDictionaryWindow(
        od_dictionary(), program.link, program.pages.writer,
        [&pages](std::uint8_t meindex) -> ParamPage* {
            // Looks for a page model by meindex and returns the first page whose meindex matches,
            // or null when none does.
            for (const auto& p : pages.pages())
                if (p->meindex == meindex) return p.get();
            return nullptr;
        },
        // As a picker it comes into view as from its menu: first size, inside the workspace.
        [&program, &row] { program.show_window(row); });
    // Registered at once, so the scope window's picker buttons reach this browser from the moment
    // it exists, even while it is still hidden.
    program.set_object_picker(w);
    // A right press on the value grid: Help only, Add and Delete refused there.
    QObject::connect(w, &ObjectDictionaryWindow::popup_requested, w,
                     [&program, w](int, int r, QPoint pos, bool) {
                         // The grid is looked up at each press through the window pointer: the
                         // first grid of the browser's value page.
                         ask_grid_popup(program, w->browser().value_page.grid(0),
                                        PopupSource::value_grid, r, pos);
                     });
    // The windows go before the Program does; nobody may ask a browser that is gone.
    QObject::connect(w, &QObject::destroyed, [&program] { program.set_object_picker(nullptr); });
    return w;
}

WorkspaceWindow* make_form1(Program& program, const WindowRow&) {
    return new Form1Window(program.comm);
}

WorkspaceWindow* make_rs485_window(Program& program, const WindowRow&) {
    return new Rs485Window(program.setup.writer);
}

WorkspaceWindow* make_homing2_window(Program& program, const WindowRow&) {
    return new Homing2Window(program.setup.writer);
}

WorkspaceWindow* make_pos_flow(Program& program, const WindowRow&) {
    // The model is held by the setup module, and the window gets only a reference to it; the model
    // draws on the bulk transfer, the reference values, the setup writer and the data that
    // load_posflow_cdo returns.
    program.setup.pos_flow = std::make_unique<PosFlowModel>(
        program.bulk, program.state.ref_values, program.setup.writer, load_posflow_cdo());
    return new PosFlowWindow(*program.setup.pos_flow);
}

WorkspaceWindow* make_download_window(Program& program, const WindowRow& row) {
    // The page is looked up by the row's name, as for a page window, but a missing page is passed
    // on as null instead of refusing the window.
    return new DownloadWindow(program.service.firmware, program.live,
                              program.pages.pages.page(QString::fromUtf8(row.name)));
}

WorkspaceWindow* make_imexport_window(Program& program, const WindowRow&) {
    return new ImexportWindow(program.service.imexport);
}

WorkspaceWindow* make_init_save_window(Program& program, const WindowRow&) {
    return new InitSaveWindow(program.service.init_save);
}

WorkspaceWindow* make_scope_window(Program& program, const WindowRow&) {
    // The picker buttons do nothing until the dictionary browser exists.
    return new ScopeWindow(program.scope.model, [&program](std::uint8_t reason) {
        if (ObjectPicker* p = program.object_picker()) p->show_picker(reason);
    });
}

WorkspaceWindow* make_about(Program&, const WindowRow&) {
    return new AboutWindow;
}

WorkspaceWindow* make_modbus(Program&, const WindowRow&) {
    // The rows are asked of the dictionary at each call instead of being taken now, so the window
    // sees them as they are when it asks.
    return new ModbusWindow(
        []() -> const std::vector<QStringList>& { return od_dictionary().modbus_rows(); });
}

WorkspaceWindow* make_motorcodes(Program&, const WindowRow&) {
    // The motor codes window is given the program's system folder.
    return new MotorcodesWindow(sys_folder());
}

WorkspaceWindow* make_easy1(Program&, const WindowRow&) {
    return new Easy1Window;
}

}  // namespace tavro
