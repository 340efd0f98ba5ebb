#include "platform/qt/qtpixels.h"

#include <cmath>

namespace virlo {

double qtEdge(double edge) {
    return std::floor(edge + 0.5);
}

double qtStrokeCentre(double centre, int width) {
    return qtEdge(centre - width / 2.0) + width / 2.0;
}

bool qtOutlineLacksACorner(double left, double top, double right, double bottom) {
    const auto pastHalf = [](double v) { return v - std::floor(v) >= 0.5; };
    const bool l = pastHalf(left), t = pastHalf(top), r = pastHalf(right), b = pastHalf(bottom);
    return (l && t) || (!r && t) || (l && !b) || (!r && !b);
}

ThinStroke qtThinSlantingLine(double x1, double y1, double x2, double y2) {
    // Qt sets one pixel a step along the line's longer axis: the one the line crosses at that
    // step's centre, or, on a line rising along the axis, at the step's start. A stroke one
    // pixel wide across that axis (thinner across the line), moved down or right to pass the
    // step's centre where the line passed its start, sets the same.
    const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const double slope = alongX ? (y2 - y1) / (x2 - x1) : (x2 - x1) / (y2 - y1);
    if (slope < 0) {
        (alongX ? y1 : x1) -= 0.5 * slope;
        (alongX ? y2 : x2) -= 0.5 * slope;
    }
    const double length = std::hypot(x2 - x1, y2 - y1);
    // Rounded down to hundredths, so that it never spans two pixel centres across the axis.
    const double across =
        std::floor((alongX ? std::abs(x2 - x1) : std::abs(y2 - y1)) / length * 100) / 100;
    return {x1, y1, x2, y2, across};
}

} // namespace virlo
