#include "board/navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app.h"
#include "board/hittest.h"
#include "board/readingorder.h"
#include "board/redraw/redraw.h"
#include "board/selection.h"
#include "board/viewport.h"
#include "platform/inputcodes.h"

namespace virlo {
namespace {

// The drawn boxes of the plan's cells, from the parsed copies hit testing keeps: one pass over
// them answers each key, with no record read again.
struct DrawnBoxes {
    explicit DrawnBoxes(const App& app) : boxes(parsedCellBoxes(app).of(app.store.sizeList)) {
        count = std::min(app.store.itemList.count(), static_cast<int>(boxes.size()));
    }
    const Box& operator[](int i) const { return boxes[static_cast<size_t>(i)]; }
    bool reads(int i, int j) const { return readsBefore((*this)[i], i, (*this)[j], j); }
    bool holds(int i) const { return i >= 0 && i < count; }

    const std::vector<Box>& boxes;
    int count = 0;
};

// The first of the cells in reading order, or -1 for none.
int firstInReadingOrder(const DrawnBoxes& boxes, const std::vector<int>& cells) {
    int first = -1;
    for (int i : cells)
        if (boxes.holds(i) && (first == -1 || boxes.reads(i, first)))
            first = i;
    return first;
}

// Cell i selected alone and shown whole; the beep when there is no cell to go to.
void showCell(App& app, int i) {
    if (i == -1) {
        app.toolkit.beep();
        return;
    }
    selectCellAlone(app, i);
    bringIntoView(app, drawnCellBox(app, i));
}

} // namespace

std::optional<Direction> arrowDirection(int keyCode) {
    switch (keyCode) {
    case kLeftArrow:
        return Direction{-1, 0};
    case kUpArrow:
        return Direction{0, -1};
    case kRightArrow:
        return Direction{1, 0};
    case kDownArrow:
        return Direction{0, 1};
    default:
        return std::nullopt;
    }
}

int navigationOrigin(const App& app) {
    const DrawnBoxes boxes(app);
    if (boxes.holds(app.state.selectedCell))
        return app.state.selectedCell;
    return firstInReadingOrder(boxes, selectedPlanCells(app));
}

int cellInDirection(const App& app, int from, Direction direction) {
    const DrawnBoxes boxes(app);
    if (!boxes.holds(from))
        return -1;
    // Centres in double: the halves of float sums are exact there, so equal distances tie.
    auto centre = [&boxes](int i, bool y) {
        const Box& b = boxes[i];
        return y ? (double{b.y1} + b.y2) / 2 : (double{b.x1} + b.x2) / 2;
    };
    const double fromX = centre(from, false);
    const double fromY = centre(from, true);
    int best = -1;
    double bestDistance = 0;
    double bestAcross = 0;
    for (int j = 0; j < boxes.count; ++j) {
        const double ox = centre(j, false) - fromX;
        const double oy = centre(j, true) - fromY;
        const double along = ox * direction.dx + oy * direction.dy;
        const double across = std::abs(ox * direction.dy - oy * direction.dx);
        if (!(along > 0) || across > along)
            continue;
        const double distance = ox * ox + oy * oy;
        const bool nearer =
            best == -1 || distance < bestDistance ||
            (distance == bestDistance &&
             (across < bestAcross || (across == bestAcross && boxes.reads(j, best))));
        if (nearer) {
            best = j;
            bestDistance = distance;
            bestAcross = across;
        }
    }
    return best;
}

int firstShownCell(const App& app) {
    const int shown = firstInReadingOrder(DrawnBoxes(app), cellsMeeting(app, shownBoardArea(app)));
    return shown != -1 ? shown : cellInReadingOrder(app, -1, false);
}

int cellInReadingOrder(const App& app, int from, bool backwards) {
    const DrawnBoxes boxes(app);
    // Whether cell a comes before cell b in the order the step goes.
    auto before = [&boxes, backwards](int a, int b) {
        return backwards ? boxes.reads(b, a) : boxes.reads(a, b);
    };
    int first = -1;
    int next = -1;
    for (int j = 0; j < boxes.count; ++j) {
        if (first == -1 || before(j, first))
            first = j;
        if (boxes.holds(from) && before(from, j) && (next == -1 || before(j, next)))
            next = j;
    }
    return next != -1 ? next : first;
}

void arrowToCell(App& app, Direction direction) {
    const int from = navigationOrigin(app);
    showCell(app, from == -1 ? firstShownCell(app) : cellInDirection(app, from, direction));
}

void tabToCell(App& app, bool backwards) {
    showCell(app, cellInReadingOrder(app, navigationOrigin(app), backwards));
}

} // namespace virlo
