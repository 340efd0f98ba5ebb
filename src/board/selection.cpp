/*
 * Keeps the selection in two parts, selectedCell and the ascending alsoSelectedCells that leaves
 * it out, and merges them into one sorted list for readers. selectCells writes both parts, then
 * redraws just the cells whose mark differs; selectAllCells goes through it. The binary searches
 * rely on the ascending order.
 */
#include "board/selection.h"

#include <algorithm>

#include "app/app.h"
#include "board/cell.h"

namespace virlo {

std::vector<int> selectedCells(const State& s) {
    std::vector<int> cells = s.alsoSelectedCells;
    if (s.selectedCell != -1)
        cells.insert(std::lower_bound(cells.begin(), cells.end(), s.selectedCell), s.selectedCell);
    return cells;
}

int selectedCellCount(const State& s) {
    return static_cast<int>(s.alsoSelectedCells.size()) + (s.selectedCell != -1 ? 1 : 0);
}

std::vector<int> selectedPlanCells(const App& app) {
    std::vector<int> cells = selectedCells(app.state);
    // Ascending order puts indices past the list's end last: with 5 lines, {1, 4, 6} becomes {1,
    // 4}.
    cells.erase(std::lower_bound(cells.begin(), cells.end(), app.store.itemList.count()),
                cells.end());
    return cells;
}

void selectCells(App& app, std::vector<int> cells, int current) {
    State& s = app.state;
    const int count = app.store.itemList.count();
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    cells.erase(
        std::remove_if(cells.begin(), cells.end(), [count](int i) { return i < 0 || i >= count; }),
        cells.end());
    // Tested after the filtering, so a current that survives is in cells and the erase below finds
    // it.
    if (!std::binary_search(cells.begin(), cells.end(), current))
        current = -1;

    const std::vector<int> before = selectedCells(s);
    s.selectedCell = current;
    s.alsoSelectedCells = cells;
    if (current != -1)
        s.alsoSelectedCells.erase(
            std::lower_bound(s.alsoSelectedCells.begin(), s.alsoSelectedCells.end(), current));

    // Only the cells whose mark changed are drawn, new marks first as a click does.
    std::vector<int> changed;
    // From {1, 2} to {2, 5} the change is {1, 5}, and 5 is drawn first. The old selection can hold
    // indices past the list's end, hence the check in the loop.
    std::set_symmetric_difference(cells.begin(), cells.end(), before.begin(), before.end(),
                                  std::back_inserter(changed));
    std::stable_partition(changed.begin(), changed.end(),
                          [&s](int i) { return s.cellSelected(i); });
    for (int i : changed)
        if (i < count)
            drawCell(app, i);
}

void selectAllCells(App& app) {
    std::vector<int> all(static_cast<size_t>(app.store.itemList.count()));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    selectCells(app, std::move(all), app.state.selectedCell);
}

} // namespace virlo
