#include "board/view.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "board/redraw/redraw.h"
#include "core/codec.h"
#include "core/numbers.h"
#include "platform/chunkedwork.h"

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

// A big board's cells are read and rewritten on threads, this many to a chunk.
constexpr size_t kCellsPerChunk = 2048;

size_t cellChunks(const TextList& items) {
    return (static_cast<size_t>(items.count()) + kCellsPerChunk - 1) / kCellsPerChunk;
}

unsigned threadsFor(size_t chunks) {
    return static_cast<unsigned>(std::clamp<size_t>(processorsToUse(), 1, chunks));
}

// Calls work(i) for every cell i, a chunk of cells at a time on threads; perChunk(chunk) on
// this thread, in order, once a chunk is done.
template <typename Work, typename PerChunk>
void forEveryCell(const TextList& items, size_t lead, Work work, PerChunk perChunk) {
    const size_t count = static_cast<size_t>(items.count());
    const size_t chunks = cellChunks(items);
    if (chunks == 0)
        return;
    const unsigned threads = threadsFor(chunks);
    ChunkedWork cells(chunks, threads - 1, std::min(chunks, lead * threads),
                      [&](unsigned, size_t chunk) {
                          const size_t end = std::min(count, (chunk + 1) * kCellsPerChunk);
                          for (size_t i = chunk * kCellsPerChunk; i < end; ++i)
                              work(i);
                      });
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        cells.waitFor(chunk);
        perChunk(chunk);
    }
}

// A stored position as read, but never beyond the float range: a position no float holds
// counts as the largest float, so a shift can still bring it back onto the board.
double positionValue(double read) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return std::clamp(read, -kMax, kMax);
}

double readPosition(const std::string& record, std::string_view tag) {
    return numberValue(getTagValue(record, tag));
}

// Rewrites every cell's position with the one newPlace(i, record) gives (x and y as 32-bit
// floats); true when any record's text changed. The new records are made on threads a few
// chunks ahead; this thread puts them into the list in order, so that the history is told of
// each as before. A thread reads only lines of chunks not yet put in.
template <typename NewPlace> bool placeAllCells(App& app, NewPlace newPlace) {
    TextList& items = app.store.itemList;
    std::vector<std::vector<std::string>> moved(cellChunks(items));
    bool changed = false;
    forEveryCell(
        items, 2,
        [&](size_t i) {
            const std::string& item = items.line(static_cast<int>(i));
            const auto [x, y] = newPlace(i, item);
            if (i % kCellsPerChunk == 0)
                moved[i / kCellsPerChunk].reserve(kCellsPerChunk);
            moved[i / kCellsPerChunk].push_back(setTagValue(
                setTagValue(item, "positionX", numberText(x)), "positionY", numberText(y)));
        },
        [&](size_t chunk) {
            for (size_t k = 0; k < moved[chunk].size(); ++k) {
                const int i = static_cast<int>(chunk * kCellsPerChunk + k);
                changed = changed || moved[chunk][k] != items.line(i);
                items.replace(i, std::move(moved[chunk][k]));
            }
            std::vector<std::string>().swap(moved[chunk]);
        });
    return changed;
}

// The smallest and largest position of the cells, as a scan from the first cell finds them.
struct Extent {
    float minX, maxX, minY, maxY;
    void take(float x, float y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void take(const Extent& later) {
        minX = std::min(minX, later.minX);
        maxX = std::max(maxX, later.maxX);
        minY = std::min(minY, later.minY);
        maxY = std::max(maxY, later.maxY);
    }
};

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
    placeAllCells(app, [&](size_t, const std::string& item) {
        return std::pair{narrowToFloat(positionValue(readPosition(item, "positionX")) + dx),
                         narrowToFloat(positionValue(readPosition(item, "positionY")) + dy)};
    });
}

bool compressBoard(App& app) {
    const TextList& items = app.store.itemList;
    if (items.count() == 0)
        return false;
    // Each position is read once; each chunk's extent is taken from its own first cell and
    // the chunks in order, which finds what one scan would, as no position is NaN.
    std::vector<double> xs(static_cast<size_t>(items.count()));
    std::vector<double> ys(xs.size());
    std::vector<Extent> chunkExtents(cellChunks(items));
    forEveryCell(
        items, cellChunks(items),
        [&](size_t i) {
            const std::string& item = items.line(static_cast<int>(i));
            xs[i] = readPosition(item, "positionX");
            ys[i] = readPosition(item, "positionY");
            const float x = narrowToFloat(xs[i]);
            const float y = narrowToFloat(ys[i]);
            Extent& extent = chunkExtents[i / kCellsPerChunk];
            if (i % kCellsPerChunk == 0)
                extent = {x, x, y, y};
            else
                extent.take(x, y);
        },
        [](size_t) {});
    Extent extent = chunkExtents[0];
    for (size_t chunk = 1; chunk < chunkExtents.size(); ++chunk)
        extent.take(chunkExtents[chunk]);
    const float minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
    // Each cell keeps its distance from the smallest position and gets the margin of 10 on
    // top. Subtracting first keeps that margin also far from the origin, where adding
    // 10 - minX would lose it.
    const bool moved = placeAllCells(app, [&](size_t i, const std::string&) {
        return std::pair{narrowToFloat(positionValue(xs[i]) - static_cast<double>(minX) + 10),
                         narrowToFloat(positionValue(ys[i]) - static_cast<double>(minY) + 10)};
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
