#pragma once
// The PolledPage half of the position-table window PosFlow: page polling reads the objects of
// sys/PosFlow.ini (entry 0 the drive's current segment, unsigned 8 bits; entries 1 to 32 the
// remaining loops of segments 0 to 31, unsigned 16 bits) and hands each value to the table, which
// shows it as the current segment or in the Rest column. Nothing is written from here.
//
// A missing or short key file gives the PolledPage message; the window then polls nothing and
// the table itself stays usable.
//
// Threading: user-interface thread; set_ods runs inside the scheduler's receive tick.
#include <functional>

#include "setup/polled_page.h"

namespace tavro {

class PosTable;

class PosFlowPage : public PolledPage {
  public:
    static constexpr int entries = 33;
    static constexpr const char* key_file_name = "PosFlow.ini";

    PosFlowPage(PosTable& table, PageWriter& writer);

    // The window says whether it is shown (a hidden window is not polled).
    std::function<bool()> visible_query;
    bool Visible() const override { return visible_query ? visible_query() : false; }

  protected:
    void show_value(std::int32_t DATA, int ix) override;

  private:
    PosTable& table_;
};

}  // namespace tavro
