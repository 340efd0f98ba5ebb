#include "board/nudge.h"

#include "app/app.h"
#include "board/gestures.h"
#include "board/history.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"

namespace virlo {

void nudgeSelection(App& app, Direction direction) {
    if (selectedPlanCells(app).empty())
        return;
    // Asked before anything moves, so the cells' lines set again merge into the run's step.
    if (EditHistory* history = editHistory(app))
        history->joinPreviousStep();
    moveSelectedCells(app, 0, 0, kNudgeDistance * static_cast<float>(direction.dx),
                      kNudgeDistance * static_cast<float>(direction.dy));
    redrawAll(app);
}

} // namespace virlo
