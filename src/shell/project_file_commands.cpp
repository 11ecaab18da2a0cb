// File/New, File/Open and File/Save: the workspace kept in a page-layout project file.
#include "dictionary/dictionary.h"
#include "pages/page_layout_file.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "platform/program_file.h"
#include "platform/save_file.h"
#include "shell/mdi_form1.h"

namespace tavro {
namespace {

QString cannot_read_text(const QString& path) {
    return lang_text(QString::fromUtf8("文件无法读取: "),
                     QStringLiteral("The file cannot be read: ")) +
           path;
}
QString cannot_write_text(const QString& path, const SaveResult& saved) {
    return lang_text(QString::fromUtf8("文件无法保存: "),
                     QStringLiteral("The file cannot be saved: ")) +
           file_not_saved(path, saved);
}

// The windows whose rows the file keeps: the single-grid pages. The browser and the position
// table are named only; the transfer lists, the ModBus list and the wizard's pin grid are no
// pages and are named only too.
PageGrid* kept_grid(Program& program, const QString& name) {
    ParamPage* page = program.pages.pages.page(name);
    return page && !page->tabbed() ? &page->grid(0) : nullptr;
}

// File/Open's lookup of a section's window stops before the ModBus list, so its section is
// never opened.
constexpr const char* window_file_open_never_reaches = "modbus";

}  // namespace

std::vector<LayoutWindow> MDIForm1::layout_windows() const {
    // A window not made yet has never been shown.
    std::vector<LayoutWindow> out;
    for (const WindowRow& row : workspace_table()) {
        const QString name = QString::fromUtf8(row.name);
        const FormRef* f = all_forms.made(row);
        out.push_back({name, f && f->frame()->isVisible(), kept_grid(*program_, name),
                       name == QLatin1String(window_file_open_never_reaches)});
    }
    return out;
}

void MDIForm1::new_project() {
    all_forms.for_each_made([](const FormRef& f) { f.frame()->hide(); });
}

void MDIForm1::open_project() {
    const QString path = choose_project_file(false);
    if (path.isEmpty()) return;
    const ProgramFile file = read_program_file(path, max_text_file_bytes);
    if (!file.ok()) {
        msg_box(cannot_read_text(path), notice_title());
        return;
    }
    const std::vector<LayoutWindow> windows = layout_windows();
    const LayoutPlan plan = plan_page_layout(file.data, windows, od_dictionary());
    if (plan.bad_line != 0) {
        msg_box(page_layout_refused_text(path, plan), notice_title());
        return;
    }
    for (const LayoutStep& step : plan.steps) {
        const FormRef& f = all_forms[step.window];
        if (step.rebuild)
            rebuild_page_grid(*windows[static_cast<std::size_t>(step.window)].grid, step.keys,
                              od_dictionary(), cur_lang);
        // Shown as its menu would first show it, where it stands.
        if (f.made()) show_window(f, Placement::keep);
    }
}

void MDIForm1::save_project() {
    const QString path = choose_project_file(true);
    if (path.isEmpty()) return;
    const SaveResult saved = save_file(path, write_page_layout(layout_windows()));
    if (!saved) msg_box(cannot_write_text(path, saved), notice_title());
}

}  // namespace tavro
