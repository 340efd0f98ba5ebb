// Where Qt's painter, without antialiasing, puts the pixels of lines and boxes, told as the
// geometry that a renderer filling the pixels whose centres a shape covers (cairo, as
// rsvg-convert draws an SVG) fills alike.
#pragma once

namespace virlo {

// Qt fills the pixels whose centres lie in (low, high] on each axis, such a renderer those in
// [low, high): the edge parallel to an axis moved to the pixel boundary Qt's rule puts it at.
double qtEdge(double edge);
// The centre of a stroke of the given width along a line parallel to an axis, moved likewise.
double qtStrokeCentre(double centre, int width);

// Whether the four lines one pixel wide that Qt draws round a box leave a corner pixel out:
// each sets the pixels whose centres lie past its start and up to its end.
bool qtOutlineLacksACorner(double left, double top, double right, double bottom);

// A slanting line one pixel wide as a stroke that sets Qt's pixels: its ends and its width.
struct ThinStroke {
    double x1, y1, x2, y2;
    double width;
};
ThinStroke qtThinSlantingLine(double x1, double y1, double x2, double y2);

} // namespace virlo
