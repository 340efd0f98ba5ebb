// The view: zoom steps, the board's scale at start-up, shifting every cell, compressing the
// board to the cells' extent, and putting the board back in the window's corner.
#pragma once

namespace virlo {

struct App;

void zoomIn(App& app);
void zoomOut(App& app);
// One zoom step in and one out: leaves zoomFactor at 2 and the (empty) board drawn.
void boardScaleSetup(App& app);
void moveAllCells(App& app, float dx, float dy);
// True when any cell's record changed.
bool compressBoard(App& app);

void zomminmenu_Click(App& app);
void zoomoutmenu_Click(App& app);
void resetview_Click(App& app);
void compress_Click(App& app);

} // namespace virlo
