// The main window's menu tree, in display order: names, captions with their access keys,
// shortcut keys, and the items that are never available.
#pragma once

#include <cstddef>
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
    bool opensSubmenu = false;      // a submenu whose items are made as it opens
};

std::span<const MenuEntry> menuTree();
// Whether entry i of the tree opens a submenu: one with items below it, or one filled as it opens.
bool opensSubmenu(size_t i);

} // namespace virlo
