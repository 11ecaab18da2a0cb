#pragma once
// The link over a port in memory, for models that write single 2-byte words: the parts a model
// takes and the writes it sent, decoded from the frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_serial_port.h"
#include "link/drive_link.h"
#include "link/link_state.h"
#include "link/live_status.h"

namespace tavro::testing {

struct Write {
    std::int32_t key;
    std::uint32_t value;
    bool operator==(const Write&) const = default;
};

struct FakeLink {
    FakeSerialPort port;
    DriveLink link{&port};
    RefValues refs;
    LinkState st{refs};
    LiveStatus live;

    FakeLink() { port.open(); }

    // Every frame written since the last clear; each must be a 2-byte write.
    std::vector<Write> writes() const {
        std::vector<Write> w;
        for (int i = 0; i + 10 <= port.tx.size(); i += 10) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(port.tx.constData() + i);
            EXPECT_EQ(b[1], 0x2B);
            w.push_back({b[3] << 16 | b[2] << 8 | b[4],
                         std::uint32_t(b[5] | b[6] << 8 | b[7] << 16 | b[8] << 24)});
        }
        return w;
    }
};

}  // namespace tavro::testing
