/*
 * Builds and serves the simulated object dictionary. make_object turns one source record into a
 * SimObject keyed index << 8 | subindex, takes its size and signedness from the type word, parses
 * its default, and writes a note about anything it had to guess. seed adds records in order and
 * keeps the first of any duplicates. Numbers are held as raw uint32 masked to the object's size,
 * and value() sign-extends them again for signed types; objects for which is_text holds keep a
 * string instead.
 */
#include "sim/object_store.h"

#include <charconv>
#include <cstdio>

namespace tavro::sim {
namespace {

// A size of 0 marks the string and domain types, whose content is held as text instead of a
// number.
struct TypeInfo {
    const char* word;
    int size;
    bool is_signed;
};
constexpr TypeInfo type_table[] = {
    {"Unsigned8", 1, false},      {"Integer8", 1, true},    {"Unsigned16", 2, false},
    {"Integer16", 2, true},       {"Unsigned32", 4, false}, {"Integer32", 4, true},
    {"Visible String", 0, false}, {"Domain", 0, false},  // raw bytes, served by segmented upload
                                                         // like a text
};

// Strips spaces and tabs at both ends and a trailing carriage return, as left by lines with CRLF
// endings.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Decimal or 0x-hex, with an optional sign; nothing else may follow.
std::optional<std::int64_t> parse_number(std::string_view s) {
    // For example "-0x10" gives -16. A bare "0x" is not long enough to count as hex, so it stays
    // base 10 and fails at the 'x'.
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // More than 16 digits cannot fit in int64 and is refused before parsing.
    if (s.empty() || s.size() > 16) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // from_chars accepts its own minus sign, so "--5" would parse as -5; refusing negative results
    // keeps the sign handled only above.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return negative ? -v : v;
}

// Accepts the union of the signed and unsigned ranges. For size 1 that is -128 to 255, so one
// check serves both Integer8 and Unsigned8.
bool fits(std::int64_t v, int size) {
    const std::int64_t low = -(std::int64_t{1} << (size * 8 - 1));
    const std::int64_t high = (std::int64_t{1} << (size * 8)) - 1;
    return v >= low && v <= high;
}

}  // namespace

// Size 4 is handled apart because shifting by 32 bits is undefined. For size 2 the mask is 0xFFFF.
std::uint32_t size_mask(int size) {
    return size >= 4 ? 0xFFFFFFFFu : (1u << (size * 8)) - 1u;
}

// For raw 0xFF and size 1 the result is -1; any other size is read as 32 bits.
std::int64_t signed_value(std::uint32_t raw, int size) {
    switch (size) {
        case 1:
            return static_cast<std::int8_t>(raw & 0xFFu);
        case 2:
            return static_cast<std::int16_t>(raw & 0xFFFFu);
        default:
            return static_cast<std::int32_t>(raw);
    }
}

SimObject ObjectStore::make_object(const OdSourceObject& src, std::string* note) {
    SimObject o;
    // For example, index 0x6040 with subindex 0 gives key 0x604000.
    o.key = (static_cast<std::int32_t>(src.index) << 8) | src.subindex;
    o.type_word = src.type_word;
    o.access = src.access;
    o.readable = src.access.find('R') != std::string::npos;
    o.writable = src.access.find('W') != std::string::npos;
    std::string why;
    bool known = false;
    for (const TypeInfo& t : type_table) {
        if (src.type_word == t.word) {
            o.size = t.size;
            o.is_signed = t.is_signed;
            known = true;
            break;
        }
    }
    // An unknown type keeps SimObject's default size and signedness.
    if (!known) why = "unknown type word \"" + src.type_word + "\", served as 4 bytes";
    if (o.is_text()) {
        o.text = src.default_value;
    } else if (!trimmed(src.default_value).empty()) {
        auto v = parse_number(src.default_value);
        if (!v) {
            if (!why.empty()) why += "; ";
            why += "default \"" + src.default_value + "\" is no number, 0 used";
        } else {
            if (!fits(*v, o.size)) {
                if (!why.empty()) why += "; ";
                why += "default " + src.default_value + " does not fit, cut to the size";
            }
            // The value goes through uint64 so negatives wrap before masking: -1 at size 2 becomes
            // 0xFFFF. An out-of-range 300 at size 1 is noted and stored as 300 & 0xFF = 44.
            o.value =
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v)) & size_mask(o.size);
        }
    }
    // The note is written even when empty, so the caller's string never keeps an earlier record's
    // text.
    if (note) *note = why;
    return o;
}

void ObjectStore::seed(const std::vector<OdSourceObject>& source, std::vector<std::string>* notes) {
    char where[48];
    for (const OdSourceObject& src : source) {
        std::string why;
        SimObject o = make_object(src, &why);
        std::snprintf(where, sizeof where, "line %d, object %04X:%02X: ", src.source_line,
                      static_cast<unsigned>(src.index), static_cast<unsigned>(src.subindex));
        // The duplicate check comes before the record's own notes, so a discarded duplicate
        // reports only that it was a duplicate.
        if (objects_.count(o.key)) {
            if (notes) notes->push_back(where + std::string("duplicate, the first one is kept"));
            continue;
        }
        if (!why.empty() && notes) notes->push_back(where + why);
        objects_.emplace(o.key, std::move(o));
    }
}

// Unlike seed, put replaces an existing object with the same key.
void ObjectStore::put(const SimObject& object) {
    objects_[object.key] = object;
}

SimObject* ObjectStore::find(std::int32_t key) {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : &it->second;
}

const SimObject* ObjectStore::find(std::int32_t key) const {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : &it->second;
}

bool ObjectStore::has_index(std::uint16_t index) const {
    // lower_bound on index << 8 finds the first key at or after subindex 0. Comparing that key's
    // upper bits tells whether any subindex of the index exists.
    auto it = objects_.lower_bound(static_cast<std::int32_t>(index) << 8);
    return it != objects_.end() && (it->first >> 8) == index;
}

bool ObjectStore::set_value(std::int32_t key, std::int64_t value) {
    SimObject* o = find(key);
    // Text objects and values outside fits' range are refused, leaving the stored value unchanged.
    if (!o || o->is_text() || !fits(value, o->size)) return false;
    o->value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)) & size_mask(o->size);
    return true;
}

std::optional<std::int64_t> ObjectStore::value(std::int32_t key) const {
    const SimObject* o = find(key);
    if (!o || o->is_text()) return std::nullopt;
    // Unsigned values are returned as they are; signed ones are sign-extended from the object's
    // size.
    return o->is_signed ? signed_value(o->value, o->size) : std::int64_t{o->value};
}

bool ObjectStore::set_text(std::int32_t key, const std::string& text) {
    SimObject* o = find(key);
    if (!o || !o->is_text()) return false;
    o->text = text;
    return true;
}

std::optional<std::string> ObjectStore::text(std::int32_t key) const {
    const SimObject* o = find(key);
    if (!o || !o->is_text()) return std::nullopt;
    return o->text;
}

}  // namespace tavro::sim
