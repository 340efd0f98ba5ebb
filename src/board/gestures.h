// The board's pointer handling: selecting cells (a click, Ctrl+click, a rubber band) and links,
// dragging the selected cells with the feedback rectangle and dropping them, linking the
// selected cell to another with Shift, panning, the wheel, and the caption.
#pragma once

namespace virlo {

struct App;

// Buttons: 1 left, 2 right, 4 middle. Modifiers: 1 Shift, 2 Ctrl, 4 Alt. Both sets are
// compared as a whole. x and y are board units.
void canvas_MouseDown(App& app, int button, int shift, float x, float y);
void canvas_MouseMove(App& app, int button, int shift, float x, float y);
void canvas_MouseUp(App& app, int button, int shift, float x, float y);

// The wheel, in whole notches (positive: turned away from the user, or tilted left). Ctrl zooms
// one step per notch; otherwise the board moves inside the window, sideways with Shift or a
// tilt. Neither marks the project modified.
inline constexpr float kWheelStepMm = 10; // window units per notch
void canvas_MouseWheel(App& app, int shift, int notchesX, int notchesY);

// Every selected cell moves by the distance from (fromX, fromY) to (toX, toY), as a drop moves
// them. A cell left of or above the board's origin shifts every cell back to a margin of 10,
// once, from the cell that went furthest, and moves the board so the cells stay where the user
// sees them. Marks the project modified when a cell moved; draws nothing.
void moveSelectedCells(App& app, float fromX, float fromY, float toX, float toY);

// Appends the link source → target unless it links a cell to itself or already exists. Every
// attempt between two different cells marks the project modified.
void addLink(App& app, int source, int target);

} // namespace virlo
