// The hatched fills as the board's painter draws them: each pattern repeats in tiles of 8 × 8
// device pixels, and a tile is cut from the painter's own drawing of a hatched box, so a vector
// picture that repeats it sets the pixels the painted one sets.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace virlo {

inline constexpr int kHatchTilePixels = 8;

// The tile of the pattern painted black on white, its top-left pixel the board's.
QImage hatchTile(int pattern);

// The pixels the pattern sets in that tile, as runs of one pixel high from left to right; none
// for a fill that is no hatch (solid, none, or a pattern the painter does not know).
struct HatchRun {
    int x = 0, y = 0, length = 0;
};
std::vector<HatchRun> hatchTileRuns(int pattern);

// The SVG path data of the pixels the pattern sets in that tile, as runs of one pixel high;
// empty for a fill that is no hatch (solid, none, or a pattern the painter does not know).
std::string hatchTilePath(int pattern);

} // namespace virlo
