// The board's reading order, in which Tab steps through the cells and find lists its matches:
// top to bottom, then left to right, by the top-left corner of each cell's drawn box; of two
// cells with the same corner, the earlier one of the plan.
#pragma once

#include <tuple>

#include "board/parsedboxes.h"

namespace virlo {

inline bool readsBefore(const Box& a, int i, const Box& b, int j) {
    return std::tie(a.y1, a.x1, i) < std::tie(b.y1, b.x1, j);
}

} // namespace virlo
