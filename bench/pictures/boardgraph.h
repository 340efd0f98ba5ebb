// The board as laid out, written as a Graphviz graph with fixed positions for `neato -n2`: every
// cell a box of its drawn size with its name and summary, every link a dashed edge along the
// line the board draws, ending in the board's dot.
#pragma once

#include <ostream>

#include "platform/picturerequest.h"

namespace virlo {

struct App;

// Writes the part of the board the frame shows (in pixels at its resolution) as a graph whose
// picture has the frame's size in the same physical units: Graphviz's 72 points per inch, so
// its 96-dpi PNG has the pixels of the exporter's.
void writeBoardGraph(App& app, const PictureFrame& frame, std::ostream& out);

} // namespace virlo
