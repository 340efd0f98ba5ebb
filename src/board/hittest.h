// Which cell or link lies under a board point, answered from the boxes the board last drew
// (sizeList and linkSizeList); the first entry hit in list order wins.
#pragma once

namespace virlo {

struct App;

// Index of the first cell whose drawn box strictly contains (x, y), or -1.
int cellAt(const App& app, float x, float y);
// Index of the first link whose drawn line passes within 2 board units of (x, y), or -1.
int linkAt(const App& app, float x, float y);

} // namespace virlo
