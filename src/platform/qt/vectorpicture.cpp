/*
 * Works out where the board's lines and boxes land in a picture made of shapes, and which
 * operations can be left out of it. Placement scales board units to pixels and moves them to the
 * frame's corner; the line and box functions and the reach of ShownOperations build on it. The
 * frame has to pass frameHasSize first, since the reach is found by dividing by the scale.
 * findHiddenRuns then fills the table that shown looks runs up in.
 */
#include "platform/qt/vectorpicture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/qt/qtpixels.h"

namespace virlo {
namespace {

// Whether the run begins with a hatched box that hides every drawing of the earlier run: a box
// of the same corners and pen, or a text wholly inside it.
bool hatchedBoxHides(const DisplayList& picture, const DisplayList::LayerRun& later,
                     const DisplayList::LayerRun& earlier,
                     const std::function<bool(int)>& isHatch) {
    const DrawOpView box = picture.viewAt(later.begin);
    if (box.kind != DrawKind::Rectangle || !isHatch(box.fill.pattern))
        return false;
    for (size_t k = earlier.begin; k < earlier.end; ++k) {
        // Covered operations are left out by shown in any case, so they cannot keep the earlier
        // run in the picture.
        if (picture.coveredAt(k))
            continue;
        const DrawOpView op = picture.viewAt(k);
        const bool sameBox = op.kind == DrawKind::Rectangle && op.x1 == box.x1 && op.y1 == box.y1 &&
                             op.x2 == box.x2 && op.y2 == box.y2 && op.pen == box.pen;
        const BoardRect& inside = box.bounds;
        // The comparisons are strict: a text whose bounds touch the box's edge counts as outside,
        // and the whole earlier run stays.
        const bool textInside = op.kind == DrawKind::Text && op.bounds.left > inside.left &&
                                op.bounds.right < inside.right && op.bounds.top > inside.top &&
                                op.bounds.bottom < inside.bottom;
        if (!sameBox && !textInside)
            return false;
    }
    return true;
}

} // namespace

bool frameHasSize(const Surface& surface, const PictureFrame& frame) {
    const double ppu = frame.pixelsPerMm * surface.unitLength();
    return frame.width > 0 && frame.height > 0 && std::isfinite(ppu) && ppu > 0;
}

Placement::Placement(const Surface& surface, const PictureFrame& frame)
    : ppu(frame.pixelsPerMm * surface.unitLength()), pixelsPerMm(frame.pixelsPerMm),
      left(static_cast<double>(frame.left)), top(static_cast<double>(frame.top)) {}

std::optional<PixelLine> pixelLineOf(const DrawOpView& line, const Placement& place,
                                     bool thinSlanting) {
    const int width = penWidthOf(line.pen);
    PixelLine ends{place.x(line.x1), place.y(line.y1), place.x(line.x2), place.y(line.y2)};
    const double length = std::hypot(ends.x2 - ends.x1, ends.y2 - ends.y1);
    if (!std::isfinite(length) || length == 0)
        return std::nullopt;
    // The axis is judged on the board's own coordinates, before scaling and rounding. Both ends
    // then share one value across the line, so it stays exactly level or upright, while the ends
    // along it are set separately.
    if (line.y1 == line.y2) {
        ends.y1 = ends.y2 = qtStrokeCentre(ends.y1, width);
        ends.x1 = qtEdge(ends.x1);
        ends.x2 = qtEdge(ends.x2);
    } else if (line.x1 == line.x2) {
        ends.x1 = ends.x2 = qtStrokeCentre(ends.x1, width);
        ends.y1 = qtEdge(ends.y1);
        ends.y2 = qtEdge(ends.y2);
    } else if (width == 1 && thinSlanting) {
        const ThinStroke thin = qtThinSlantingLine(ends.x1, ends.y1, ends.x2, ends.y2);
        ends = {thin.x1, thin.y1, thin.x2, thin.y2, thin.width};
    }
    return ends;
}

PixelBox pixelBoxOf(const DrawOpView& box, const Placement& place) {
    // The corners may come in either order: with a scale of 2 and the frame at 0, x1 = 8 and x2 =
    // 3 give left 6 and right 16.
    return {std::min(place.x(box.x1), place.x(box.x2)), std::min(place.y(box.y1), place.y(box.y2)),
            std::max(place.x(box.x1), place.x(box.x2)), std::max(place.y(box.y1), place.y(box.y2))};
}

ShownOperations::ShownOperations(const Surface& surface, const Placement& place,
                                 const PictureFrame& frame)
    : picture_(surface.picture()) {
    // The margin is in pixels, so it is added before dividing by the scale: a widest pen of 3
    // gives 5, and a frame at pixel 100 with a scale of 2 is reached from board position 47.5.
    const double margin = picture_.widestPen() + 2;
    reach_ = BoardRect{static_cast<float>((place.left - margin) / place.ppu),
                       static_cast<float>((place.top - margin) / place.ppu),
                       static_cast<float>((place.left + frame.width + margin) / place.ppu),
                       static_cast<float>((place.top + frame.height + margin) / place.ppu)};
}

void ShownOperations::findHiddenRuns(const std::function<bool(int pattern)>& isHatch) {
    const std::vector<DisplayList::LayerRun>& runs = picture_.layerRuns();
    hiddenRuns_.assign(runs.size(), false);
    std::unordered_map<std::uint64_t, size_t> lastRunOf;
    for (size_t k = 0; k < runs.size(); ++k) {
        auto [last, fresh] = lastRunOf.try_emplace(runs[k].key, k);
        if (fresh)
            continue;
        // A run is tested only against the latest earlier one with the same key. Of three such
        // runs the third can hide the second, but the first stays unless the second hides it.
        if (hatchedBoxHides(picture_, runs[k], runs[last->second], isHatch))
            hiddenRuns_[last->second] = true;
        last->second = k;
    }
}

bool advancePicture(const PictureRequest& request, size_t done, size_t total) {
    // A request without progress cannot be cancelled here, so the work goes on.
    return !request.progress || request.progress->advance(static_cast<std::int64_t>(done),
                                                          static_cast<std::int64_t>(total));
}

std::optional<std::int32_t> gapColourOf(const Surface& surface, PictureBackground background) {
    switch (background) {
    case PictureBackground::Board:
        return surface.backgroundColor();
    case PictureBackground::White:
        return 0xFFFFFF;
    case PictureBackground::None:
        break;
    }
    return std::nullopt;
}

} // namespace virlo
