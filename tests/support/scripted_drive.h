#pragma once
// A drive in memory for single-tick tests: answers every request frame written to a
// FakeSerialPort from a table of values, unless told to stay silent or to abort an object.
#include <QByteArray>
#include <map>
#include <set>
#include <vector>

#include "fake_serial_port.h"
#include "link/sdo_frame.h"

namespace tavro::testing {

class ScriptedDrive {
  public:
    explicit ScriptedDrive(FakeSerialPort& port, std::uint8_t node = 127)
        : port_(port), node_(node) {
        port_.on_poll = [this](FakeSerialPort&) { serve(); };
    }

    std::map<std::int32_t, std::uint32_t> values;  // ObjectKey -> value
    std::map<std::int32_t, int> sizes;             // ObjectKey -> 1, 2 or 4 (default 2)
    std::set<std::int32_t> aborted;
    bool silent = false;
    std::vector<std::int32_t> requests;  // keys of read requests, in order
    std::vector<std::int32_t> writes;    // keys of write requests, in order

    void serve() {
        while (port_.tx.size() >= 10) {
            QByteArray f = port_.tx.left(10);
            port_.tx.remove(0, 10);
            SdoBytes req{};
            for (int i = 0; i < 8; ++i) req[i] = static_cast<std::uint8_t>(f[i + 1]);
            const std::int32_t key = sdo_object_key(req);
            const bool read = req[0] == sdo_read;
            (read ? requests : writes).push_back(key);
            if (silent) continue;
            SdoBytes ans = req;
            if (aborted.count(key)) {
                ans[0] = sdo_abort;
            } else if (read) {
                const int size = sizes.count(key) ? sizes[key] : 2;
                ans[0] = size == 1 ? sdo_value1 : size == 4 ? sdo_value4 : sdo_value2;
                const std::uint32_t v = values.count(key) ? values[key] : 0;
                for (int i = 0; i < 4; ++i) ans[4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
            } else {
                ans[0] = sdo_write_done;
                std::uint32_t v = 0;
                for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(req[4 + i]) << (8 * i);
                values[key] = v;
            }
            const SdoFrame out = make_frame(node_, ans);
            port_.rx.append(reinterpret_cast<const char*>(out.data()), 10);
        }
    }

  private:
    FakeSerialPort& port_;
    std::uint8_t node_;
};

}  // namespace tavro::testing
