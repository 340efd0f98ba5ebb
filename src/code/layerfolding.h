// dot's layers folded into rows: code's call graphs make a few layers (those of the small
// helpers used everywhere) far wider than the rest, which makes the board a long strip.
#pragma once

#include <vector>

#include "code/graphvizlayout.h"

namespace virlo {

// The width a folded layer may take: that of a block about twice as wide as high holding the
// boxes, and never less than the widest box.
double foldedLayerWidth(const std::vector<BoxSize>& boxes);

// Boxes whose centres stand at the same height make a layer. A layer wider than width is cut
// into rows of at most width, left to right, one below the other, each row keeping the spacing
// dot gave its boxes and standing about where its part of the layer stood across the block.
// Every layer stays wholly below the one above it, so what ran downward still does, and no two
// boxes overlap that did not.
std::vector<BoxCorner> foldedLayers(const std::vector<BoxCorner>& corners,
                                    const std::vector<BoxSize>& boxes, double width);

} // namespace virlo
