#include "board/view.h"

#include "app/app.h"

namespace virlo {

void zoomIn(App&) {}
void zoomOut(App&) {}
void boardScaleSetup(App&) {}
void moveAllCells(App&, float, float) {}
void compressBoard(App&) {}
void zomminmenu_Click(App&) {}
void zoomoutmenu_Click(App&) {}
void resetview_Click(App&) {}
void compress_Click(App&) {}

} // namespace virlo
