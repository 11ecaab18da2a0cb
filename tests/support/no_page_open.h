#pragma once
// Page polling as it runs with no page window open: every send tick it hands the send half
// straight back to the background cycle and sends nothing. For link tests without the pages.
#include "link/activity.h"
#include "link/link_state.h"

namespace tavro::testing {

struct NoPageOpen : Activity {
    explicit NoPageOpen(LinkState& state) : st(state) {}
    void next_request() override {
        st.hand_to_background(poll_identity);
    }
    Take take_answer(std::int32_t) override { return Take::next_stage; }
    LinkState& st;
};

}  // namespace tavro::testing
