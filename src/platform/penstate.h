// What the surface draws with: the pen, the fill and the font, and the current position that
// lines, shapes and text move. Kept as one value, so whatever saves and restores the state of
// the surface takes all of it.
#pragma once

#include <cstdint>

#include "platform/textmetrics.h"

namespace virlo {

enum class PenStyle { Solid, Dashed };

struct Pen {
    int width = 1; // device pixels
    PenStyle style = PenStyle::Solid;
    std::int32_t color = 0; // red in the lowest byte
    bool operator==(const Pen&) const = default;
};

// Fill patterns: 0 solid, 1 none, 2 horizontal, 3 vertical, 4 rising diagonal, 5 falling
// diagonal, 6 grid, 7 diagonal cross.
struct Fill {
    int pattern = 1;
    std::int32_t color = 0;
    bool operator==(const Fill&) const = default;
};

// How what is drawn looks.
struct PenLook {
    Pen pen;
    Fill fill;
    Font font;
    bool operator==(const PenLook&) const = default;
};

struct PenState {
    PenLook look;
    float x = 0, y = 0; // the current position
};

} // namespace virlo
