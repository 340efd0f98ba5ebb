// Shift with an arrow key: the selected cells move a few board units that way, as a group drop
// moves them, and a run of such moves without anything else between them is one step of undo.
#pragma once

#include "board/navigation.h"

namespace virlo {

struct App;

inline constexpr float kNudgeDistance = 10; // board units per key press

// Moves every selected cell kNudgeDistance that way and redraws; past the board's origin the
// board is shifted back as a drop shifts it. Nothing happens while no cell is selected.
void nudgeSelection(App& app, Direction direction);

} // namespace virlo
