#pragma once
// The main window's menu tree and toolbar as data: names, parents, captions in both languages
// (with the partner edition's English where it differs) and what is hidden in the definition.
// The main window builds its menus from these tables; the language switch reads the captions.
#include <span>

namespace tavro {

struct MenuEntry {
    const char* name;
    const char* parent;  // nullptr for a top-level menu
    const char* zh;
    const char* en;
    const char* en_partner;  // nullptr: same as en
    bool hidden = false;     // hidden in the definition; nothing shows it
    bool disabled = false;
};

struct ToolButtonEntry {
    const char* key;
    const char* zh;
    const char* en;
    const char* en_partner;
};

// Menu-bar order; entries follow their parent in menu order.
std::span<const MenuEntry> menu_entries();
// The ten toolbar buttons in order; the last keeps its own tool tip.
std::span<const ToolButtonEntry> toolbar_entries();

// Caption of an entry for a language and edition (partner: English says "Controller").
const char* menu_caption(const MenuEntry& e, int lang, bool partner);

}  // namespace tavro
