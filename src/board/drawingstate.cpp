/*
 * Saves a surface's drawing state and sets it again; restoreAfter works on a copy, so the saved
 * state can be reused.
 */
#include "board/drawingstate.h"

namespace virlo {

DrawingState DrawingState::of(const Surface& canvas) {
    return {canvas.pen(),      canvas.fill(),     canvas.bold(),
            canvas.fontSize(), canvas.currentX(), canvas.currentY()};
}

void DrawingState::restore(Surface& canvas) const {
    canvas.setPenWidth(pen.width);
    canvas.setPenStyle(pen.style);
    canvas.setPenColor(pen.color);
    canvas.setFillPattern(fill.pattern);
    canvas.setFillColor(fill.color);
    canvas.setBold(bold);
    canvas.setFontSize(fontSize);
    canvas.setCurrentPosition(x, y);
}

void DrawingState::restoreAfter(Surface& canvas, bool drewNothing) const {
    DrawingState after = *this;
    // The saved position comes from another moment, and restore sets it unconditionally, so the
    // present one is put in its place first.
    if (drewNothing) {
        after.x = canvas.currentX();
        after.y = canvas.currentY();
    }
    after.restore(canvas);
}

} // namespace virlo
