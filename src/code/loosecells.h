// The cells without links, set in rows beside the laid-out block: left to right in plan order,
// each row top-aligned below the one before it.
#pragma once

#include <vector>

#include "code/graphvizlayout.h"

namespace virlo {

// The top-left corner of each box in rows of at most rowWidth (a wider box stands alone in
// its row), kBoxGap between boxes and between rows, the first box at 0, 0.
std::vector<BoxCorner> boxesInRows(const std::vector<BoxSize>& boxes, double rowWidth);

// The row width that sets the boxes in a roughly square block.
double squareRowWidth(const std::vector<BoxSize>& boxes);

} // namespace virlo
