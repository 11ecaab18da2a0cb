/*
 * Turns dictionary type names into capture sizes and mapping values, and keeps each channel's
 * recent-object list and unit list in step with its entries. `add_object` fills `entries` up to
 * seven objects and then puts each new one first, shifting the others down, so `object_items[i +
 * 1]` always names `entries[i]` behind the leading "Null". `add_units` rebuilds the unit list only
 * when the entry's key differs from `unit_key`, so choosing the same object again keeps the chosen
 * unit.
 */
#include "scope/scope_channel.h"

#include "dictionary/dictionary.h"
#include "dictionary/units.h"
#include "platform/text_helpers.h"

namespace tavro {

int scope_value_size(const QString& type_name) {
    const QString t = strip_blanks(type_name);
    if (t == "uint8" || t == "int8") return 1;
    if (t == "uint16" || t == "int16") return 2;
    if (t == "uint32" || t == "int32") return 4;
    return 0;
}

int scope_bit_length(const QString& type_name) {
    const QString t = strip_blanks(type_name);
    if (t == "uint32" || t == "int32") return 32;
    if (t == "uint16" || t == "int16") return 16;
    return 8;
}

std::uint32_t scope_mapping_value(const OdEntry& e) {
    // For example, key 0x6064 with type "int32" gives 0x6064 x 256 + 32 = 0x606420.
    return static_cast<std::uint32_t>(e.key) * 256u +
           static_cast<std::uint32_t>(scope_bit_length(e.type_name));
}

const OdEntry* ScopeChannel::shown_entry() const {
    // Item 0 of the list is "Null", so list position n shows entries[n - 1].
    if (list_index < 1 || list_index > entry_count) return nullptr;
    return &entries[static_cast<std::size_t>(list_index - 1)];
}

QString ScopeChannel::unit() const {
    return unit_index >= 0 && unit_index < unit_items.size() ? unit_items[unit_index] : QString();
}

int ScopeChannel::value_size() const {
    const OdEntry* e = shown_entry();
    return e ? scope_value_size(e->type_name) : 0;
}

namespace {
QString item_text(const OdEntry& e, std::uint8_t lang) {
    return trim_tail(lang == 0 ? e.cn_name : e.en_name);
}
}  // namespace

QStringList scope_object_names(const Dictionary& dict, std::uint8_t lang) {
    QStringList names;
    names.reserve(dict.od_count());
    for (int i = 0; i < dict.od_count(); ++i)
        names << dict.browser_text(i, lang == 0 ? od_col_name_cn : od_col_name_en);
    return names;
}

int ScopeChannel::add_object(std::int32_t key, const Dictionary& dict, std::uint8_t lang) {
    if (key == 0) return -1;
    for (int i = 0; i < entry_count; ++i)
        if (entries[static_cast<std::size_t>(i)].key == key) return i;
    const OdEntry e = dict.get_od_entry(key);
    // An entry whose key differs from the one asked for counts as absent.
    if (e.key != key) return -1;
    ++entry_count;
    if (entry_count <= scope_recent_objects) {
        object_items.append(item_text(e, lang));
    } else {
        // The list is full: the count stays at seven, and the oldest name and entry fall off the
        // end. Since next_slot became 0 when the count first reached seven, the new entry goes to
        // entries[0], matching the name inserted at item 1.
        entry_count = scope_recent_objects;
        object_items.insert(1, item_text(e, lang));
        object_items.removeLast();
        for (int i = scope_recent_objects - 1; i >= 1; --i)
            entries[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i - 1)];
    }
    const int slot = next_slot;
    entries[static_cast<std::size_t>(slot)] = e;
    // Until the list is full, the slot equals entry_count - 1. Once full it stays 0.
    next_slot = entry_count == scope_recent_objects ? 0 : next_slot + 1;
    return slot;
}

void ScopeChannel::add_units(int i) {
    if (i < 0 || i >= entry_count) return;
    const OdEntry& e = entries[static_cast<std::size_t>(i)];
    // The same object as last time keeps its list and its selection.
    if (e.key != unit_key) {
        unit_items.clear();
        unit_index = -1;
        unit_key = e.key;
        for (const QString& line : trim_tail(e.unit_text).split(QChar(10))) {
            if (line.trimmed().isEmpty()) continue;
            const QString u = strip_blanks(parse_unit_line(line).unit);
            // Lines that give the same unit after blanks are stripped are listed once.
            if (!unit_items.contains(u)) unit_items.append(u);
        }
    }
    if (!unit_items.isEmpty() && unit_index < 0) unit_index = 0;
}

void ScopeChannel::rename_items(std::uint8_t lang) {
    // Item 0 ("Null") is not rewritten.
    for (int i = 0; i < entry_count; ++i)
        object_items[i + 1] = item_text(entries[static_cast<std::size_t>(i)], lang);
}

}  // namespace tavro
