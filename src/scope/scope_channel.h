#pragma once
// One oscilloscope channel without its widgets (CH1..CH4 and the trigger source): the recent-object
// list, the unit list, the states of its boxes and its decoded samples. The Scope window mirrors
// these fields in its controls and forwards the user's changes to ScopeSetup.
//
// UI-free; user-interface thread only.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "dictionary/od_entry.h"

namespace tavro {

class Dictionary;

inline constexpr int scope_recent_objects = 7;
inline constexpr int scope_buffer_bytes = 8192;
inline constexpr int scope_max_samples = 8192;
inline constexpr int scope_channel_count = 4;  // CH1..CH4; index 4 is the trigger source
inline constexpr int scope_trigger_channel = 4;
inline const QString scope_null_item = QStringLiteral("Null");

// Bytes of one captured value by the short type name (blanks ignored): 1, 2 or 4; 0 for a type
// the capture cannot hold ("String", an empty name).
int scope_value_size(const QString& type_name);
// Bit length written in a mapping: 32, 16, or 8 for every other type.
int scope_bit_length(const QString& type_name);
// ObjectKey x 256 + bit length, formed in unsigned 32 bits so objects at 0x8000 and above map.
std::uint32_t scope_mapping_value(const OdEntry& e);
// Every name an object list can come to show in `lang`: the picker maps any object of the
// dictionary, and the list then names it.
QStringList scope_object_names(const Dictionary& dict, std::uint8_t lang);

struct ScopeChannel {
    std::array<OdEntry, scope_recent_objects> entries{};
    std::uint8_t entry_count = 0;
    std::uint8_t next_slot = 0;
    QStringList object_items{scope_null_item};  // object_list: "Null", then the entries' names
    int list_index = 0;                         // object_list position
    QStringList unit_items;                     // unit_list
    int unit_index = -1;                        // -1: nothing selected
    std::int32_t unit_key = 0;
    // Boxes of CH1..CH4 (unused on the trigger source).
    bool enabled = false;
    bool hidden = false;
    bool auto_scale = true;
    QString value_text;
    QString scale_text = QStringLiteral("1.0E00");
    QString offset_text = QStringLiteral("0");
    std::vector<std::int32_t> samples = std::vector<std::int32_t>(scope_max_samples, 0);

    // The entry the object list shows; nullptr at "Null".
    const OdEntry* shown_entry() const;
    // The selected unit; empty when none is selected.
    QString unit() const;
    // Bytes this channel adds to a sample when enabled (0 at "Null").
    int value_size() const;

    // Finds `key` in the recent list or adds it (Add_OD_To_CH); returns the entry index, or -1
    // for key 0 or a key the dictionary lacks, which are never added.
    int add_object(std::int32_t key, const Dictionary& dict, std::uint8_t lang);
    // Fills the unit list for entries[i] unless it already holds that object's units
    // (Add_Unit_To_CH); selects item 0 when nothing is selected.
    void add_units(int i);
    // Rewrites the object items from the entries' names in `lang` (language switch).
    void rename_items(std::uint8_t lang);
};

}  // namespace tavro
