#pragma once
// grid_forms: the poll slots in slot order; poll_page indexes it. Each slot points at the polled
// contract of the window that fills it (or nothing yet: an empty slot counts as a hidden window).
// The list is as long as the highest slot of the workspace table, whose polled windows take the
// slots from 0 up: the start-up sizes it, and each window fills its own slot when it is made.
// UI-free; user-interface thread.
#include <cstdint>
#include <vector>

#include "pages/polled_window.h"

namespace tavro {

class GridForms {
  public:
    int slot_count() const { return static_cast<int>(slots_.size()); }

    PolledWindow* at(int slot) const {
        return slot >= 0 && slot < slot_count() ? slots_[static_cast<std::size_t>(slot)] : nullptr;
    }
    // poll_page is one byte: slots from 0 to 255.
    void set(int slot, PolledWindow* w) {
        if (slot < 0 || slot > 255) return;
        if (slot >= slot_count()) slots_.resize(static_cast<std::size_t>(slot) + 1, nullptr);
        slots_[static_cast<std::size_t>(slot)] = w;
    }
    // Every grid and tabbed page of the list reads its read-once rows again on its next pass
    // (the port close and re_read_reset).
    void mark_all_must_fresh() {
        for (PolledWindow* w : slots_)
            if (w) w->set_must_fresh(true);
    }

  private:
    std::vector<PolledWindow*> slots_;
};

}  // namespace tavro
