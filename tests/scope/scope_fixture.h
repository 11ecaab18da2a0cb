#pragma once
// The scope model over a fake serial port with the project's dictionary (plus a few odd objects),
// a manual clock, and helpers to read the frames the model wrote and to hand it drive answers.
#include <gtest/gtest.h>

#include "dictionary/dictionary.h"
#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "page_test_support.h"
#include "platform/clock.h"
#include "platform/language.h"
#include "platform/message_sink.h"
#include "project_od_source.h"
#include "scope/scope_model.h"

namespace tavro::testing {

// Beyond the project's objects: a 32-bit object above 0x8000, an 8-bit one, a text, one whose
// unit is no plain scaling, and one shown in fractions of its raw value.
inline constexpr std::int32_t high_u32_key = 0x900001;
inline constexpr std::int32_t u8_key = 0x5F0001;
inline constexpr std::int32_t text_key = 0x5F0002;
inline constexpr std::int32_t square_key = 0x5F0003;
inline constexpr std::int32_t fraction_key = 0x5F0004;

inline const Dictionary& scope_dictionary() {
    static const Dictionary dict = [] {
        std::vector<OdSourceObject> src = drive_source();
        for (const OdSourceObject& o : source_objects(
                 {{0x9000, 0x01, "Unsigned32", "RW", "[DEC]N*1", "0", "", "", "High Object"},
                  {0x5F00, 0x01, "Unsigned8", "RW", "[DEC]N*1", "0", "", "", "Small Object"},
                  {0x5F00, 0x02, "Visible String", "R", "[ASCII]N*1", "x", "", "", "Text Object"},
                  {0x5F00, 0x03, "Integer16", "R", "[DEC sq]N*N", "0", "", "", "Square Object"},
                  {0x5F00, 0x04, "Integer16", "R", "[DEC A]N/4096", "0", "", "", "Amp Object"}}))
            src.push_back(o);
        Dictionary d;
        load_dictionary(d, src);
        return d;
    }();
    return dict;
}

struct ScopeFixture : ::testing::Test {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    ManualClock clock;
    ScopedClock scoped_clock{clock};
    RecordingMessageSink sink;
    ScopedMessageSink scoped_sink{sink};
    ScopeModel scope{link, st, scope_dictionary()};

    void SetUp() override {
        cur_lang = 1;
        ASSERT_FALSE(drive_source().empty());
        port.open();
        scope.load();
        port.tx.clear();
    }
    std::vector<SentFrame> sent() {
        auto f = decode_sent_frames(port.tx);
        port.tx.clear();
        return f;
    }
    // An answer frame from the drive, handed to the scope activity.
    Take answer(std::uint8_t command, std::int32_t key, std::uint32_t data) {
        link.rx_data = {command,
                        static_cast<std::uint8_t>(key >> 8),
                        static_cast<std::uint8_t>(key >> 16),
                        static_cast<std::uint8_t>(key),
                        static_cast<std::uint8_t>(data),
                        static_cast<std::uint8_t>(data >> 8),
                        static_cast<std::uint8_t>(data >> 16),
                        static_cast<std::uint8_t>(data >> 24)};
        return scope.acquisition.take_answer(key);
    }
    ScopeChannel& ch(int i) { return scope.setup.channels[static_cast<std::size_t>(i)]; }
};

}  // namespace tavro::testing
