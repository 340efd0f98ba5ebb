// The board's picture over the part of it a window shows, kept as pixels. Until the picture is
// cleared, what is drawn is painted over those pixels alone, so a cell drawn in place again
// and again costs its own painting, not that of everything drawn there before it; and a board
// moved in the window keeps the pixels both areas share, painting only the strips it uncovers.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

#include "platform/surface.h"

namespace virlo {

class RetainedPicture {
public:
    // The picture over area (device pixels, origin at the surface's top-left) at the given
    // resolution, the same as painting the whole picture there on the background colour.
    const QImage& over(const Surface& surface, double pixelsPerMm, const QRect& area);

private:
    // The picture over area, of the same size, from the pixels kept for the area it overlaps:
    // those are moved, each strip area adds is painted as a repaint of that strip alone paints
    // it, and what was drawn since the pixels were kept is painted over them.
    void moveTo(const Surface& surface, const QRect& area);

    QImage image_;
    QRect area_;
    double pixelsPerMm_ = 0;
    float unitLength_ = 0;
    std::int32_t background_ = 0;
    std::uint64_t clears_ = ~std::uint64_t{0};
    size_t painted_ = 0; // operations of the picture the pixels show
};

} // namespace virlo
