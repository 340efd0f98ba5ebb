// Undo and redo on the board: the history's step replayed, the cells it touched selected, the
// board redrawn, and the project saved again when the step reached is the one in its file.
#pragma once

namespace virlo {

struct App;

// False when there was no step to take; the beep is sounded then.
bool undoLastStep(App& app);
bool redoNextStep(App& app);

} // namespace virlo
