#include "board/view.h"

#include <algorithm>

#include "app/app.h"
#include "board/redraw.h"
#include "core/codec.h"
#include "core/numbers.h"

namespace virlo {
namespace {

constexpr float kZoomStep = 0.5f;
constexpr float kZoomMin = 1.0f;
constexpr float kZoomMax = 3.0f;

// Fixes the board unit at the new zoom, then resizes the surface by the zoom ratio so that it
// spans the same board region as before, magnified or shrunk (its corner stays put).
void applyZoomStep(App& app, float previousZoom) {
    Surface& canvas = app.canvas;
    const float zoom = app.state.zoomFactor;
    canvas.setScale(canvas.width() / zoom, canvas.height() / zoom);
    const double ratio = static_cast<double>(zoom) / static_cast<double>(previousZoom);
    canvas.setHeight(narrowToFloat(canvas.height() * ratio));
    canvas.setWidth(narrowToFloat(canvas.width() * ratio));
    redrawAll(app);
}

float position(const std::string& record, std::string_view tag) {
    return numberFloat(getTagValue(record, tag));
}

} // namespace

void zoomIn(App& app) {
    float& zoom = app.state.zoomFactor;
    if (!(zoom < kZoomMax)) {
        app.toolkit.beep();
        return;
    }
    const float previous = zoom;
    zoom += kZoomStep;
    applyZoomStep(app, previous);
}

void zoomOut(App& app) {
    float& zoom = app.state.zoomFactor;
    if (!(zoom > kZoomMin)) {
        app.toolkit.beep();
        return;
    }
    const float previous = zoom;
    zoom -= kZoomStep;
    applyZoomStep(app, previous);
}

void boardScaleSetup(App& app) {
    zoomIn(app);
    zoomOut(app);
}

void moveAllCells(App& app, double dx, double dy) {
    TextList& items = app.store.itemList;
    const int count = items.count();
    for (int i = 0; i < count; ++i) {
        // A position beyond the float range counts as the largest float, so a shift can bring
        // it back onto the board.
        const float x = narrowToFloat(position(items.line(i), "positionX") + dx);
        const float y = narrowToFloat(position(items.line(i), "positionY") + dy);
        items.replace(i, setTagValue(items.line(i), "positionX", numberText(x)));
        items.replace(i, setTagValue(items.line(i), "positionY", numberText(y)));
    }
}

void compressBoard(App& app) {
    const TextList& items = app.store.itemList;
    if (items.count() == 0)
        return;
    float minX = position(items.line(0), "positionX");
    float maxX = minX;
    float minY = position(items.line(0), "positionY");
    float maxY = minY;
    for (int i = 1; i < items.count(); ++i) {
        const float x = position(items.line(i), "positionX");
        const float y = position(items.line(i), "positionY");
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The offsets are taken in double precision: far from the origin a float would lose the
    // margin of 10 in the subtraction.
    moveAllCells(app, 10.0 - minX, 10.0 - minY);

    // The widest a cell can be serves as the margin to the right and below.
    const double zoom = app.state.zoomFactor;
    const double margin = app.state.maximumCellWidth;
    app.canvas.setHeight(narrowToFloat(maxY * zoom - minY * zoom + margin * zoom));
    app.canvas.setWidth(narrowToFloat(maxX * zoom - minX * zoom + margin * zoom));
    app.toolkit.processPendingEvents();
}

void zomminmenu_Click(App& app) {
    zoomIn(app);
}

void zoomoutmenu_Click(App& app) {
    zoomOut(app);
}

void resetview_Click(App& app) {
    app.canvas.setLeft(0);
    app.canvas.setTop(0);
}

void compress_Click(App& app) {
    compressBoard(app);
    app.canvas.clear();
    redrawAll(app);
}

} // namespace virlo
