#pragma once
// The DigitalIO window's function assignment without its widgets: the sixteen rows and their
// function objects, the function picker (open on one row, its ticks, OK composing the word) and
// the clear buttons. Every write goes through DriveLink::sendata2 as 2 bytes, then the background
// cycle restarts so the new word is read back at once (Clear all inputs leaves it alone).
//
// Threading: user-interface thread. The list, link and state outlive the model.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

class DioFunctionList;
class DriveLink;
class LiveStatus;
struct LinkState;

// Rows 0..7 are DIN1..DIN8, rows 8..15 OUT1..OUT8.
inline constexpr int dio_rows = 16;
inline constexpr int dio_out8_row = 15;
inline bool dio_row_is_output(int r) {
    return r > 7;
}
// ObjectKey of row r's function object; 0 for OUT8, which has none.
std::int32_t dio_function_key(int r);
// Rows the window offers: the partner edition hides DIN8 and OUT6, and its shorter output frame
// leaves out OUT7 and OUT8.
bool dio_row_shown(int r, bool partner);

// After a write from the window: unless the oscilloscope holds the background cycle, it starts
// again from the identity list with one extra monitor pass, so the written word shows.
void dio_restart_background(LinkState& st);

// Ticks of the picker boxes that hold word w (none when w falls in no group).
std::vector<bool> dio_ticks_of_word(const DioFunctionList& list, bool output, std::int32_t w);
// The word of the ticked boxes; nullopt when they lie in two or more groups. Group-0 codes and a
// page's function bits are joined bit by bit, so a word never carries into another function or
// page. Nothing ticked gives the page bits of the first group's first entry.
std::optional<std::int32_t> dio_compose_word(const DioFunctionList& list, bool output,
                                             const std::vector<bool>& ticks);

class DioAssignment {
  public:
    DioAssignment(const DioFunctionList& list, DriveLink& link, LinkState& st, LiveStatus& live);

    // The ">>" button of row r: opens the row's picker with its current word ticked; a second
    // click on the open row closes it. OUT8 has no picker.
    void open_picker(int r);
    // X, the focus leaving the panel, or the window's deactivation: closes without writing.
    void close_picker() { open_io_row = -1; }
    // A user's tick in the open picker.
    void set_tick(int j, bool on);
    // OK: composes and writes the word to the open row, then closes. Ticks in two groups show
    // "Can't configure like this!" / "错误的设置!", write nothing and leave the picker open.
    // True when the word was sent.
    bool ok_click();

    // Clear: clears row r's functions (OUT8: nothing).
    void clear_row(int r);
    // Clear inputs: DIN1..DIN8 cleared in order; the background cycle is not restarted.
    void clear_inputs();
    // Clear outputs: OUT7 down to OUT1 cleared, each followed by the restart.
    void clear_outputs();

    bool picker_open() const { return open_io_row >= 0; }
    bool picker_is_output() const { return dio_row_is_output(open_io_row); }
    int open_io_row = -1;
    std::vector<bool> ticks;  // of the open picker's direction

  private:
    bool write_word(int r, std::int32_t w);

    const DioFunctionList& list_;
    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
};

}  // namespace tavro
