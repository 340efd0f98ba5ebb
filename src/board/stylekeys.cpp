#include "board/stylekeys.h"

namespace virlo {
namespace {

// Digit d takes the colour of palette entry d + 6 (light grey .. white); Ctrl+d a pattern, where
// the pattern 1 (no fill) has no key.
constexpr StyleKey kStyleKeys[] = {
    {1, false, 12632256, "setColorMenu1"}, // light grey
    {2, false, 8421504, "setColorMenu2"},  // dark grey
    {3, false, 16711680, "setColorMenu3"}, // blue
    {4, false, 65280, "setColorMenu4"},    // green
    {5, false, 16776960, "setColorMenu5"}, // cyan
    {6, false, 255, "setColorMenu6"},      // red
    {7, false, 16711935, "setColorMenu7"}, // purple
    {8, false, 65535, "setColorMenu8"},    // yellow
    {9, false, 16777215, "setColorMenu9"}, // white
    {1, true, 0, "setFillMenu1"},          // solid
    {2, true, 2, "setFillMenu2"},          // horizontal stripes
    {3, true, 3, "settFillMenu3"},         // vertical stripes
    {4, true, 4, "setFillMenu4"},          // diagonal stripes, left
    {5, true, 5, "setFillMenu5"},          // diagonal stripes, right
    {6, true, 6, "setFillMenu6"},          // grid
    {7, true, 7, "setFillMenu7"},          // cross
};

} // namespace

std::span<const StyleKey> styleKeys() {
    return kStyleKeys;
}

const StyleKey* styleKeyFor(int keyCode, int shift) {
    for (const StyleKey& key : kStyleKeys)
        if (key.keyCode() == keyCode && key.shift() == shift)
            return &key;
    return nullptr;
}

} // namespace virlo
