/*
 * Replays one history step in either direction, then selects the cells it rewrote and redraws the
 * board. Line stamps tell which cells those are.
 */
#include "board/undo.h"

#include "app/app.h"
#include "board/history.h"
#include "board/redraw/redraw.h"

namespace virlo {
namespace {

// The cells whose records the replay set become the selection, so the user sees what came
// back or moved.
void selectReplayedCells(App& app, std::uint64_t since) {
    State& s = app.state;
    const TextList& items = app.store.itemList;
    s.alsoSelectedCells.clear();
    s.selectedCell = -1;
    for (int i = 0; i < items.count(); ++i) {
        if (items.stamp(i) <= since)
            continue;
        // The last match ends as selectedCell: 2, 5, 7 give {2, 5} and 7, still ascending.
        if (s.selectedCell != -1)
            s.alsoSelectedCells.push_back(s.selectedCell);
        s.selectedCell = i;
    }
    s.selectedLink = -1;
}

bool replay(App& app, bool forward) {
    EditHistory* history = editHistory(app);
    // Read before the replay, so that lines it sets carry later stamps.
    const std::uint64_t since = TextList::lastStampGiven();
    if (!history || !(forward ? history->redo() : history->undo())) {
        app.toolkit.beep();
        return false;
    }
    selectReplayedCells(app, since);
    redrawAll(app);
    State& s = app.state;
    s.markModified();
    // Set after markModified, so the history's answer stands.
    s.isSaved = history->atCleanStep();
    return true;
}

} // namespace

bool undoLastStep(App& app) {
    return replay(app, false);
}

bool redoNextStep(App& app) {
    return replay(app, true);
}

} // namespace virlo
