#pragma once
// The background cycle of the link scheduler: the identity list (error words, reference values,
// firmware checksum), the monitor list (digital I/O and error masks) and the hand-over to the
// oscilloscope's activity and to page polling. Runs inside LinkScheduler's ticks.
#include <array>
#include <cstdint>

#include "link/activity.h"

namespace tavro {

class DriveLink;
class DioFunctions;
class LinkHost;
class LiveStatus;
struct LinkState;

class BackgroundCycle : public Activity {
  public:
    BackgroundCycle(DriveLink& link, LinkState& state, LiveStatus& live, LinkHost*& host);

    void set_scope(Activity* scope) { scope_ = scope; }
    void set_dio_functions(const DioFunctions* f) { dio_ = f; }

    void next_request() override;                 // background_next_request
    Take take_answer(std::int32_t key) override;  // background_take_answer

    void monitor_next_request();
    Take monitor_take_answer(std::int32_t key);

    // The constant lists, filled as the start-up does.
    static const std::array<std::int32_t, 8> identity_ods;
    static const std::array<std::int32_t, 26> monitor_ods;

  private:
    void identity_next_request();
    Take identity_take_answer(std::int32_t key);
    void monitor_pass_over();
    void show_error_word(int word, std::uint32_t value);
    void show_io_word(std::int32_t key, std::uint32_t value);
    void show_function_word(std::int32_t key, std::uint32_t value);

    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
    LinkHost*& host_;
    Activity* scope_ = nullptr;
    const DioFunctions* dio_ = nullptr;
};

}  // namespace tavro
