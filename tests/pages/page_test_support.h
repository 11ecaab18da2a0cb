#pragma once
// Fixtures of the page tests: a dictionary made of a few objects, key files in a temporary sys
// folder, and a drive in memory (the simulated drive's core behind a fake serial port) that
// answers reads, writes and segmented uploads exactly as the drive on a pty does.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/od_record.h"
#include "dictionary/od_source.h"
#include "fake_serial_port.h"
#include "link/sdo_frame.h"
#include "sim/drive_core.h"

namespace tavro::testing {

struct Obj {
    std::uint16_t index;
    std::uint8_t sub;
    const char* type;
    const char* access = "RW";
    const char* unit = "[DEC]N*1";
    const char* value = "0";
    const char* list_en = "";  // "|0:Off|1:On"
    const char* list_cn = "";
    const char* name = "Object";
};

inline OdSourceObject source_object(const Obj& o) {
    OdSourceObject s;
    s.index = o.index;
    s.subindex = o.sub;
    s.type_word = o.type;
    s.access = o.access;
    s.unit_text = o.unit;
    s.default_value = o.value;
    s.name_en = o.name;
    s.name_cn = "对象";
    s.desc_en = std::string("Help") + o.list_en;
    s.desc_cn = std::string("说明") + o.list_cn;
    s.modbus = "0001";
    return s;
}

inline std::vector<OdSourceObject> source_objects(const std::vector<Obj>& objects) {
    std::vector<OdSourceObject> v;
    for (const Obj& o : objects) v.push_back(source_object(o));
    return v;
}

inline void load_dictionary(Dictionary& dict, const std::vector<OdSourceObject>& objects) {
    QByteArray bytes;
    for (const auto& o : objects) {
        OdRecord r;
        std::string error;
        if (encode_od_record(o, r, error)) bytes.append(r.data(), od_record_size);
    }
    dict.load_bytes(bytes);
}

// Writes a key file: the two header lines, then `lines` joined by CR LF.
inline bool write_key_file(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray text = ("[Page]\r\nName  Key\r\n" + lines.join("\r\n") + "\r\n").toLatin1();
    return f.write(text) == text.size();
}

// One request frame the program wrote.
struct SentFrame {
    std::uint8_t command;
    std::int32_t key;
    std::uint32_t data;
};

// The whole frames in `bytes`, as the program wrote them.
inline std::vector<SentFrame> decode_sent_frames(const QByteArray& bytes) {
    std::vector<SentFrame> out;
    for (qsizetype i = 0; i + 10 <= bytes.size(); i += 10) {
        SdoBytes b{};
        for (int k = 0; k < 8; ++k) b[k] = static_cast<std::uint8_t>(bytes[i + 1 + k]);
        std::uint32_t data = 0;
        for (int k = 0; k < 4; ++k) data |= static_cast<std::uint32_t>(b[4 + k]) << (8 * k);
        out.push_back({b[0], sdo_object_key(b), data});
    }
    return out;
}

// The simulated drive's core behind a FakeSerialPort: whatever the program writes is answered
// before the next read of the port.
class CoreDrive {
  public:
    explicit CoreDrive(FakeSerialPort& port) : port_(port) {
        port_.on_poll = [this](FakeSerialPort&) { serve(); };
    }
    sim::DriveCore core;
    std::vector<SentFrame> sent;

    void serve() {
        if (!port_.tx.isEmpty()) {
            for (const SentFrame& f : decode_sent_frames(port_.tx)) sent.push_back(f);
            core.receive(std::string_view(port_.tx.constData(), port_.tx.size()), now_us_);
            port_.tx.clear();
        }
        now_us_ += 1000;
        core.tick(now_us_);
        for (const auto& o : core.take_output())
            port_.rx.append(o.bytes.data(), static_cast<qsizetype>(o.bytes.size()));
    }
    // Keys of the read requests (command 0x40) in order.
    std::vector<std::int32_t> reads() const {
        std::vector<std::int32_t> keys;
        for (const auto& f : sent)
            if (f.command == sdo_read) keys.push_back(f.key);
        return keys;
    }

  private:
    FakeSerialPort& port_;
    std::int64_t now_us_ = 0;
};

}  // namespace tavro::testing
