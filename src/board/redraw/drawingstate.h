// The surface's state around one drawing: what a drawing made once can be put in the picture
// again in place of drawing it anew, when it begins in the same look; after it, the surface is
// put in the look and at the position that drawing left.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/penstate.h"
#include "platform/surface.h"

namespace virlo {

// Puts the surface in the look a drawing left, and at the position it left; a drawing that drew
// nothing left the current position where it was.
void restoreAfter(Surface& canvas, const PenLook& look, float x, float y, bool drewNothing);
inline void restoreAfter(Surface& canvas, const PenState& after, bool drewNothing) {
    restoreAfter(canvas, after.look, after.x, after.y, drewNothing);
}

// The few looks drawings begin and end in, each kept once under a number, so that what is
// remembered of every drawing stays small.
class DrawingStates {
public:
    std::uint32_t idOf(const PenLook& look);
    const PenLook& operator[](std::uint32_t id) const { return looks_[id]; }

private:
    struct Hash {
        size_t operator()(const PenLook& look) const;
    };
    std::vector<PenLook> looks_;
    std::unordered_map<PenLook, std::uint32_t, Hash> ids_;
    std::uint32_t last_ = 0; // most drawings share the look of the one before
};

} // namespace virlo
