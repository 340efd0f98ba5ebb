// Which cell or link lies under a board point, answered from the boxes the board last drew
// (sizeList and linkSizeList); the first entry hit in list order wins.
#pragma once

#include <vector>

#include "board/parsedboxes.h"

namespace virlo {

struct App;

// The box record of cell i as hit testing reads it (line i of sizeList), from the parsed
// copies it keeps, so links need not parse the record text again.
Box drawnCellBox(const App& app, int i);
// Tells hit testing the box of every line of sizeList as it stands, read elsewhere with
// readBox, so it need not read them again.
void takeDrawnCellBoxes(const App& app, std::vector<Box> boxes);

// Index of the first cell whose drawn box strictly contains (x, y), or -1.
int cellAt(const App& app, float x, float y);
// Every cell whose drawn box meets the area (x1 <= x2, y1 <= y2), edges that only touch
// included, ascending. A box without an inside, such as a new cell's before it is drawn, meets
// nothing, as it is never hit.
std::vector<int> cellsMeeting(const App& app, Box area);
// Index of the first link whose drawn line passes within 2 board units of (x, y), or -1.
int linkAt(const App& app, float x, float y);

} // namespace virlo
