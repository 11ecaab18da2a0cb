// The grid popup menu xpop: shown for a pressed page grid or position table, and its five items.
#include <QAction>
#include <QMenu>

#include "pages/grid_popup.h"
#include "pages/popup_page.h"
#include "pages/ui/param_page_window.h"
#include "shell/mdi_form1.h"

namespace tavro {

// Keeps the request, so that later item handlers act on the pressed row. Item visibility and
// enabled state come from popup_items, given whether a copied row is held.
void MDIForm1::show_grid_popup(const PopupRequest& request) {
    popup_request_ = request;
    const PopupItems p = popup_items(request, row_copy_.has_copy());
    const auto set = [this](const char* name, bool shown, bool enabled) {
        QAction* a = menu(name);
        a->setVisible(shown);
        a->setEnabled(enabled);
    };
    set("adding", p.page_items, p.add);
    set("deling", p.page_items, p.del);
    set("helping", p.page_items, p.help);
    set("copyline", p.copy_items, true);
    set("pasteline", p.copy_items, p.paste);
    // Nothing waits here: the choice arrives later through the menu actions.
    xpop()->popup(request.global_pos);
}

void MDIForm1::add_row() {
    // Each handler rechecks the enabled state that show_grid_popup set, and does nothing when it
    // is disabled.
    if (!menu("adding")->isEnabled()) return;
    if (ObjectPicker* picker = program_->object_picker())
        picker->show_picker(show_reason::insert_row);
}

void MDIForm1::delete_row() {
    // Returns when popup_page.form is outside the window list.
    if (!menu("deling")->isEnabled() || popup_page.form >= all_forms.size()) return;
    const FormRef& f = all_forms[popup_page.form];
    ParamPage* page = program_->pages.pages.page(f.name);
    // Only grid 0 of an untabbed page loses the row; a failed delete stops here.
    if (!page || page->tabbed() || !delete_page_row(page->grid(0), popup_page.row)) return;
    // If the page window is found, it refits its height to the shorter grid.
    if (ParamPageWindow* w = page_window(f.name)) w->fit_page_height();
}

void MDIForm1::show_row_help() {
    if (!menu("helping")->isEnabled()) return;
    // Help for a motor-list index opens the "moremotors" menu entry instead of the object picker.
    if (help_is_motor_list(popup_request_.index_text)) {
        menu_click("moremotors");
        return;
    }
    if (ObjectPicker* picker = program_->object_picker())
        picker->browse_and_search(popup_request_.index_text);
}

void MDIForm1::copy_row() {
    // Copying checks nothing but the grid segments, and replaces any earlier copy.
    if (popup_request_.segments)
        row_copy_.copy(popup_request_.segments->row_cells(popup_request_.row));
}

void MDIForm1::paste_row() {
    if (!menu("pasteline")->isEnabled() || !popup_request_.segments || !row_copy_.has_copy())
        return;
    popup_request_.segments->set_row_cells(popup_request_.row, row_copy_.cells());
}

}  // namespace tavro
