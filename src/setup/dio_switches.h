#pragma once
// The DigitalIO window's simulate and polarity switches and row pictures without their widgets.
// The background cycle keeps the rows (LiveStatus::io_rows) and the last words read; a click
// composes the direction's word from the switches shown, bit 7 of an output word and bits 8..15
// as last read, writes it (2 bytes) and shows the toggled switch at once. The switches of a word
// stay disabled until that word has been read after the connection or the last reset, so a
// picture never contradicts the drive's bit.
//
// Threading: user-interface thread.
#include <array>
#include <cstdint>

#include "link/live_status.h"

namespace tavro {

class DriveLink;
struct LinkState;

enum class DioSwitch { simulate, polarity };
// The four pictures a row's switches and states are drawn with.
enum class DioPicture { switch_off, switch_on, state_off, state_on };

// ObjectKey of the word a switch writes: 0x2010:02 / :0E simulate, :01 / :0D polarity.
std::int32_t dio_switch_key(bool output, DioSwitch kind);

// The word a click on row r's switch writes: bits 0..7 (outputs 0..6, bit 7 as last read) from
// the switches shown, the clicked row's bit toggled, bits 8..15 as last read.
std::uint16_t dio_compose_switch_word(const std::array<IoRow, 16>& rows, DioSwitch kind, int r,
                                      std::int32_t last_read);

// A row's four pictures, left to right: simulate switch, then the input's real state or the
// output's internal state (hidden), polarity switch, then the input's effective state or the
// output's real state.
std::array<DioPicture, 4> dio_row_pictures(const IoRow& row, bool output);

class DioSwitches {
  public:
    DioSwitches(DriveLink& link, LinkState& st, LiveStatus& live);

    // Whether row r's switch may be clicked: the word has been read since the connection or the
    // last reset, and the row is offered in the edition.
    bool enabled(int r, DioSwitch kind, bool partner) const;
    // The user released the mouse on row r's simulate or polarity switch. True when the word was
    // sent.
    bool click(int r, DioSwitch kind, bool partner);

  private:
    DriveLink& link_;
    LinkState& st_;
    LiveStatus& live_;
};

}  // namespace tavro
