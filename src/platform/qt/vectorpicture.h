// What a picture written as shapes (SVG, PDF) takes from the board's drawing: where its frame
// lies on the board, which operations reach it, and which drawings of a cell a later drawing
// of the same cell hides.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/picturerequest.h"
#include "platform/qt/surfacepainter.h"
#include "platform/surface.h"

namespace virlo {

inline int penWidthOf(const Pen& pen) {
    return pen.width > 1 ? pen.width : 1;
}

// A hatched fill of one colour, defined once as a pattern.
struct HatchKey {
    int pattern = 0;
    std::int32_t colour = 0;
    auto operator<=>(const HatchKey&) const = default;
};

// Whether the frame holds any pixel and a board unit has a size in it.
bool frameHasSize(const Surface& surface, const PictureFrame& frame);

// Where the picture lies on the board and how large a board unit is in it.
struct Placement {
    explicit Placement(const Surface& surface, const PictureFrame& frame);
    double ppu = 1; // pixels per board unit
    double pixelsPerMm = 1;
    double left = 0, top = 0; // the frame's corner on the board, in pixels
    double x(float boardX) const { return boardX * ppu - left; }
    double y(float boardY) const { return boardY * ppu - top; }
};

// A line's ends in the picture's pixels where the painter's pixels lie: a line along an axis
// on the pixels Qt sets, and, when thinSlanting asks, a slanting one of one pixel as a thinner
// stroke that sets Qt's pixels (thinnedWidth is then that stroke's width, else 0). None for a
// line of no length.
struct PixelLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double thinnedWidth = 0;
};
std::optional<PixelLine> pixelLineOf(const DrawOpView& line, const Placement& place,
                                     bool thinSlanting);

// A box's edges in the picture's pixels, left above right and top above bottom.
struct PixelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
PixelBox pixelBoxOf(const DrawOpView& box, const Placement& place);

// Finds, for positions taken in rising order, the layer run that holds each.
class RunCursor {
public:
    explicit RunCursor(const std::vector<DisplayList::LayerRun>& runs) : runs_(runs) {}
    std::optional<size_t> runAt(size_t position) {
        while (next_ < runs_.size() && runs_[next_].end <= position)
            ++next_;
        if (next_ < runs_.size() && runs_[next_].begin <= position)
            return next_;
        return std::nullopt;
    }

private:
    const std::vector<DisplayList::LayerRun>& runs_;
    size_t next_ = 0;
};

// Which operations of the board's drawing the picture shows: those not covered, not in a
// cell's drawing that a later one hides under a hatched box, and reaching the frame.
class ShownOperations {
public:
    ShownOperations(const Surface& surface, const Placement& place, const PictureFrame& frame);
    // A solid box is known to the picture, which covers the drawing before it, but a hatched
    // one paints its gaps too (or on no background clears them), and the first drawing would
    // only add bytes, or, where the gaps stay open, show its texts twice. Asked once, before
    // shown.
    void findHiddenRuns(const std::function<bool(int pattern)>& isHatch);
    // Whether the operation at the position, in the layer run given, is in the picture.
    bool shown(size_t position, std::optional<size_t> run) const {
        return !picture_.coveredAt(position) && !(run && hiddenRuns_[*run]) &&
               picture_.boundsAt(position).intersects(reach_);
    }

private:
    const DisplayList& picture_;
    // Everything that can paint a pixel of the frame, in board units: the frame widened by the
    // widest pen and a pixel or two for glyphs that overhang.
    BoardRect reach_;
    std::vector<bool> hiddenRuns_; // by layer run
};

// Tells the request's progress how far the picture has come; false when it is cancelled.
bool advancePicture(const PictureRequest& request, size_t done, size_t total);

// The colour hatched boxes show between their lines, as the painter fills them; none leaves
// them open.
std::optional<std::int32_t> gapColourOf(const Surface& surface, PictureBackground background);

} // namespace virlo
