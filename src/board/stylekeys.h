// The board's style keys in one table: a digit alone colours the selected cell, Ctrl with a digit
// gives it a fill pattern, and each key has its item in the "Sett farge" or "Sett fylltype" menu.
#pragma once

#include <cstdint>
#include <span>

#include "platform/inputcodes.h"

namespace virlo {

struct StyleKey {
    int digit;            // 1..9 of the main keyboard row
    bool ctrl;            // with Ctrl held the key sets the fill pattern, alone the colour
    std::int32_t value;   // the colour or the fill pattern it sets
    const char* menuItem; // the objectName of its menu item

    int keyCode() const { return kDigit1 + digit - 1; }
    int shift() const { return ctrl ? kCtrl : 0; }
};

// In the menus' order: the nine colours, then the seven fill patterns.
std::span<const StyleKey> styleKeys();

// The style key pressed as that key code with exactly those modifiers; nullptr for any other key.
const StyleKey* styleKeyFor(int keyCode, int shift);

} // namespace virlo
