#pragma once
// The simulated drive's object dictionary: every object's type, size, access and current value,
// seeded from the same object source the program's database is generated from.
//
// Not thread-safe by itself: the drive core owns one and PtyDrive guards it with its lock.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/od_source.h"

namespace tavro::sim {

struct SimObject {
    std::int32_t key = 0;  // index << 8 | subindex
    int size = 4;          // 1, 2 or 4 bytes; 0 for a text or domain (segmented upload)
    bool is_signed = false;
    bool readable = true;     // access letter R
    bool writable = false;    // access letter W
    std::uint32_t value = 0;  // raw bits, masked to the size
    std::string text;         // value of a text or domain object
    std::string type_word;
    std::string access;

    bool is_text() const { return size == 0; }
};

class ObjectStore {
  public:
    // Builds one object from a source record. Odd records still give an object: an unknown type
    // word gives a 4-byte unsigned object, a default that is no number or does not fit gives 0 or
    // the value cut to the size; each such case is described in `note`.
    static SimObject make_object(const OdSourceObject& src, std::string* note = nullptr);

    // Adds every record; when two records share a key the first one wins, as in the program's
    // lookup. Notes on odd records (with their source line) are appended to `notes`.
    void seed(const std::vector<OdSourceObject>& source, std::vector<std::string>* notes = nullptr);

    // Adds or replaces one object.
    void put(const SimObject& object);
    void clear() { objects_.clear(); }

    SimObject* find(std::int32_t key);
    const SimObject* find(std::int32_t key) const;
    // True when some object has this index (tells a missing subindex from a missing object).
    bool has_index(std::uint16_t index) const;
    std::size_t size() const { return objects_.size(); }
    const std::map<std::int32_t, SimObject>& objects() const { return objects_; }

    // Sets a number object. Accepts the signed and the unsigned range of the size (-1 and 255 for
    // one byte); false for an unknown or text object or a value outside both ranges.
    bool set_value(std::int32_t key, std::int64_t value);
    // The value read by the object's own type (sign-extended for signed types).
    std::optional<std::int64_t> value(std::int32_t key) const;
    bool set_text(std::int32_t key, const std::string& text);
    std::optional<std::string> text(std::int32_t key) const;

  private:
    std::map<std::int32_t, SimObject> objects_;
};

// Mask of the low `size` bytes, and the signed reading of raw bits of that size.
std::uint32_t size_mask(int size);
std::int64_t signed_value(std::uint32_t raw, int size);

}  // namespace tavro::sim
