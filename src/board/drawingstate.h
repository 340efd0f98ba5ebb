// The surface's drawing state around one drawing, the current position aside: what a drawing
// made once can be put in the picture again in place of drawing it anew, when it begins in the
// same state.
#pragma once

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

} // namespace virlo
