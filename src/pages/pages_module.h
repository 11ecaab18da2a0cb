#pragma once
// The parameter pages as the program builds them: their models, the poll slots, the polling
// activity over the slots and the writer their windows use. The program holds one, and so do the
// tests that run pages over a link. User-interface thread only.
#include <functional>
#include <utility>

#include "pages/grid_forms.h"
#include "pages/page_editing.h"
#include "pages/page_polling.h"
#include "pages/page_set.h"

namespace tavro {

struct PagesModule {
    // `port_is_open`: whether the port is open; the writer sends nothing while it is not.
    PagesModule(DriveLink& link, LinkState& state, std::function<bool()> port_is_open)
        : polling(link, state, grid_forms), writer(link, std::move(port_is_open)) {}
    PageSet pages;
    GridForms grid_forms;
    PagePolling polling;
    PageWriter writer;
};

}  // namespace tavro
