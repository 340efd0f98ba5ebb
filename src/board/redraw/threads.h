// How many threads the redraw's work on a board takes: one rule for measuring layouts and for
// drawing ahead, set by the options.
#pragma once

#include "board/redraw/redraw.h"

namespace virlo {

// Threads in all, the redraw's own among them, for work on a board of this many cells; 0 when
// the board is too small for threads to pay.
unsigned threadsToUse(const RedrawOptions& options, int cells);

} // namespace virlo
