// The main window's menu tree, in display order: names, captions with their access keys,
// shortcut keys, and the items that are never available.
#pragma once

#include <span>

namespace virlo {

struct MenuEntry {
    int depth;            // 0: a menu of the menu bar; 1: its item; 2: an item of a submenu
    const char* name;     // the item's identifier, also its objectName
    const char* caption;  // "&" marks the access key
    const char* shortcut; // QKeySequence text, or empty
    bool neverAvailable;
    const char* moreShortcuts = ""; // further keys for the same item, "|" between them
    bool separatorBefore = false;   // a separator bar stands above the item
};

std::span<const MenuEntry> menuTree();

} // namespace virlo
