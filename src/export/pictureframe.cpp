#include "export/pictureframe.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/app.h"
#include "board/parsedboxes.h"
#include "board/redraw/redraw.h"
#include "core/codec.h"

namespace virlo {
namespace {

// A part of the board in millimetres from its top-left corner.
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Area wholeBoard(const Surface& canvas) {
    return {0, 0, canvas.width(), canvas.height()};
}

// A cell without a name is not drawn, and its line of sizeList holds no box of this board.
bool isDrawn(const std::string& record) {
    return !tagValueIn(record, "methodName").empty();
}

// The boxes of the drawn cells and the margin round them, in board units; none when no cell
// is drawn. Links run between the boxes, so they lie within them too.
std::optional<Area> drawnCellsBounds(const App& app) {
    const TextList& items = app.store.itemList;
    const std::vector<Box>& boxes = parsedCellBoxes(app).of(app.store.sizeList);
    const int count = std::min(items.count(), static_cast<int>(boxes.size()));
    std::optional<Area> bounds;
    for (int i = 0; i < count; ++i) {
        if (!isDrawn(items.line(i)))
            continue;
        const Box& b = boxes[static_cast<size_t>(i)];
        const Area box{std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2),
                       std::max(b.y1, b.y2)};
        if (!bounds) {
            bounds = box;
            continue;
        }
        bounds->left = std::min(bounds->left, box.left);
        bounds->top = std::min(bounds->top, box.top);
        bounds->right = std::max(bounds->right, box.right);
        bounds->bottom = std::max(bounds->bottom, box.bottom);
    }
    return bounds;
}

// The drawn cells and their margin in millimetres, kept on the board; the whole board when no
// cell is drawn.
Area croppedToCells(const App& app) {
    const Area board = wholeBoard(app.canvas);
    const std::optional<Area> cells = drawnCellsBounds(app);
    if (!cells)
        return board;
    const double unit = app.canvas.unitLength();
    return {std::clamp((cells->left - kCropMargin) * unit, board.left, board.right),
            std::clamp((cells->top - kCropMargin) * unit, board.top, board.bottom),
            std::clamp((cells->right + kCropMargin) * unit, board.left, board.right),
            std::clamp((cells->bottom + kCropMargin) * unit, board.top, board.bottom)};
}

// The resolution that makes the area the asked size: the smaller when both a width and a
// height are asked, so the picture fits both.
double fittedPixelsPerMm(const Area& area, const PictureSizing& sizing, double pixelsPerMm) {
    std::optional<double> fitted;
    const auto fit = [&](std::int64_t pixels, double millimetres) {
        if (pixels <= 0 || !(millimetres > 0))
            return;
        const double asked = static_cast<double>(pixels) / millimetres;
        fitted = fitted ? std::min(*fitted, asked) : asked;
    };
    fit(sizing.fitWidth, area.right - area.left);
    fit(sizing.fitHeight, area.bottom - area.top);
    return fitted.value_or(pixelsPerMm);
}

// A distance from the board's edge in whole pixels. A board stretched by a cell placed absurdly
// far out gives more pixels than any picture has; they are held to a count the writers can
// still name when they refuse such a picture.
std::int64_t pixelsAt(double millimetres, double pixelsPerMm) {
    constexpr double kMostPixels = 0x1p62;
    return std::llround(std::clamp(millimetres * pixelsPerMm, 0.0, kMostPixels));
}

// One side of the frame: both edges rounded to whole pixels the same way, so neighbouring
// frames and the board's own size agree; at least one pixel. A size asked for exactly is kept,
// moved back onto the board if its rounding takes it a pixel past the edge.
void placeSide(double from, double to, double boardEnd, double pixelsPerMm, std::int64_t asked,
               std::int64_t& start, std::int64_t& length) {
    start = pixelsAt(from, pixelsPerMm);
    length = std::max<std::int64_t>(1, pixelsAt(to, pixelsPerMm) - start);
    if (asked <= 0 || std::llabs(length - asked) > 1)
        return;
    length = asked;
    start = std::max<std::int64_t>(0, std::min(start, pixelsAt(boardEnd, pixelsPerMm) - asked));
}

} // namespace

PictureFrame pictureFrameOf(const App& app, double pixelsPerMm, const PictureSizing& sizing) {
    const Area board = wholeBoard(app.canvas);
    const Area area = sizing.crop == PictureCrop::Cells ? croppedToCells(app) : board;
    const bool fitted = sizing.fitWidth > 0 || sizing.fitHeight > 0;
    PictureFrame frame;
    frame.background = sizing.background;
    frame.pixelsPerMm =
        fitted ? fittedPixelsPerMm(area, sizing, pixelsPerMm) : pixelsPerMm * sizing.scale;
    placeSide(area.left, area.right, board.right, frame.pixelsPerMm, sizing.fitWidth, frame.left,
              frame.width);
    placeSide(area.top, area.bottom, board.bottom, frame.pixelsPerMm, sizing.fitHeight, frame.top,
              frame.height);
    return frame;
}

std::function<std::string(std::uint64_t layer)> cellTitles(const App& app) {
    return [&app](std::uint64_t layer) -> std::string {
        const TextList& items = app.store.itemList;
        if (layer >= static_cast<std::uint64_t>(items.count()))
            return {};
        const std::string& record = items.line(static_cast<int>(layer));
        std::string title = getTagValue(record, "methodName");
        if (title.empty())
            return {};
        const std::string summary = getTagValue(record, "shortDescription");
        if (!summary.empty())
            title += "\n" + summary;
        return title;
    };
}

} // namespace virlo
