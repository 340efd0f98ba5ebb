#include "board/view.h"

#include <algorithm>
#include <limits>

#include "app/app.h"
#include "board/redraw/redraw.h"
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

// A stored position as read, but never beyond the float range: a position no float holds
// counts as the largest float, so a shift can still bring it back onto the board.
double positionValue(const std::string& record, std::string_view tag) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return std::clamp(numberValue(getTagValue(record, tag)), -kMax, kMax);
}

// Rewrites every cell's position with the new one computed from the old, as 32-bit floats;
// true when any record's text changed.
template <typename NewPosition> bool placeAllCells(App& app, NewPosition newPosition) {
    TextList& items = app.store.itemList;
    const int count = items.count();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const std::string& item = items.line(i);
        const float x = narrowToFloat(newPosition(positionValue(item, "positionX"), 0));
        const float y = narrowToFloat(newPosition(positionValue(item, "positionY"), 1));
        std::string moved =
            setTagValue(setTagValue(item, "positionX", numberText(x)), "positionY", numberText(y));
        changed = changed || moved != item;
        items.replace(i, std::move(moved));
    }
    return changed;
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

void moveAllCells(App& app, float dx, float dy) {
    placeAllCells(app, [&](double value, int axis) { return value + (axis == 0 ? dx : dy); });
}

bool compressBoard(App& app) {
    const TextList& items = app.store.itemList;
    if (items.count() == 0)
        return false;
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
    // Each cell keeps its distance from the smallest position and gets the margin of 10 on
    // top. Subtracting first keeps that margin also far from the origin, where adding
    // 10 - minX would lose it.
    const bool moved = placeAllCells(app, [&](double value, int axis) {
        return value - static_cast<double>(axis == 0 ? minX : minY) + 10;
    });

    // The widest a cell can be serves as the margin to the right and below.
    const double zoom = app.state.zoomFactor;
    const double margin = app.state.maximumCellWidth;
    app.canvas.setHeight(narrowToFloat(maxY * zoom - minY * zoom + margin * zoom));
    app.canvas.setWidth(narrowToFloat(maxX * zoom - minX * zoom + margin * zoom));
    app.toolkit.processPendingEvents();
    return moved;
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
    // Cells moved to the corner are a change to the plan like any other: the next quit asks
    // before it is lost, and undo takes it back.
    if (compressBoard(app))
        app.state.markModified();
    app.canvas.clear();
    redrawAll(app);
}

} // namespace virlo
