#pragma once
// The readable source of the drive's object dictionary (data/objects.od). The database generator
// turns it into tavro.dat / Servo.dat and the simulated drive seeds its object store from it, so
// the program's dictionary and the drive never disagree. No Qt; UTF-8 text throughout.
#include <cstdint>
#include <string>
#include <vector>

namespace tavro {

struct OdSourceObject {
    std::uint16_t index = 0;
    std::uint8_t subindex = 0;
    std::string type_word;      // "Unsigned8", "Integer8", "Unsigned16", "Integer16",
                                // "Unsigned32", "Integer32", "Visible String" (or a deliberate
                                // odd word to exercise the unknown-type rules)
    std::string access;         // letters: R readable, W writable, H/L polled on every pass
    std::string default_value;  // decimal or 0x-hex number, or the text of a string object
    std::string name_cn, name_en;
    std::string desc_cn, desc_en;  // may continue with a ValueList "|value:label|..."
    std::string unit_text;         // UnitText lines joined by '\n'
    std::string modbus;            // 4 characters; starting with "N" keeps it out of the list
    int source_line = 0;           // line of the record in the source, for messages
};

// Reads the whole source in file order (duplicates kept). Returns false with `error` naming the
// line on a malformed record; never throws.
bool read_od_source(const std::string& path, std::vector<OdSourceObject>& out, std::string& error);

}  // namespace tavro
