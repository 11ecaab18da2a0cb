#pragma once
// grid_forms: the 29 poll slots in slot order; poll_page indexes it. Each slot points at the
// polled contract of the window that fills it (or nothing yet: an empty slot counts as a hidden
// window). The start-up fills it once from the workspace table and never changes it afterwards.
// UI-free; user-interface thread.
#include <array>
#include <cstdint>

#include "pages/polled_window.h"

namespace tavro {

class GridForms {
  public:
    static constexpr int slot_count = 29;

    PolledWindow* at(int slot) const {
        return slot >= 0 && slot < slot_count ? slots_[static_cast<std::size_t>(slot)] : nullptr;
    }
    void set(int slot, PolledWindow* w) {
        if (slot >= 0 && slot < slot_count) slots_[static_cast<std::size_t>(slot)] = w;
    }
    // Every grid and tabbed page of the list reads its read-once rows again on its next pass
    // (the port close and re_read_reset).
    void mark_all_must_fresh() {
        for (PolledWindow* w : slots_)
            if (w) w->set_must_fresh(true);
    }

  private:
    std::array<PolledWindow*, slot_count> slots_{};
};

}  // namespace tavro
