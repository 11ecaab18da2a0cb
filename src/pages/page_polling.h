#pragma once
// Page polling, the scheduler's activity that keeps the visible pages current: page_next_request
// sends at most one read per send tick (the next row of the polled page's grid, or the next entry
// of a PolledPage), page_take_answer writes each answer into its row in the row's unit (or hands
// it to the PolledPage). Text rows are read by segmented upload. After every third completed
// pass, or when no page is visible, the link goes back to the background cycle.
//
// Runs inside LinkScheduler's ticks while MDIForm1.Com_Change is 1, on the user-interface thread.
// Reaches the windows only through GridForms and PolledWindow.
#include <QString>
#include <cstdint>

#include "link/activity.h"

namespace tavro {

class DriveLink;
class GridForms;
class PageGrid;
class PolledWindow;
struct LinkState;

class PagePolling : public Activity {
  public:
    PagePolling(DriveLink& link, LinkState& state, GridForms& forms);

    void next_request() override;                 // page_next_request
    Take take_answer(std::int32_t key) override;  // page_take_answer

    // What a page menu does after showing its window: poll `slot` next, from its start. Ends a
    // text upload under way on another page.
    void select_page(int slot);

    // Texts from the drive are cut at this many bytes.
    static constexpr int text_cap = 4096;

  private:
    void end_of_pass(PolledWindow& w, bool grid_page);
    void request_row(PolledWindow& w, PageGrid& grid, int p);
    Take take_grid_answer(PageGrid& grid, std::int32_t key);
    Take take_upload_answer(PageGrid& grid, std::int32_t key);
    Take take_row_answer(PageGrid& grid, int row, std::int32_t key);
    void finish_upload(PageGrid& grid, int row, const QString& text);
    void reset_upload();

    DriveLink& link_;
    LinkState& st_;
    GridForms& forms_;
    // The row whose text upload page polling runs; whether one runs is the link's to say.
    PageGrid* upload_grid_ = nullptr;
    int upload_row_ = 0;
};

}  // namespace tavro
