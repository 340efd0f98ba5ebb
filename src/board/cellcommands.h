// Commands on a set of cells at once, shared by the board's keys and the clipboard.
#pragma once

#include <vector>

namespace virlo {

struct App;

// Removes the cells (indices into itemList, in any order) with their boxes and long
// descriptions, clears the cell selection and redraws, which drops the links that named them;
// marks the project modified when any went. Asks nothing.
void deleteCells(App& app, const std::vector<int>& cells);

} // namespace virlo
