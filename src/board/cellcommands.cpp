#include "board/cellcommands.h"

#include "app/app.h"
#include "board/redraw/redraw.h"

namespace virlo {

void deleteCells(App& app, const std::vector<int>& cells) {
    Store& store = app.store;
    std::vector<bool> remove(static_cast<size_t>(store.itemList.count()), false);
    bool any = false;
    for (int i : cells)
        if (i >= 0 && i < store.itemList.count())
            any = remove[static_cast<size_t>(i)] = true;
    if (!any)
        return;
    // One cell goes by the single removal, which the name index and the parsed boxes follow
    // in place; several in one pass over each list.
    if (cells.size() == 1)
        store.removeMethod(cells.front());
    else
        store.removeMethods(remove);
    app.state.selectedCell = -1;
    app.state.alsoSelectedCells.clear();
    redrawAll(app);
    app.state.markModified();
}

} // namespace virlo
