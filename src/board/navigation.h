// Moving about the board from the keyboard: an arrow key selects the nearest cell that way, Tab
// and Shift+Tab step through the cells in reading order, and each brings its cell into view.
#pragma once

#include <optional>

namespace virlo {

struct App;

// One of the four ways an arrow key points, in board units (y grows downwards).
struct Direction {
    int dx;
    int dy;
};
// The way the arrow key with that code points; none for any other key.
std::optional<Direction> arrowDirection(int keyCode);

// The cell the keys move from: selectedCell; with several cells selected and none of them the
// current one, the first of them in reading order; -1 when no cell is selected.
int navigationOrigin(const App& app);

// The nearest cell seen from cell `from` in that direction, by the centres of the drawn boxes:
// a cell counts when its centre lies ahead (along > 0) within the right angle around the
// direction (|across| <= along, the edges included, a cell straight on the axis too). The
// nearest is the one at the least distance between centres; of equal distances, the one less
// far off the axis, then the first in reading order. -1 when no cell lies that way.
int cellInDirection(const App& app, int from, Direction direction);
// Where an arrow goes with no cell selected: the first cell in reading order among those the
// client area shows (a part of them is enough), else the first of the plan; -1 without cells.
int firstShownCell(const App& app);
// The cell after `from` in reading order, or before it backwards, wrapping round at either end;
// with from -1 the first cell, or backwards the last. -1 without cells.
int cellInReadingOrder(const App& app, int from, bool backwards);

// An arrow key without a modifier: the cell found from navigationOrigin (firstShownCell when
// nothing is selected) is selected alone, as a click selects it, and brought into view. When no
// cell lies that way nothing changes and the beep sounds.
void arrowToCell(App& app, Direction direction);
// Tab, or Shift+Tab backwards: the next cell in reading order from navigationOrigin, selected
// alone and brought into view. Beeps on a board without cells.
void tabToCell(App& app, bool backwards);

} // namespace virlo
