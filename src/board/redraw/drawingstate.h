// The surface's drawing state around one drawing, the current position aside: what a drawing
// made once can be put in the picture again in place of drawing it anew, when it begins in the
// same state.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"

namespace virlo {

struct DrawingState {
    Pen pen;
    Fill fill;
    bool bold = false;
    float fontSize = 0;
    float x = 0, y = 0; // the current position: set after a drawing, not compared before
    static DrawingState of(const Surface& canvas);
    void restore(Surface& canvas) const;
    // Puts the surface in this state as the one a drawing left; a drawing that drew nothing
    // left the current position where it was.
    void restoreAfter(Surface& canvas, bool drewNothing) const;
    bool sameBefore(const DrawingState& o) const {
        return pen == o.pen && fill == o.fill && bold == o.bold && fontSize == o.fontSize;
    }
};

// The few states drawings begin and end in, each kept once under a number, so that what is
// remembered of every drawing stays small. The current position is not kept.
class DrawingStates {
public:
    std::uint32_t idOf(const DrawingState& state);
    const DrawingState& operator[](std::uint32_t id) const { return states_[id]; }

private:
    struct Hash {
        size_t operator()(const DrawingState& s) const;
    };
    struct Same {
        bool operator()(const DrawingState& a, const DrawingState& b) const {
            return a.sameBefore(b);
        }
    };
    std::vector<DrawingState> states_;
    std::unordered_map<DrawingState, std::uint32_t, Hash, Same> ids_;
    std::uint32_t last_ = 0; // most drawings share the state of the one before
};

} // namespace virlo
