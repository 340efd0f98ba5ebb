// The part of the board the window shows, and going to a cell: the board is panned as a drag
// with the right button pans it, so its place stays whole window units.
#pragma once

#include "board/parsedboxes.h"

namespace virlo {

struct App;

// The board area the client area shows, in board units (x1 <= x2, y1 <= y2).
Box shownBoardArea(const App& app);
// Pans the board so that the board point (x, y) stands in the middle of the client area.
void centreBoardOn(App& app, float x, float y);
// Pans the board the least so that the box is shown whole, with up to 10 units of board beside
// it; a box larger than the client area shows its top-left corner. Nothing moves when it is
// shown so already.
void bringIntoView(App& app, Box box);
// Selects cell i alone, as a click on it does, without a drag to follow.
void selectCellAlone(App& app, int i);
// Selects cell i alone and centres the board on its drawn box: where find and the cell menu go.
void goToCell(App& app, int i);

} // namespace virlo
