// Measuring the layouts of a board's cells ahead of drawing them, on several threads.
#pragma once

namespace virlo {

struct App;
struct RedrawOptions;
class CellLayouts;

// Measures the layouts of the cells that have none in kept, on the threads the options give a
// board of this size (nothing when it is too small, or kept is null, or the text metrics cannot
// be used from other threads), and keeps them. Each layout depends on its texts alone, so the
// threads change none of them.
void measureLayoutsAhead(App& app, CellLayouts* kept, const RedrawOptions& options);

} // namespace virlo
