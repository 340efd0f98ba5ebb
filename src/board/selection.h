// The cells selected together: selectedCell, the one that commands on one cell act on, and
// the cells selected with it. Changing the selection draws again the cells whose mark changed.
#pragma once

#include <vector>

namespace virlo {

struct App;
struct State;

// Every selected cell, ascending.
std::vector<int> selectedCells(const State& s);
int selectedCellCount(const State& s);
// Every selected cell that is a line of itemList, ascending: what commands on the selection act
// on, since a selection can outlive its lines until the next redraw trims it.
std::vector<int> selectedPlanCells(const App& app);

// The selection becomes exactly cells (in any order; duplicates and indices outside itemList
// are dropped), with current as selectedCell: one of them, or -1 for none. Cells that gain or
// lose the mark are drawn again; the link selection is left as it is.
void selectCells(App& app, std::vector<int> cells, int current);
// Every cell of the plan, selectedCell kept.
void selectAllCells(App& app);

} // namespace virlo
