#include "board/viewport.h"

#include <algorithm>

#include "app/app.h"
#include "board/hittest.h"
#include "board/links.h"
#include "board/selection.h"
#include "core/numbers.h"

namespace virlo {
namespace {

// The board's place in whole window units, as a pan leaves it.
void panTo(App& app, double left, double top) {
    const float l = static_cast<float>(roundToInt32(left));
    const float t = static_cast<float>(roundToInt32(top));
    if (l != app.canvas.left() || t != app.canvas.top())
        app.canvas.move(l, t);
}

} // namespace

Box shownBoardArea(const App& app) {
    const ClientArea client = app.toolkit.mainClientArea();
    const Surface& c = app.canvas;
    const float unit = c.unitLength();
    return {-c.left() / unit, -c.top() / unit, (client.width - c.left()) / unit,
            (client.height - c.top()) / unit};
}

void centreBoardOn(App& app, float x, float y) {
    const ClientArea client = app.toolkit.mainClientArea();
    const double unit = app.canvas.unitLength();
    panTo(app, client.width / 2.0 - x * unit, client.height / 2.0 - y * unit);
}

void bringIntoView(App& app, Box box) {
    const Box shown = shownBoardArea(app);
    // A little board is left beside the box where there is room, so that it does not end on
    // the window's edge, where rounding the board's place to whole units could cut it.
    constexpr float kMargin = 10;
    const float marginX = std::clamp(((shown.x2 - shown.x1) - (box.x2 - box.x1)) / 2, 0.f, kMargin);
    const float marginY = std::clamp(((shown.y2 - shown.y1) - (box.y2 - box.y1)) / 2, 0.f, kMargin);
    box = {box.x1 - marginX, box.y1 - marginY, box.x2 + marginX, box.y2 + marginY};
    const double unit = app.canvas.unitLength();
    // How far the board's content must move, in board units, on one axis.
    auto shift = [](float low, float high, float shownLow, float shownHigh) -> double {
        if (high - low > shownHigh - shownLow || low < shownLow)
            return shownLow - low;
        if (high > shownHigh)
            return shownHigh - high;
        return 0;
    };
    const double dx = shift(box.x1, box.x2, shown.x1, shown.x2);
    const double dy = shift(box.y1, box.y2, shown.y1, shown.y2);
    if (dx != 0 || dy != 0)
        panTo(app, app.canvas.left() + dx * unit, app.canvas.top() + dy * unit);
}

void selectCellAlone(App& app, int i) {
    selectCells(app, {i}, i);
    const int previousLink = app.state.selectedLink;
    app.state.selectedLink = -1;
    if (previousLink >= 0 && previousLink < app.store.linkList.count())
        drawLinks(app, previousLink);
}

void goToCell(App& app, int i) {
    if (i < 0 || i >= app.store.itemList.count())
        return;
    selectCellAlone(app, i);
    const Box b = drawnCellBox(app, i);
    centreBoardOn(app, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
}

} // namespace virlo
