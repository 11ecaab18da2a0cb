#include "shell/window_factories.h"

#include "link/ui/form1_window.h"
#include "pages/ui/param_page_window.h"
#include "setup/ui/download_window.h"
#include "setup/ui/imexport_window.h"
#include "setup/ui/init_save_window.h"
#include "shell/placeholder_window.h"
#include "shell/program.h"

namespace tavro {

WorkspaceWindow* make_page_window(Program& program, const WindowRow& row) {
    ParamPage* page = program.pages.pages.page(QString::fromUtf8(row.name));
    return page ? new ParamPageWindow(*page, program.pages.writer) : nullptr;
}

WorkspaceWindow* make_form1(Program& program, const WindowRow&) {
    return new Form1Window(program.comm);
}

WorkspaceWindow* make_download_window(Program& program, const WindowRow& row) {
    return new DownloadWindow(program.service.firmware, program.live,
                              program.pages.pages.page(QString::fromUtf8(row.name)));
}

WorkspaceWindow* make_imexport_window(Program& program, const WindowRow&) {
    return new ImexportWindow(program.service.imexport);
}

WorkspaceWindow* make_init_save_window(Program& program, const WindowRow&) {
    return new InitSaveWindow(program.service.init_save);
}

WorkspaceWindow* make_placeholder(Program& program, const WindowRow& row) {
    const QString name = QString::fromUtf8(row.name);
    return new PlaceholderWindow(name, QString(), program.pages.pages.page(name));
}

}  // namespace tavro
