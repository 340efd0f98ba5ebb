/*
 * Sets boxes in rows in one pass with a running x and row top, and derives a row width from the
 * boxes' total area.
 */
#include "code/loosecells.h"

#include <algorithm>
#include <cmath>

namespace virlo {

std::vector<BoxCorner> boxesInRows(const std::vector<BoxSize>& boxes, double rowWidth) {
    std::vector<BoxCorner> corners;
    corners.reserve(boxes.size());
    const double gap = kBoxGap;
    double x = 0;
    double rowTop = 0;
    double rowHeight = 0;
    for (const BoxSize& box : boxes) {
        const double w = box.width;
        // A row's first box has x at 0 and never wraps, so an overwide box leaves no empty row
        // before it.
        if (x > 0 && x + w > rowWidth) {
            rowTop += rowHeight + gap;
            rowHeight = 0;
            x = 0;
        }
        corners.push_back({x, rowTop});
        x += w + gap;
        rowHeight = std::max(rowHeight, static_cast<double>(box.height));
    }
    return corners;
}

double squareRowWidth(const std::vector<BoxSize>& boxes) {
    // Each box counts with one gap per axis; no boxes give 0.
    const double gap = kBoxGap;
    double area = 0;
    for (const BoxSize& box : boxes)
        area += (box.width + gap) * (box.height + gap);
    return std::sqrt(area);
}

} // namespace virlo
