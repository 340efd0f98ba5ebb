// The surface's state around one drawing: what a drawing made once can be put in the picture
// again in place of drawing it anew, when it begins in the same look; after it, the surface is
// put in the look and at the position that drawing left.
//
// A look here is the surface's PenLook without the font's name: within one redraw every look
// has the name the layout context holds, for no drawing sets a name, and the redraw reuses
// nothing across a change of it. Leaving the name out spares a string compare and copy on
// every drawing reused.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/penstate.h"
#include "platform/surface.h"

namespace virlo {

// Whether two looks are the same, their font names aside.
bool sameDrawingLook(const PenLook& a, const PenLook& b);

// Puts the surface in the look a drawing left, and at the position it left; a drawing that drew
// nothing left the current position where it was. The font's name stays as it is.
void restoreAfter(Surface& canvas, const PenLook& look, float x, float y, bool drewNothing);
inline void restoreAfter(Surface& canvas, const PenState& after, bool drewNothing) {
    restoreAfter(canvas, after.look, after.x, after.y, drewNothing);
}

// The few looks drawings begin and end in, each kept once under a number, so that what is
// remembered of every drawing stays small. Looks that differ in their font name alone share one.
class DrawingStates {
public:
    std::uint32_t idOf(const PenLook& look);
    const PenLook& operator[](std::uint32_t id) const { return looks_[id]; }

private:
    struct Hash {
        size_t operator()(const PenLook& look) const;
    };
    struct Same {
        bool operator()(const PenLook& a, const PenLook& b) const { return sameDrawingLook(a, b); }
    };
    std::vector<PenLook> looks_;
    std::unordered_map<PenLook, std::uint32_t, Hash, Same> ids_;
    std::uint32_t last_ = 0; // most drawings share the look of the one before
};

} // namespace virlo
